# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack itself. Without dpkg-shlibdeps CPack would quietly build a
# .deb whose Depends lack the Qt libraries.
if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(BUKVOGRAD_SHLIBDEPS dpkg-shlibdeps)
    if(NOT BUKVOGRAD_SHLIBDEPS)
        message(FATAL_ERROR "dpkg-shlibdeps is missing: install the package dpkg-dev")
    endif()
endif()
