# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# bukvograd_appstreamcli(ARGS...) runs appstreamcli ARGS (validate or
# validate-tree) and fails on a deprecated tag at any severity (appstream 1.0
# only informs of those) and on every error and warning it reports but one:
# url-homepage-missing. The lesson has no home page, and an address of a site
# that does not exist would be worse than none; appstream 1.0 (Debian 13)
# warns of it, 0.16 (Debian 12) knows no such tag (so --override cannot name
# it there).
function(bukvograd_appstreamcli)
    find_program(appstreamcli_path appstreamcli REQUIRED)
    execute_process(COMMAND ${appstreamcli_path} ${ARGN}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    message("${out}")
    if(out MATCHES "(^|\n) *[A-Z]: [^ ]+ [a-z-]+-deprecated")
        message(FATAL_ERROR "appstreamcli ${ARGN}: a deprecated tag")
    endif()
    if(NOT rc)
        return()
    endif()
    string(REGEX MATCHALL "(^|\n) *[EW]: [^\n]*" issues "${out}")
    foreach(issue IN LISTS issues)
        if(NOT issue MATCHES ": url-homepage-missing$")
            set(failed TRUE)
        endif()
    endforeach()
    if(failed OR NOT issues)
        message(FATAL_ERROR "appstreamcli ${ARGN} failed (exit ${rc})")
    endif()
    message("accepted: url-homepage-missing (the lesson has no home page)")
endfunction()
