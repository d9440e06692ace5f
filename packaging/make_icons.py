#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the hicolor theme icons (icons/<n>x<n>/APP_ID.png): the "A$" drawing
of the application icon in black on a transparent ground, at each size the
desktop asks for. The build runs it with the application id and the sizes
it installs: cmake --build BUILD --target theme_icons, after changing the
drawing; the PNG files are committed so that the build needs no Python."""
import argparse
import math
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True  # leave no cache beside the icon drawing
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "forms", "images"))
import make_images  # noqa: E402  (the drawing and its pixel routines)

GRID = make_images.SIZE
SUBSAMPLES = 4  # per axis, for the anti-aliased edges of the large sizes


def write_png(path, size, alpha):
    # Black ink: only the alpha channel varies.
    raw = b"".join(b"\0" + b"".join(bytes((0, 0, 0, a)) for a in row) for row in alpha)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def grid_icon():
    # The application icon's own pixels.
    ink = make_images.canvas(0)
    make_images.draw_a_dollar(ink, 1)
    return [[255 if v else 0 for v in row] for row in ink]


def pixel_icon(size):
    # Below the grid's size one-pixel strokes, not blurred ones, keep it legible.
    k = size / GRID
    ink = [[0] * size for _ in range(size)]

    def put(x, y):
        if 0 <= x < size and 0 <= y < size:
            ink[y][x] = 255

    def at(v):
        return round((v + 0.5) * k - 0.5)

    for kind, *p in make_images.A_DOLLAR:
        if kind == "line":
            x0, y0, x1, y1 = (at(v) for v in p)
            steps = max(abs(x1 - x0), abs(y1 - y0), 1)
            for i in range(steps + 1):
                put(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps))
        else:
            # The pixels of a one-pixel ring that lie within the arc's angles:
            # a small curve traced point by point would come out lumpy.
            cx, cy, r, a0, a1 = at(p[0]), at(p[1]), round(p[2] * k), p[3], p[4]
            lo, hi = min(a0, a1), max(a0, a1)
            for dy in range(-r, r + 1):
                for dx in range(-r, r + 1):
                    angle = math.degrees(math.atan2(-dy, dx))
                    if abs(math.hypot(dx, dy) - r) < 0.5 and (angle - lo) % 360 <= hi - lo:
                        put(cx + dx, cy + dy)
    return ink


def stroked_icon(size):
    # The strokes as shapes of a fixed width: a pixel of the grid scaled up.
    # Straight strokes are placed on whole pixels so that their edges stay sharp.
    k = size / GRID
    w = max(1, round(k))

    def at(v):
        return round((v + 0.5) * k - w / 2) + w / 2

    shapes = []
    for kind, *p in make_images.A_DOLLAR:
        if kind == "line":
            shapes.append(("line", at(p[0]), at(p[1]), at(p[2]), at(p[3])))
        else:
            shapes.append(("arc", at(p[0]), at(p[1]), p[2] * k, p[3], p[4]))

    def to_segment(px, py, x0, y0, x1, y1):
        dx, dy = x1 - x0, y1 - y0
        t = ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy)
        t = min(1.0, max(0.0, t))
        return math.hypot(px - x0 - t * dx, py - y0 - t * dy)

    def to_arc(px, py, cx, cy, r, a0, a1):
        lo, hi = min(a0, a1), max(a0, a1)
        angle = math.degrees(math.atan2(cy - py, px - cx))
        if (angle - lo) % 360 <= hi - lo:
            return abs(math.hypot(px - cx, py - cy) - r)
        ends = [(cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a))) for a in (a0, a1)]
        return min(math.hypot(px - ex, py - ey) for ex, ey in ends)

    def inside(px, py):
        for s in shapes:
            d = to_segment(px, py, *s[1:]) if s[0] == "line" else to_arc(px, py, *s[1:])
            if d <= w / 2:
                return True
        return False

    n = SUBSAMPLES
    offsets = [(i + 0.5) / n for i in range(n)]
    alpha = [[0] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            hits = sum(inside(x + ox, y + oy) for oy in offsets for ox in offsets)
            alpha[y][x] = round(255 * hits / (n * n))
    return alpha


def main():
    parser = argparse.ArgumentParser(description="Draws the theme icons beside this script.")
    parser.add_argument("app_id", help="the icons' name, the application id")
    parser.add_argument("sizes", type=int, nargs="+", metavar="size", help="a size in pixels")
    args = parser.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    for size in args.sizes:
        folder = os.path.join(here, "icons", f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        if size == GRID:
            alpha = grid_icon()
        elif size < GRID:
            alpha = pixel_icon(size)
        else:
            alpha = stroked_icon(size)
        write_png(os.path.join(folder, f"{args.app_id}.png"), size, alpha)


if __name__ == "__main__":
    main()
