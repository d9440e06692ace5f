// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/x11properties.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Desktop::X11 {

// Looks up X atoms and reads window properties over xcb, for callers that want plain Qt values.
// The property readers send one request and block until its reply comes, so each call costs a
// round trip to the X server. A failed request and a missing property look alike to the caller: an
// empty value. Replies are copied out and freed before return.
Atoms internAtoms(xcb_connection_t *c)
{
    Atoms known;
    const char *names[] = {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                           "_NET_FRAME_EXTENTS", "_NET_WM_USER_TIME_WINDOW", "_MOTIF_WM_HINTS",
                           "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_TOOLBAR"};
    // Paired with names by index: a change of order in one list needs the same in the other.
    xcb_atom_t *targets[] = {&known.supportingWmCheck, &known.supported, &known.requestFrameExtents,
                             &known.frameExtents, &known.userTimeWindow, &known.motifHints,
                             &known.netWmName, &known.utf8String, &known.windowType, &known.toolbarType};
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    // All requests go out before the first reply is awaited, so ten names cost about one round
    // trip, not ten.
    for (size_t i = 0; i < std::size(names); ++i)
        cookies[i] = xcb_intern_atom(c, false, uint16_t(strlen(names[i])), names[i]);
    for (size_t i = 0; i < std::size(names); ++i) {
        if (xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookies[i], nullptr)) {
            *targets[i] = reply->atom;
            free(reply);
        }
    }
    return known;
}

xcb_window_t rootWindow(xcb_connection_t *c)
{
    // The first screen's root, from the setup data received on connecting: no round trip.
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

QList<uint32_t> property32(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                           uint32_t count)
{
    QList<uint32_t> values;
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, false, window, property, type, 0, count);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                       &free);
    // A missing property comes back with format 0, and one of another type with its real type and
    // no data.
    if (reply && reply->format == 32 && reply->type == type) {
        const auto data = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
        // The length is in bytes: four frame extents are 16 bytes, 16 / 4 = 4 values.
        values = QList<uint32_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    return values;
}

QPair<QByteArray, xcb_atom_t> property8(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property)
{
    // The limit counts 32-bit units: 65536 * 4 = 262144 bytes, and a longer value is cut there.
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, false, window, property, XCB_GET_PROPERTY_TYPE_ANY,
                                                              0, 1 << 16);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                       &free);
    if (!reply || reply->format != 8)
        return {QByteArray(), XCB_ATOM_NONE};
    const auto data = static_cast<const char *>(xcb_get_property_value(reply.get()));
    return {QByteArray(data, xcb_get_property_value_length(reply.get())), reply->type};
}

} // namespace Desktop::X11
