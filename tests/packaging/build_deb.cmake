# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the package as the README does (dpkg-buildpackage -us -uc -b), from
# a copy of the source tree as git sees it, uncommitted changes included,
# without its tests (the suite that runs this is those tests). The package
# tests read the .changes and the .debs it leaves in OUT, and the files of
# the package unpacked in OUT/tree.
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/../require_tools.cmake)
bukvograd_require_tools(dpkg-buildpackage dh)

file(REMOVE_RECURSE ${OUT})
set(tree ${OUT}/bukvograd)
# git tells the tree's files from what builds leave in it.
find_program(git_path git)
if(NOT git_path OR NOT EXISTS ${SOURCE_DIR}/.git)
    message("skipped: the source tree is not a git checkout, or git is missing")
    return()
endif()
execute_process(COMMAND ${git_path} -C ${SOURCE_DIR} ls-files --cached --others --exclude-standard
    RESULT_VARIABLE rc OUTPUT_VARIABLE files ERROR_VARIABLE err)
if(rc)
    message(FATAL_ERROR "git ls-files in ${SOURCE_DIR}:\n${err}")
endif()
string(STRIP "${files}" files)
string(REPLACE "\n" ";" files "${files}")
foreach(file IN LISTS files)
    # A file deleted but not yet committed is still listed.
    if(NOT IS_DIRECTORY ${SOURCE_DIR}/${file} AND EXISTS ${SOURCE_DIR}/${file})
        get_filename_component(dir "${file}" DIRECTORY)
        file(COPY ${SOURCE_DIR}/${file} DESTINATION "${tree}/${dir}")
    endif()
endforeach()

cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_OPTIONS=nocheck parallel=${cores}"
        ${dpkg-buildpackage_path} -us -uc -b
    WORKING_DIRECTORY ${tree} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(WRITE ${OUT}/build.log "${out}")
if(rc)
    message(FATAL_ERROR "dpkg-buildpackage -us -uc -b failed (exit ${rc}):\n${out}")
endif()
# The package's files, for the tests that read them.
file(GLOB deb ${OUT}/bukvograd_*.deb)
execute_process(COMMAND dpkg-deb -x ${deb} ${OUT}/tree RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc)
    message(FATAL_ERROR "dpkg-deb -x ${deb}:\n${err}")
endif()
