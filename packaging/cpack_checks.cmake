# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack itself. Every time stamp in the package is the last commit's
# (SOURCE_DATE_EPOCH, unless one is given), so two builds of one commit give
# the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C ${CPACK_BUKVOGRAD_SOURCE_DIR} log -1 --format=%ct
        RESULT_VARIABLE rc OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(rc EQUAL 0 AND epoch MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    else()
        message(WARNING "not a git checkout and no SOURCE_DATE_EPOCH: the package takes its files' times")
    endif()
endif()
# Without dpkg-shlibdeps CPack would quietly build a
# .deb whose Depends lack the Qt libraries.
if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(BUKVOGRAD_SHLIBDEPS dpkg-shlibdeps)
    if(NOT BUKVOGRAD_SHLIBDEPS)
        message(FATAL_ERROR "dpkg-shlibdeps is missing: install the package dpkg-dev")
    endif()
endif()
