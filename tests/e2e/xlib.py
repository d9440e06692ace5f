# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""A few Xlib calls through ctypes, for what the command-line tools do not
tell: a window's properties as numbers, where it is on the root window, and
the destruction of a window by a client other than its own."""

import ctypes
import ctypes.util

_lib = ctypes.util.find_library("X11") or "libX11.so.6"
_x = ctypes.CDLL(_lib)

_Atom = ctypes.c_ulong
_Window = ctypes.c_ulong

_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x.XDefaultRootWindow.restype = _Window
_x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x.XInternAtom.restype = _Atom
_x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, _Window, _Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, _Atom,
    ctypes.POINTER(_Atom), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
_x.XFree.argtypes = [ctypes.c_void_p]
_x.XTranslateCoordinates.argtypes = [
    ctypes.c_void_p, _Window, _Window, ctypes.c_int, ctypes.c_int,
    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(_Window)]
_x.XGetGeometry.argtypes = [
    ctypes.c_void_p, _Window, ctypes.POINTER(_Window), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
    ctypes.POINTER(ctypes.c_uint)]
_x.XDestroyWindow.argtypes = [ctypes.c_void_p, _Window]
_x.XCreateSimpleWindow.restype = _Window
_x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, _Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                   ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
_x.XSendEvent.argtypes = [ctypes.c_void_p, _Window, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
_x.XFlush.argtypes = [ctypes.c_void_p]


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", _Window), ("message_type", _Atom),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


_CLIENT_MESSAGE = 33
_SUBSTRUCTURE_NOTIFY = 1 << 19
_SUBSTRUCTURE_REDIRECT = 1 << 20
_x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

# A request about a window that has just gone must not end the test.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_errors = _ERROR_HANDLER(lambda display, event: 0)
_x.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
_x.XSetErrorHandler(_ignore_errors)


class Display:
    def __init__(self, name):
        self._d = _x.XOpenDisplay(name.encode())
        if not self._d:
            raise OSError(f"cannot open display {name}")
        self.root = _x.XDefaultRootWindow(self._d)

    def close(self):
        _x.XCloseDisplay(self._d)

    def atom(self, name):
        return _x.XInternAtom(self._d, name.encode(), 0)

    def cardinals(self, window, name, type_name="CARDINAL"):
        """A 32-bit property as a list of numbers; empty when it is not set."""
        actual, fmt, count, after = _Atom(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = _x.XGetWindowProperty(self._d, window, self.atom(name), 0, 1 << 20, 0, self.atom(type_name),
                                       ctypes.byref(actual), ctypes.byref(fmt), ctypes.byref(count),
                                       ctypes.byref(after), ctypes.byref(data))
        if status != 0 or not data.value:
            return []
        try:
            if fmt.value != 32:
                return []
            # Xlib hands 32-bit items as longs.
            return list(ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[:count.value])
        finally:
            _x.XFree(data)

    def window_ids(self, window, name):
        return self.cardinals(window, name, "WINDOW")

    def origin(self, window):
        """The window's top left on the root window."""
        x, y, child = ctypes.c_int(), ctypes.c_int(), _Window()
        _x.XTranslateCoordinates(self._d, window, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                 ctypes.byref(child))
        return x.value, y.value

    def size(self, window):
        root, x, y = _Window(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        _x.XGetGeometry(self._d, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y), ctypes.byref(w),
                        ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth))
        return w.value, h.value

    def frame(self, window):
        """The whole window as the window manager frames it: x, y, width,
        height, from the client's place and the frame it reports."""
        x, y = self.origin(window)
        w, h = self.size(window)
        extents = self.cardinals(window, "_NET_FRAME_EXTENTS") or [0, 0, 0, 0]
        left, right, top, bottom = extents
        return x - left, y - top, w + left + right, h + top + bottom

    def create_window(self):
        """A small window of this client's, never mapped."""
        window = _x.XCreateSimpleWindow(self._d, self.root, 0, 0, 10, 10, 0, 0, 0)
        _x.XSync(self._d, 0)
        return window

    def request_frame_extents(self, window):
        """Asks the window manager which frame it would give the window: it
        answers with the window's _NET_FRAME_EXTENTS."""
        event = _Event()
        event.xclient.type = _CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.atom("_NET_REQUEST_FRAME_EXTENTS")
        event.xclient.format = 32
        _x.XSendEvent(self._d, self.root, 0, _SUBSTRUCTURE_NOTIFY | _SUBSTRUCTURE_REDIRECT, ctypes.byref(event))
        _x.XFlush(self._d)

    def destroy(self, window):
        _x.XDestroyWindow(self._d, window)
        _x.XSync(self._d, 0)
