#!/usr/bin/env python3
"""Writes the program's icon (src/app/vorrel.ico: 256 (PNG), 48, 32 and 16 pixels,
32-bit colour) and the crosshair cursor of the window picker
(src/app/crosshair.cur: 32, 40, 48 and 64 pixels square, 256 colours, hot spot at
the centre).
Run once when the pictures change; the results are committed."""
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def dib(width, height, bpp, pixel_rows, mask_rows, palette=b""):
    # Icon and cursor images: a bottom-up DIB of twice the height (colour
    # rows, then the 1-bit AND mask), no file header.
    colours = len(palette) // 4 if bpp <= 8 else 0
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bpp, 0, 0, 0, 0, colours, 0)
    body = b"".join(reversed(pixel_rows))
    mask = b""
    for row in reversed(mask_rows):
        bits = bytearray((width + 31) // 32 * 4)
        for x, transparent in enumerate(row):
            if transparent:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + palette + body + mask


def icon_pixels(size):
    # A rounded blue square with a white pointer arrow: the program's mark.
    # Each pixel is sampled 4 x 4 times, so edges stay smooth at every size.
    # Returns rows of (b, g, r, a) tuples, top row first.
    r = 0.18
    samples = 4
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            inside_count = white_count = 0
            for sy in range(samples):
                for sx in range(samples):
                    u = (x + (sx + 0.5) / samples) / size
                    v = (y + (sy + 0.5) / samples) / size
                    cx = min(max(u, r), 1 - r)
                    cy = min(max(v, r), 1 - r)
                    if (u - cx) ** 2 + (v - cy) ** 2 > r * r:
                        continue
                    inside_count += 1
                    arrow = v > 0.18 and u > 0.25 and u - 0.25 < (v - 0.18) * 0.75 and v < 0.78 - (u - 0.25) * 0.6
                    stem = abs((u - 0.42) - (v - 0.55) * 0.55) < 0.06 and 0.55 < v < 0.85
                    if arrow or stem:
                        white_count += 1
            if inside_count == 0:
                row.append((0, 0, 0, 0))
                continue
            v = (y + 0.5) / size
            shade = 200 - 80 * v
            blue = (shade, shade * 0.55, 20)
            t = white_count / inside_count
            colour = tuple(int(round(c * (1 - t) + 255 * t)) for c in blue)
            alpha = int(round(255 * inside_count / (samples * samples)))
            row.append(colour + (alpha,))
        rows.append(row)
    return rows


def icon_image(size):
    pixels = icon_pixels(size)
    rows = [b"".join(bytes(p) for p in row) for row in pixels]
    mask = [[p[3] == 0 for p in row] for row in pixels]
    return dib(size, size, 32, rows, mask)


def png_image(size):
    # The 256-pixel image is stored as PNG inside the icon file, as Windows
    # expects at that size (a DIB would be 256 KiB).
    raw = b""
    for row in icon_pixels(size):
        raw += b"\0" + b"".join(bytes((r, g, b, a)) for b, g, r, a in row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def crosshair(size):
    # Drawn on a 32-unit design (rings of radius 4, 9 and 14 around the
    # centre pixel 15,15, lines through it) at each size, so a larger
    # cursor is drawn afresh rather than a small one scaled up. Returns the
    # image and its hot spot, the centre.
    k = size / 32
    palette = bytearray(256 * 4)
    palette[4:8] = bytes((0, 0, 0, 0))        # 1: black
    palette[8:12] = bytes((0, 0, 255, 0))     # 2: red (BGR)

    def design(p):
        return (p + 0.5) / k - 0.5            # a pixel's centre in design units

    centre_pixels = [p for p in range(size) if abs(design(p) - 15) < 0.5]
    hot = int(15.5 * k)                       # the centre pixel's middle, scaled
    assert hot in centre_pixels
    rows, mask = [], []
    for y in range(size):
        row = bytearray(size)
        mrow = []
        for x in range(size):
            u, v = design(x), design(y)
            d = math.hypot(u - 15, v - 15)
            on_x, on_y = x in centre_pixels, y in centre_pixels
            line = (on_x or on_y) and d <= 15
            ring = any(abs(d - radius) < 0.6 for radius in (4, 9, 14))
            colour = 2 if (on_x and on_y) else (1 if (line or ring) else 0)
            row[x] = colour
            mrow.append(colour == 0)
        rows.append(bytes(row))
        mask.append(mrow)
    return dib(size, size, 8, rows, mask, bytes(palette)), hot


def write_directory(path, kind, images):
    # kind 1: icon (planes, bits per pixel), 2: cursor (hot spot x, y).
    out = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    for size, data, a, b, colours in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, a, b, len(data), offset)
        offset += len(data)
    for image in images:
        out += image[1]
    with open(path, "wb") as f:
        f.write(out)


write_directory(os.path.join(ROOT, "src/app/vorrel.ico"), 1,
                [(256, png_image(256), 1, 32, 0)] + [(s, icon_image(s), 1, 32, 0) for s in (48, 32, 16)])
# The crosshair at 100, 125, 150 and 200 %: the picker takes the size of
# the scale its box is laid out at.
cursors = []
for side in (32, 40, 48, 64):
    image, hot = crosshair(side)
    cursors.append((side, image, hot, hot, 0))
write_directory(os.path.join(ROOT, "src/app/crosshair.cur"), 2, cursors)
