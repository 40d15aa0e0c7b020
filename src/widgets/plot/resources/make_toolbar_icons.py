#!/usr/bin/env python3
"""Draws the plot toolbar's button pictures: 24 x 24 for normal buttons and
16 x 16 for small ones, 16-colour bitmaps on the teal key colour that the
toolbar's image list masks out. Each picture is drawn from a few shapes in
coordinates of a 24-pixel grid, scaled for the small size and snapped to
whole pixels, so the pictures stay crisp. Run it from this folder; it
rewrites the bitmaps and the resource list."""
import math
import struct

# The classic 16-colour palette; TEAL is the key colour.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
(BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER,
 GRAY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE) = range(16)


class Picture:
    def __init__(self, size):
        self.size = size
        self.k = size / 24.0
        self.pixels = [[TEAL] * size for _ in range(size)]

    def c(self, v):
        """A 24-grid coordinate at this size."""
        return int(math.floor(v * self.k + 0.5))

    def set(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.pixels[y][x] = colour

    def box(self, x0, y0, x1, y1, colour):
        """Fills the pixels x0..x1, y0..y1 (grid units, inclusive ends)."""
        for y in range(self.c(y0), self.c(y1) + 1):
            for x in range(self.c(x0), self.c(x1) + 1):
                self.set(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        a, b, c, d = self.c(x0), self.c(y0), self.c(x1), self.c(y1)
        for x in range(a, c + 1):
            self.set(x, b, colour)
            self.set(x, d, colour)
        for y in range(b, d + 1):
            self.set(a, y, colour)
            self.set(c, y, colour)

    def line(self, x0, y0, x1, y1, colour, dotted=False):
        x0, y0, x1, y1 = self.c(x0), self.c(y0), self.c(x1), self.c(y1)
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err, n = dx + dy, 0
        while True:
            if not dotted or n % 2 == 0:
                self.set(x0, y0, colour)
            n += 1
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def polygon(self, points, colour, outline=None):
        """Fills the pixels whose centres lie inside, then outlines."""
        pts = [(x * self.k, y * self.k) for x, y in points]
        for y in range(self.size):
            for x in range(self.size):
                if inside(pts, x + 0.5, y + 0.5):
                    self.set(x, y, colour)
        if outline is not None:
            for i in range(len(points)):
                (a, b), (c, d) = points[i], points[(i + 1) % len(points)]
                self.line(a, b, c, d, outline)

    def disk(self, cx, cy, r, colour):
        cx, cy, r = cx * self.k, cy * self.k, r * self.k
        for y in range(self.size):
            for x in range(self.size):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, colour)

    def ring(self, cx, cy, r, colour, thickness=1.0):
        cx, cy, r = cx * self.k, cy * self.k, r * self.k
        for y in range(self.size):
            for x in range(self.size):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if r - thickness <= d <= r:
                    self.set(x, y, colour)


def inside(points, x, y):
    result = False
    j = len(points) - 1
    for i in range(len(points)):
        (xi, yi), (xj, yj) = points[i], points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


# ---- The pictures, on a 24-pixel grid ----

def resume(p):
    p.polygon([(7, 3.5), (19.5, 12), (7, 20.5)], LIME, BLACK)
    p.line(8, 5, 8, 18, GREEN)


def pause(p):
    for x in (6, 14):
        p.box(x, 4, x + 4, 19, BLUE)
        p.frame(x, 4, x + 4, 19, NAVY)


def arrow_heads(p, reach, colour):
    """Four solid arrow heads pointing outwards from the centre."""
    c, w, d = 12, 4, 4
    p.polygon([(c, c - reach), (c - w, c - reach + d), (c + w, c - reach + d)], colour)
    p.polygon([(c, c + reach), (c - w, c + reach - d), (c + w, c + reach - d)], colour)
    p.polygon([(c - reach, c), (c - reach + d, c - w), (c - reach + d, c + w)], colour)
    p.polygon([(c + reach, c), (c + reach - d, c - w), (c + reach - d, c + w)], colour)


def scroll(p):
    arrow_heads(p, 10.5, BLACK)
    p.box(11, 5, 12, 18, BLACK)
    p.box(5, 11, 18, 12, BLACK)


def magnifier(p, cx, cy, r, sign=None):
    """A lens with a handle towards the bottom right."""
    a = r * 0.7071
    w = 1.6
    x0, y0, x1, y1 = cx + a, cy + a, cx + a + 7, cy + a + 7
    p.polygon([(x0 - w, y0 + w), (x0 + w, y0 - w), (x1 + w, y1 - w), (x1 - w, y1 + w)], MAROON)
    p.disk(cx, cy, r, WHITE)
    p.disk(cx - r * 0.45, cy - r * 0.45, r * 0.22, AQUA)
    p.ring(cx, cy, r, BLACK, 1.3 if p.size > 16 else 1.0)
    if sign:
        p.box(cx - r * 0.55, cy - 0.5, cx + r * 0.55 - 1, cy + 0.5, BLACK)
        if sign == "+":
            p.box(cx - 0.5, cy - r * 0.55, cx + 0.5, cy + r * 0.55 - 1, BLACK)


def zoom(p):
    # Arrow heads at the four corners, pointing outwards.
    for sx, sy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        x = 1 if sx == 0 else 23
        y = 1 if sy == 0 else 23
        dx = 6 if sx == 0 else -6
        dy = 6 if sy == 0 else -6
        p.polygon([(x, y), (x + dx, y), (x, y + dy)], NAVY)
    magnifier(p, 10.5, 10.5, 5.5)


def zoom_out(p):
    magnifier(p, 10, 10, 7.5, "-")


def zoom_in(p):
    magnifier(p, 10, 10, 7.5, "+")


def select(p):
    p.polygon([(6, 2), (6, 19), (10, 15.5), (13, 22), (16.5, 20.5), (13.5, 14.5), (18.5, 14.5)], WHITE, BLACK)


def scroll_box(p):
    p.box(4, 5, 19, 18, WHITE)
    p.line(3, 4, 20, 4, BLACK, dotted=True)
    p.line(3, 19, 20, 19, BLACK, dotted=True)
    p.line(3, 4, 3, 19, BLACK, dotted=True)
    p.line(20, 4, 20, 19, BLACK, dotted=True)
    p.box(8, 9, 15, 14, AQUA)


def cursor(p):
    p.box(11, 1, 12, 22, RED)
    p.polygon([(3, 6), (10, 12), (3, 18)], NAVY)
    p.polygon([(21, 6), (14, 12), (21, 18)], NAVY)


def properties(p):
    p.box(2, 3, 17, 20, WHITE)
    p.box(2, 3, 17, 6, NAVY)
    p.frame(2, 3, 17, 20, BLACK)
    for y in (9.5, 12.5, 15.5):
        p.box(5, y, 11, y, GRAY)
    # A pencil across the lower right corner.
    p.polygon([(21.5, 9), (23.5, 11), (14, 20.5), (12, 18.5)], YELLOW, BLACK)
    p.polygon([(12, 18.5), (14, 20.5), (10.5, 22)], SILVER)
    p.set(p.c(10.5), p.c(22) - 1, BLACK)


def page(p, x0, y0, x1, y1):
    fold = 4
    p.polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)], WHITE, BLACK)
    p.line(x1 - fold, y0, x1 - fold, y0 + fold, BLACK)
    p.line(x1 - fold, y0 + fold, x1, y0 + fold, BLACK)
    for y in range(int(y0) + 6, int(y1) - 1, 3):
        p.line(x0 + 2, y, x1 - 3, y, GRAY)


def copy(p):
    page(p, 2, 2, 13, 16)
    page(p, 9, 7, 21, 22)


def save(p):
    p.polygon([(2, 2), (20, 2), (22, 4), (22, 22), (2, 22)], NAVY, BLACK)
    p.box(6, 3, 17, 9, SILVER)
    p.box(13, 4, 15, 8, NAVY)
    p.box(5, 13, 19, 21, WHITE)
    p.box(7, 15, 17, 15, GRAY)
    p.box(7, 18, 17, 18, GRAY)


def printer(p):
    p.box(6, 2, 17, 9, WHITE)
    p.frame(6, 2, 17, 9, BLACK)
    p.box(2, 9, 21, 18, SILVER)
    p.frame(2, 9, 21, 18, BLACK)
    p.box(4, 11, 19, 12, GRAY)
    p.box(18, 14, 19, 15, LIME)
    p.box(6, 16, 17, 22, WHITE)
    p.frame(6, 16, 17, 22, BLACK)


def preview(p):
    page(p, 2, 1, 15, 21)
    magnifier(p, 14, 14, 5)


PICTURES = [
    ("AUTO", resume), ("PAUSE", pause), ("SCROLL", scroll), ("ZOOM", zoom),
    ("ZOOMOUT", zoom_out), ("ZOOMIN", zoom_in), ("SELECT", select),
    ("SCROLLBOX", scroll_box), ("CURSOR", cursor), ("PROPERTIES", properties),
    ("COPY", copy), ("SAVE", save), ("PRINTER", printer), ("PREVIEW", preview),
]


def write_bmp(name, pixels):
    """A 4-bit bitmap with the 16-colour palette, bottom row first."""
    height, width = len(pixels), len(pixels[0])
    stride = ((width * 4 + 31) // 32) * 4
    rows = b""
    for row in reversed(pixels):
        line = bytearray()
        for x in range(0, width, 2):
            second = row[x + 1] if x + 1 < width else 0
            line.append((row[x] << 4) | second)
        rows += bytes(line) + b"\0" * (stride - len(line))
    palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(rows), 2835, 2835, 16, 16)
    with open(name, "wb") as out:
        out.write(header + info + palette + rows)


def main():
    names = []
    for name, draw in PICTURES:
        for prefix, size in (("", 24), ("SMALL", 16)):
            picture = Picture(size)
            draw(picture)
            write_bmp(prefix + name + ".bmp", picture.pixels)
            names.append(prefix + name + ".bmp")
    with open("plot_toolbar.qrc", "w") as qrc:
        qrc.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/plot/toolbar">\n')
        for name in names:
            qrc.write("    <file>%s</file>\n" % name)
        qrc.write("  </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
