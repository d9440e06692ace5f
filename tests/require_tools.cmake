# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# For the test scripts that run a tool of the system: each tool's path in
# <tool>_path, or the script says "skipped: ..." and ends (a macro's return()
# ends the script that calls it; a CMake 3.25 script cannot end with 77).
macro(bukvograd_require_tools)
    foreach(tool ${ARGN})
        find_program(${tool}_path ${tool})
        if(NOT ${tool}_path)
            message("skipped: ${tool} is missing: ./scripts/test installs it")
            return()
        endif()
    endforeach()
endmacro()
