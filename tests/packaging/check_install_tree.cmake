# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the files of the package that packaging.deb built, the tree that a
# desktop reads: nothing missing or stray, each icon of the size its folder
# says, and the entry, the icon, the metainfo and the program naming one
# another.
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/appstream.cmake)
if(NOT EXISTS ${STAGE}/usr/bin)
    message("skipped: no package was built (packaging.deb)")
    return()
endif()

set(share usr/share)
set(expected
    usr/bin/bukvograd
    ${share}/applications/${APP_ID}.desktop
    ${share}/metainfo/${APP_ID}.metainfo.xml
    ${share}/icons/hicolor/scalable/apps/${APP_ID}.svg
    ${share}/doc/bukvograd/copyright
    ${share}/doc/bukvograd/changelog.gz
    ${share}/man/man1/bukvograd.1.gz
    ${share}/man/ru/man1/bukvograd.1.gz)
foreach(size IN LISTS ICON_SIZES)
    list(APPEND expected ${share}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${STAGE} ${STAGE}/*)
list(SORT expected)
list(SORT found)
if(NOT found STREQUAL expected)
    list(JOIN found "\n  " found_text)
    list(JOIN expected "\n  " expected_text)
    message(FATAL_ERROR "installed:\n  ${found_text}\nexpected:\n  ${expected_text}")
endif()

foreach(size IN LISTS ICON_SIZES)
    set(png ${STAGE}/${share}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
    file(READ ${png} head LIMIT 24 HEX)
    string(SUBSTRING "${head}" 0 16 signature)
    string(SUBSTRING "${head}" 32 8 width)
    string(SUBSTRING "${head}" 40 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
        message(FATAL_ERROR "${png}: not a ${size}x${size} PNG (${width}x${height})")
    endif()
endforeach()

file(READ ${STAGE}/${share}/applications/${APP_ID}.desktop entry)
foreach(key Icon Exec TryExec)
    string(REGEX MATCH "\n${key}=([^ \n]*)" line "\n${entry}")
    set(${key} "${CMAKE_MATCH_1}")
endforeach()
if(NOT Icon STREQUAL APP_ID)
    message(FATAL_ERROR "the desktop entry's Icon is '${Icon}', the icons are named ${APP_ID}")
endif()
foreach(program "${Exec}" "${TryExec}")
    if(program STREQUAL "" OR NOT EXISTS ${STAGE}/usr/bin/${program} OR IS_DIRECTORY ${STAGE}/usr/bin/${program})
        message(FATAL_ERROR "the desktop entry runs '${program}', which is not installed in usr/bin")
    endif()
endforeach()

file(READ ${STAGE}/${share}/metainfo/${APP_ID}.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<binary>bukvograd</binary>")
    message(FATAL_ERROR "the metainfo does not provide the installed program bukvograd")
endif()

# The metainfo's launchable must name an installed desktop entry.
bukvograd_appstreamcli(validate-tree --no-net ${STAGE})
