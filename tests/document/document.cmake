set(BX_DOCUMENT_AREAS app platform document elements)
foreach(t json path file model undo stored hostile)
  if(EXISTS ${BROVIX_TEST_DIR}/tst_document_${t}.cpp)
    # The file and stored-picture tests make writes fail on a read-only or full mount.
    set(mounts)
    if(t STREQUAL "file" OR t STREQUAL "stored")
      set(mounts MOUNTS)
    endif()
    brovix_test(tst_document_${t} ${mounts} SOURCES ${BROVIX_TEST_DIR}/tst_document_${t}.cpp
                AREAS ${BX_DOCUMENT_AREAS})
  endif()
endforeach()
if(EXISTS ${BROVIX_TEST_DIR}/bench_document_file.cpp)
  brovix_benchmark(bench_document_file SOURCES ${BROVIX_TEST_DIR}/bench_document_file.cpp
                   AREAS ${BX_DOCUMENT_AREAS})
endif()
if(EXISTS ${BROVIX_TEST_DIR}/fuzz_document_reader.cpp)
  brovix_fuzz(fuzz_document_reader SOURCES ${BROVIX_TEST_DIR}/fuzz_document_reader.cpp
              AREAS ${BX_DOCUMENT_AREAS} CORPUS ${BROVIX_TEST_DIR}/corpus SECONDS 30)
endif()
