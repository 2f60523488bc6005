# The note markup and export writers.
brovix_test(tst_service_session_jdml
            SOURCES ${BROVIX_TEST_DIR}/tst_service_session_jdml.cpp
                    ${PROJECT_SOURCE_DIR}/service/session/jdml.cpp
            AREAS)
# The desktop application bridge against a fake application of ours, a real
# second process that records what it is started with and sent.
add_executable(fake_jdapp ${BROVIX_TEST_DIR}/fake_jdapp.cpp)
target_link_libraries(fake_jdapp PRIVATE Qt5::Core Qt5::Network)
brovix_test(tst_service_session_bridge
            SOURCES ${BROVIX_TEST_DIR}/tst_service_session_bridge.cpp
                    ${PROJECT_SOURCE_DIR}/service/session/jdbridge.cpp
            AREAS app platform TIMEOUT 180)
target_compile_definitions(tst_service_session_bridge PRIVATE FAKE_JDAPP="$<TARGET_FILE:fake_jdapp>")
add_dependencies(tst_service_session_bridge fake_jdapp)
