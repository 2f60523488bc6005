# Crop overlay, on the canvas area without the window.
brovix_test(tst_canvas_cropwindow
            SOURCES ${BROVIX_TEST_DIR}/tst_canvas_cropwindow.cpp
            AREAS ${BROVIX_CANVAS_AREAS})

# Saving, export, printing, save-back and the edit commands on a real page;
# failing disks are read-only and full mounts of its own.
brovix_test(tst_canvas_output MOUNTS
            SOURCES ${BROVIX_TEST_DIR}/tst_canvas_output.cpp ${BROVIX_TEST_DIR}/outputfixture.h
            LIBS brovixcore)

# The autosave timer's save, written on a worker thread.
brovix_test(tst_canvas_autosavethread
            SOURCES ${BROVIX_TEST_DIR}/tst_canvas_autosavethread.cpp ${BROVIX_TEST_DIR}/outputfixture.h
                    ${BROVIX_TEST_DIR}/toolsfixture.h
            LIBS brovixcore)

# Autosave survives the program being killed at any moment.
brovix_test(tst_canvas_autosavekill
            SOURCES ${BROVIX_TEST_DIR}/tst_canvas_autosavekill.cpp ${BROVIX_TEST_DIR}/outputfixture.h
            LIBS brovixcore)

brovix_benchmark(bench_canvas_autosave
                 SOURCES ${BROVIX_TEST_DIR}/bench_canvas_autosave.cpp ${BROVIX_TEST_DIR}/autosavebench.h
                         ${BROVIX_TEST_DIR}/outputfixture.h
                 LIBS brovixcore)

# Show, autosave and memory as the marks of a document grow in number.
brovix_benchmark(bench_canvas_marks
                 SOURCES ${BROVIX_TEST_DIR}/bench_canvas_marks.cpp ${BROVIX_TEST_DIR}/autosavebench.h ${BROVIX_TEST_DIR}/briefrun.h
                         ${BROVIX_TEST_DIR}/outputfixture.h
                 LIBS brovixcore)

# The clipboard as another program on the same X server sees it.
brovix_test(tst_canvas_clipboardx11 X11
            SOURCES ${BROVIX_TEST_DIR}/tst_canvas_clipboardx11.cpp ${BROVIX_TEST_DIR}/outputfixture.h
            LIBS brovixcore)

# A document of many marks shown in place of another, and a zoomed-in corner
# of it painted, with the scene's item index off and on.
brovix_benchmark(bench_canvas_scene
                 SOURCES ${BROVIX_TEST_DIR}/bench_canvas_scene.cpp ${BROVIX_TEST_DIR}/autosavebench.h ${BROVIX_TEST_DIR}/briefrun.h
                         ${BROVIX_TEST_DIR}/outputfixture.h
                 LIBS brovixcore)
