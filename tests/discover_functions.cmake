# Run at CTest time: registers one test per QtTest function of a scenario
# binary, so that each whole-program scenario gets a process of its own.
execute_process(
    COMMAND "${TEST_BINARY}" -functions
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE result
)
if(NOT result EQUAL 0)
    add_test("${TEST_PREFIX}.NOT_DISCOVERED" "${TEST_BINARY}" -functions)
    return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    string(STRIP "${line}" fn)
    string(REGEX REPLACE "\\(\\)$" "" fn "${fn}")
    if(fn STREQUAL "")
        continue()
    endif()
    add_test("${TEST_PREFIX}.${fn}" "${TEST_BINARY}" "${fn}")
    set_tests_properties("${TEST_PREFIX}.${fn}" PROPERTIES
        ENVIRONMENT "${TEST_ENV}"
        TIMEOUT 120)
endforeach()
