# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# Every file of the source tree states its copyright and licence (REUSE):
# reuse's report names each file that does not.
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/../require_tools.cmake)
bukvograd_require_tools(reuse)
execute_process(COMMAND ${reuse_path} --root ${SOURCE_DIR} lint
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc)
    message("${out}")
    message(FATAL_ERROR "reuse lint failed. A new file starts with the "
        "SPDX-FileCopyrightText and SPDX-License-Identifier lines of its neighbours; "
        "a file with no room for a comment is matched in .reuse/dep5.")
endif()
