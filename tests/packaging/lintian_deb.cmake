# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs lintian on the package that packaging.deb built (its .changes: the
# .debs and the build's record), pedantic tags included: no error or warning
# may stay but the one named below, and each info or pedantic tag that stays
# is explained in the README (tests/README.md).
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/../require_tools.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/appstream.cmake)
bukvograd_require_tools(lintian)
file(GLOB changes ${OUT}/*.changes)
if(NOT changes)
    message("skipped: no package was built (packaging.deb)")
    return()
endif()

execute_process(COMMAND ${lintian_path} --pedantic --display-info --display-experimental
        --fail-on error ${changes}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(rc)
    message(FATAL_ERROR "lintian ${changes} found errors (exit ${rc}):\n${err}")
endif()

file(READ ${README} readme)
string(REGEX MATCHALL "(^|\n)[A-Z]: [^ ]+ [^ \n]+" tags "${out}")
foreach(line IN LISTS tags)
    string(REGEX REPLACE "^\n?([A-Z]): [^ ]+ ([^ \n]+)$" "\\1;\\2" kind_tag "${line}")
    list(GET kind_tag 0 kind)
    list(GET kind_tag 1 tag)
    if(kind STREQUAL "W" AND tag STREQUAL "appstream-metadata-validation-failed")
        # Debian 13's lintian passes on appstream 1.0's url-homepage-missing
        # (the lesson has no home page: appstream.cmake). A lintian override
        # cannot say so: Debian 12's lintian knows no such tag, and fails on
        # an override of one. So the package's tree is validated here, with
        # that one warning accepted by name.
        bukvograd_appstreamcli(validate-tree --no-net ${OUT}/tree)
        continue()
    endif()
    if(NOT kind MATCHES "^[IPX]$")
        message(FATAL_ERROR "lintian ${kind}: ${tag} (${changes})")
    endif()
    string(FIND "${readme}" "`${tag}`" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "lintian reports ${kind}: ${tag}, which the README does not explain")
    endif()
endforeach()
