# Stand-in layers of the platform: single instance, App Paths, autostart,
# machine identity, launching, the keyring.
brovix_test(tst_platform_singleinstance SOURCES ${BROVIX_TEST_DIR}/tst_platform_singleinstance.cpp
            AREAS platform)
brovix_test(tst_platform_layers SOURCES ${BROVIX_TEST_DIR}/tst_platform_layers.cpp ${BROVIX_URL_RECORDER}
            AREAS platform)
# Against a real keyring daemon on a private session bus (skips without one).
brovix_test(tst_platform_keyring SOURCES ${BROVIX_TEST_DIR}/tst_platform_keyring.cpp ${BROVIX_TEST_DIR}/../support/keyringfixture.h
            AREAS platform app TIMEOUT 120)
brovix_fuzz(fuzz_platform_frame SOURCES ${BROVIX_TEST_DIR}/fuzz_platform_frame.cpp
            AREAS platform CORPUS ${BROVIX_TEST_DIR}/frame_corpus SECONDS 20)
brovix_test(tst_platform_freedmemory SOURCES ${BROVIX_TEST_DIR}/tst_platform_freedmemory.cpp
            AREAS platform)
