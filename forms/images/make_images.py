#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the application icon (MAINICON.rgba) and the About box emblem
(ProgramIcon.rgba), 32 x 32 pixels in the standard 16-colour palette, and
the same icon drawn at 64 x 64 for screens of twice the density
(MAINICON-64.rgba), as raw pixels that the program reads without a decoder.
The build runs it:

    make_images.py OUTPUT_FOLDER
"""
import math
import os
import struct
import sys

PALETTE = [  # index: (r, g, b)
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, SILVER, GRAY, RED, YELLOW, BLUE, WHITE = 0, 4, 7, 8, 9, 11, 12, 15
SIZE = 32


def canvas(fill):
    return [[fill] * SIZE for _ in range(SIZE)]


def line(img, x0, y0, x1, y1, c):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        x = round(x0 + (x1 - x0) * i / steps)
        y = round(y0 + (y1 - y0) * i / steps)
        if 0 <= x < SIZE and 0 <= y < SIZE:
            img[y][x] = c


def arc(img, cx, cy, r, a0, a1, c):
    steps = 64
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        x = round(cx + r * math.cos(a))
        y = round(cy - r * math.sin(a))
        if 0 <= x < SIZE and 0 <= y < SIZE:
            img[y][x] = c


# The "A$" drawing as data, in pixel coordinates of the 32 x 32 grid, so that
# packaging/make_icons.py renders the same strokes at other sizes.
A_DOLLAR = [
    # "A": two strokes and a bar
    ("line", 2, 26, 8, 5),
    ("line", 8, 5, 14, 26),
    ("line", 5, 18, 11, 18),
    # "$": an S of two arcs (centre, radius, from and to degrees) and a vertical stroke
    ("arc", 23, 11, 4, 20, 270),
    ("arc", 23, 19, 4, 90, -160),
    ("line", 23, 3, 23, 27),
]


def draw_a_dollar(img, c, dx=0, dy=0):
    for kind, *p in A_DOLLAR:
        if kind == "line":
            line(img, p[0] + dx, p[1] + dy, p[2] + dx, p[3] + dy, c)
        else:
            arc(img, p[0] + dx, p[1] + dy, p[2], p[3], p[4], c)


def dot(img, x, y, c, pen):
    size = len(img)
    for py in range(y, y + pen):
        for px in range(x, x + pen):
            if 0 <= px < size and 0 <= py < size:
                img[py][px] = c


def fine_line(img, x0, y0, x1, y1, c, scale):
    """A line of the 32-pixel drawing, at scale times the detail."""
    steps = max(abs(x1 - x0), abs(y1 - y0), 1) * scale * 2
    for i in range(steps + 1):
        x = round((x0 + (x1 - x0) * i / steps) * scale)
        y = round((y0 + (y1 - y0) * i / steps) * scale)
        dot(img, x, y, c, scale)


def fine_arc(img, cx, cy, r, a0, a1, c, scale):
    steps = 64 * scale
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        dot(img, round((cx + r * math.cos(a)) * scale), round((cy - r * math.sin(a)) * scale), c, scale)


def draw_a_dollar_fine(img, c, scale):
    """The icon's drawing, with the same strokes as draw_a_dollar, finer."""
    for kind, *p in A_DOLLAR:
        if kind == "line":
            fine_line(img, p[0], p[1], p[2], p[3], c, scale)
        else:
            fine_arc(img, p[0], p[1], p[2], p[3], p[4], c, scale)


def rgba(img, colours):
    """Rows of (r, g, b, a), from an image of indices into colours."""
    return [[colours[c] for c in row] for row in img]


def write_picture(path, pixels):
    # Width and height (32 bits each, little-endian), then the pixels row by
    # row from the top, four bytes each: red, green, blue, alpha.
    with open(path, "wb") as f:
        f.write(struct.pack("<II", len(pixels[0]), len(pixels)))
        f.write(bytes(v for row in pixels for pixel in row for v in pixel))


OPAQUE = [(r, g, b, 255) for r, g, b in PALETTE]
# Black ink on a transparent ground.
INK = [(0, 0, 0, 0), OPAQUE[BLACK]]


def write_icon(path):
    ink = canvas(0)
    draw_a_dollar(ink, 1)
    write_picture(path, rgba(ink, INK))


def write_emblem(path):
    img = canvas(SILVER)
    for y in range(2, 30):
        for x in range(3, 29):
            img[y][x] = WHITE
    line(img, 3, 2, 28, 2, GRAY)
    line(img, 3, 2, 3, 29, GRAY)
    line(img, 28, 2, 28, 29, BLACK)
    line(img, 3, 29, 28, 29, BLACK)
    draw_a_dollar(img, BLUE, 1, -1)
    line(img, 6, 28, 25, 28, RED)
    write_picture(path, rgba(img, OPAQUE))


def write_icon_2x(path):
    scale = 2
    ink = [[0] * (SIZE * scale) for _ in range(SIZE * scale)]
    draw_a_dollar_fine(ink, 1, scale)
    write_picture(path, rgba(ink, INK))


if __name__ == "__main__":
    out = sys.argv[1]
    write_icon(os.path.join(out, "MAINICON.rgba"))
    write_icon_2x(os.path.join(out, "MAINICON-64.rgba"))
    write_emblem(os.path.join(out, "ProgramIcon.rgba"))
