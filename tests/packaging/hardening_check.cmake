# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# hardening-check on PROGRAM says yes to each protection that Debian's build
# flags give (hardening=+all), on Debian 12 and 13 alike. Its newer lines are
# left to it: no program on either gets control flow integrity, since the C
# library's start files lack the mark (--nocfprotection); branch protection
# (Debian 13's hardening-check) is arm64's, out of reach on other machines
# (--nobranchprotection, where the option exists); and it finds no stack
# clash probe where no frame is large enough to need one ("unknown").
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/../require_tools.cmake)
bukvograd_require_tools(hardening-check)
if(NOT EXISTS ${PROGRAM})
    message("skipped: no ${PROGRAM} (packaging.deb builds the package's)")
    return()
endif()
execute_process(COMMAND ${hardening-check_path} --help OUTPUT_VARIABLE help ERROR_QUIET)
set(left_out --nocfprotection)
if(help MATCHES "--nobranchprotection")
    list(APPEND left_out --nobranchprotection)
endif()
execute_process(COMMAND ${hardening-check_path} ${left_out} ${PROGRAM}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
# A fortified build whose every fortifiable call has a size the compiler
# knows (the program writes its lines with write(2), not stdio) has no _chk
# call left, and hardening-check then says "no, only unprotected functions
# found!": that is accepted when ALLOW_NO_FORTIFIED_CALL is on, for a
# program built with Debian's flags (the package's); the suite's own Release
# build of the same code keeps a _chk call, and there "yes" is required.
foreach(protection "Position Independent Executable" "Stack protected" "Fortify Source functions"
        "Read-only relocations" "Immediate binding")
    if(protection STREQUAL "Fortify Source functions" AND ALLOW_NO_FORTIFIED_CALL
            AND out MATCHES "\n ${protection}: no, only unprotected functions found!")
        execute_process(COMMAND ${hardening-check_path} ${left_out} --nofortify ${PROGRAM}
            RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
        continue()
    endif()
    if(NOT out MATCHES "\n ${protection}: yes")
        message(FATAL_ERROR "${PROGRAM}: not '${protection}: yes'")
    endif()
endforeach()
if(rc)
    message(FATAL_ERROR "hardening-check ${PROGRAM} failed (exit ${rc})")
endif()
