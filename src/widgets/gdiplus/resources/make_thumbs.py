#!/usr/bin/env python3
"""Draws the track bar's stock thumb pictures: a fader cap 16 x 29 for
vertical bars and 29 x 16 for horizontal ones, in the normal, hot, pressed
and disabled looks, as 24-bit bitmaps. The corners are magenta, the key
colour the bottom-left pixel names, so they draw transparent."""
import struct

KEY = (255, 0, 255)
LOOKS = {
    "normal": ((236, 236, 236), (168, 168, 168), (96, 96, 96), (40, 40, 40)),
    "hot": ((244, 250, 255), (170, 200, 232), (80, 120, 170), (30, 70, 130)),
    "down": ((200, 214, 232), (120, 150, 190), (60, 80, 120), (20, 40, 90)),
    "disabled": ((222, 222, 222), (200, 200, 200), (160, 160, 160), (150, 150, 150)),
}


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def cap(light, dark, border, mark, width=16, height=29):
    """The vertical cap: a rounded body shaded left to right, a grip line
    across its middle."""
    pixels = [[KEY] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            corner = (x in (0, width - 1) and y in (0, 1, height - 2, height - 1)) or (
                x in (1, width - 2) and y in (0, height - 1))
            if corner:
                continue
            edge = x in (0, width - 1) or y in (0, height - 1)
            if edge:
                pixels[y][x] = border
                continue
            shade = mix(light, dark, abs(x - width / 2 + 0.5) / (width / 2))
            if y < 3:
                shade = mix(shade, (255, 255, 255), 0.4)
            pixels[y][x] = shade
    middle = height // 2
    for x in range(2, width - 2):
        pixels[middle][x] = mark
        pixels[middle - 1][x] = mix(light, (255, 255, 255), 0.5)
    return pixels


def rotate(pixels):
    """Turns a vertical cap into a horizontal one (grip line upright)."""
    height, width = len(pixels), len(pixels[0])
    return [[pixels[height - 1 - x][y] for x in range(height)] for y in range(width)]


def write_bmp(name, pixels):
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) & ~3
    rows = b""
    for row in reversed(pixels):
        line = b"".join(bytes((b, g, r)) for (r, g, b) in row)
        rows += line + b"\0" * (stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(name, "wb") as out:
        out.write(header + info + rows)


for look, colours in LOOKS.items():
    vertical = cap(*colours)
    write_bmp(f"thumb_vertical_{look}.bmp", vertical)
    write_bmp(f"thumb_horizontal_{look}.bmp", rotate(vertical))
