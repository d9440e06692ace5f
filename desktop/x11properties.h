// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <xcb/xcb.h>

// What the X11 parts share: the atoms they ask by, and a window's properties
// read over the X connection Qt opened.
namespace Desktop::X11 {

struct Atoms
{
    xcb_atom_t supportingWmCheck = XCB_ATOM_NONE;
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t requestFrameExtents = XCB_ATOM_NONE;
    xcb_atom_t frameExtents = XCB_ATOM_NONE;
    xcb_atom_t userTimeWindow = XCB_ATOM_NONE;
    xcb_atom_t motifHints = XCB_ATOM_NONE;
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t windowType = XCB_ATOM_NONE;
    xcb_atom_t toolbarType = XCB_ATOM_NONE;
};

Atoms internAtoms(xcb_connection_t *c);
xcb_window_t rootWindow(xcb_connection_t *c);

// Up to count 32-bit values of a property, empty when the window lacks it.
QList<uint32_t> property32(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                           uint32_t count);

// An 8-bit property of any type, and its type; none when the window lacks it.
QPair<QByteArray, xcb_atom_t> property8(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property);

} // namespace Desktop::X11
