# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the desktop's own validators on the desktop entry and the metainfo.
# desktop-file-validate exits 0 even on some errors, so anything it prints fails.
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/../require_tools.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/appstream.cmake)
bukvograd_require_tools(desktop-file-validate appstreamcli)

execute_process(COMMAND ${desktop-file-validate_path} ${DESKTOP_FILE}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate ${DESKTOP_FILE}:\n${out}")
endif()

bukvograd_appstreamcli(validate --no-net ${METAINFO})
