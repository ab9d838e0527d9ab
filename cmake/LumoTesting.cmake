# lumo_add_test(NAME name SOURCES ... LIBS ...): one GoogleTest binary, its
# cases discovered before the tests run (so a sanitizer build never runs a
# binary at build time).
function(lumo_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${T_NAME} PRIVATE
        LUMO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        LUMO_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES TIMEOUT 600)
endfunction()
