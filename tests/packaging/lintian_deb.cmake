# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs lintian on the package that packaging.deb built (its .changes: the
# .debs and the build's record), pedantic tags included: no error or warning
# may stay, and each info or pedantic tag that stays is explained in the
# README.
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/../require_tools.cmake)
bukvograd_require_tools(lintian)
file(GLOB changes ${OUT}/*.changes)
if(NOT changes)
    message("skipped: no package was built (packaging.deb)")
    return()
endif()

execute_process(COMMAND ${lintian_path} --pedantic --display-info --display-experimental
        --fail-on error,warning ${changes}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(rc)
    message(FATAL_ERROR "lintian ${changes} found errors or warnings (exit ${rc}):\n${err}")
endif()

file(READ ${README} readme)
# The override of appstream 1.0's url-homepage-missing
# (debian/bukvograd.lintian-overrides) is unused on Debian 12, whose
# appstream knows no such issue.
string(REGEX REPLACE "(^|\n)I: [^ ]+ unused-override appstream-metadata-validation-failed(\n|$)" "\\1" out "${out}")
string(REGEX MATCHALL "(^|\n)[A-Z]: [^ ]+ [^ \n]+" tags "${out}")
foreach(line IN LISTS tags)
    string(REGEX REPLACE "^\n?([A-Z]): [^ ]+ ([^ \n]+)$" "\\1;\\2" kind_tag "${line}")
    list(GET kind_tag 0 kind)
    list(GET kind_tag 1 tag)
    if(NOT kind MATCHES "^[IPX]$")
        message(FATAL_ERROR "lintian ${kind}: ${tag} (${changes})")
    endif()
    string(FIND "${readme}" "`${tag}`" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "lintian reports ${kind}: ${tag}, which the README does not explain")
    endif()
endforeach()
