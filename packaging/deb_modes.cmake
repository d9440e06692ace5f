# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack after it has written the .deb. CPack gives the package's outer
# (ar) members the modes of its scratch files, so a umask of 002 makes other
# bytes than 022; dpkg-deb writes 0644 for each, and so does this.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT deb MATCHES "\\.deb$")
        continue()
    endif()
    set(mode_file ${deb}.mode)
    file(WRITE ${mode_file} "100644  ")
    file(SIZE ${deb} size)
    set(offset 8)
    while(offset LESS size)
        # An ar header: name 16, time 12, owner 6, group 6, mode 8, size 10, "`\n".
        file(READ ${deb} header OFFSET ${offset} LIMIT 60)
        string(SUBSTRING "${header}" 40 8 mode)
        string(SUBSTRING "${header}" 48 10 length)
        string(STRIP "${length}" length)
        if(NOT length MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${deb}: no ar member header at ${offset}")
        endif()
        if(NOT mode STREQUAL "100644  ")
            math(EXPR at "${offset} + 40")
            execute_process(COMMAND dd of=${deb} bs=1 seek=${at} count=8 conv=notrunc status=none
                INPUT_FILE ${mode_file} RESULT_VARIABLE rc)
            if(rc)
                message(FATAL_ERROR "${deb}: could not set the mode of a member")
            endif()
        endif()
        math(EXPR offset "${offset} + 60 + ${length} + ${length} % 2")
    endwhile()
    file(REMOVE ${mode_file})
endforeach()
