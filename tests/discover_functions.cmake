# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# Run at CTest time: registers one test per QtTest function (and per data
# row), so that each whole-program scenario gets a process of its own.
execute_process(
    COMMAND "${TEST_BINARY}" -datatags
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE result
)
if(NOT result EQUAL 0)
    add_test("${TEST_PREFIX}.NOT_DISCOVERED" "${TEST_BINARY}" -datatags)
    return()
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    # "<class> <function>" or "<class> <function> <data tag with spaces>"
    if(NOT line MATCHES "^[^ ]+ ([^ ]+)( (.*))?$")
        continue()
    endif()
    set(fn "${CMAKE_MATCH_1}")
    set(tag "${CMAKE_MATCH_3}")
    if(tag STREQUAL "")
        set(name "${TEST_PREFIX}.${fn}")
        set(arg "${fn}")
    else()
        set(name "${TEST_PREFIX}.${fn}:${tag}")
        set(arg "${fn}:${tag}")
    endif()
    add_test("${name}" "${TEST_BINARY}" "${arg}")
    set_tests_properties("${name}" PROPERTIES ENVIRONMENT "${TEST_ENV}" TIMEOUT 120)
endforeach()
