#!/usr/bin/env python3
"""Writes the module's bitmap files into resources/: the four 15 x 15 arrow pictures of the
design dialog's buttons and the four toolbox pictures of the control class.

Usage: scripts/make_bitmaps.py [output-folder]   (default: the repository's resources/)

Every file is an uncompressed, bottom-up device-independent bitmap with a 40-byte
information header. The output is deterministic: running the script again gives the same
bytes, so the committed files can be checked against it.
"""
import os
import struct
import sys

# The standard 16-colour table, as (red, green, blue).
STANDARD_16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (128, 128, 128),
    (192, 192, 192), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_BLUE, DARK_GRAY, LIGHT_GRAY, WHITE = 0, 4, 7, 8, 15
MONO = [(0, 0, 0), (255, 255, 255)]
MONO_BLACK, MONO_WHITE = 0, 1


def bitmap_bytes(pixels, bits, palette):
    """pixels: rows of colour-table indices, top row first."""
    height = len(pixels)
    width = len(pixels[0])
    stride = (width * bits + 31) // 32 * 4
    per_byte = 8 // bits
    body = bytearray()
    for row in reversed(pixels):  # bottom-up
        packed = bytearray(stride)
        for x, index in enumerate(row):
            assert 0 <= index < len(palette)
            shift = 8 - bits * (x % per_byte + 1)
            packed[x // per_byte] |= index << shift
        body += packed
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(table)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(body), 0, 0, 0, 0)
    return file_header + info_header + table + bytes(body)


def write_atomically(path, data):
    temporary = path + ".partial"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


# Arrows: black on light grey. The up arrow's black columns per row, inclusive ranges.
UP_ARROW_ROWS = [
    [], [(7, 7)], [(6, 8)], [(5, 9)], [(4, 10)], [(3, 11)], [(2, 12)],
    [(6, 8)], [(6, 8)], [(6, 8)], [(6, 8)], [(6, 8)], [(6, 8)], [(6, 8)], [],
]
LEFT_ARROW_ROWS = [
    [], [], [(6, 6)], [(5, 6)], [(4, 6)], [(3, 6)], [(2, 13)],
    [(1, 13)], [(2, 13)], [(3, 6)], [(4, 6)], [(5, 6)], [(6, 6)], [], [],
]


def arrow(rows):
    grid = [[LIGHT_GRAY] * 15 for _ in range(15)]
    for y, spans in enumerate(rows):
        for first, last in spans:
            for x in range(first, last + 1):
                grid[y][x] = BLACK
    return grid


def arrows():
    up = arrow(UP_ARROW_ROWS)
    left = arrow(LEFT_ARROW_ROWS)
    down = [list(row) for row in reversed(up)]
    right = [list(reversed(row)) for row in left]
    return {"down.bmp": down, "up.bmp": up, "left.bmp": left, "right.bmp": right}


class Canvas:
    def __init__(self, width, height, fill):
        self.width = width
        self.height = height
        self.pixels = [[fill] * width for _ in range(height)]

    def box(self, left, top, right, bottom, colour):
        """Fills left..right, top..bottom inclusive."""
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                assert 0 <= x < self.width and 0 <= y < self.height, (x, y)
                self.pixels[y][x] = colour


def draw_menu_picture(c, ox, oy, ink, paper, text, shadow, bar, bar_text):
    """A pop-up menu of five entries, the third highlighted, with its submenu opened to the
    right. Coordinates are relative to (ox, oy); the picture is 21 x 19 pixels."""
    def box(l, t, r, b, colour):
        c.box(ox + l, oy + t, ox + r, oy + b, colour)

    # Main panel with a drop shadow, then its entries as short lines of "text".
    box(1, 1, 12, 18, shadow)
    box(0, 0, 11, 17, ink)
    box(1, 1, 10, 16, paper)
    for y, length in ((2, 6), (5, 5), (11, 6), (14, 4)):
        box(2, y, 1 + length, y, text)
    # The highlighted entry: a bar with its text and the submenu arrow.
    box(1, 7, 10, 9, bar)
    box(2, 8, 5, 8, bar_text)
    box(8, 7, 8, 9, bar_text)
    box(9, 8, 9, 8, bar_text)
    # The submenu, its top one frame above the highlighted entry, overlapping the panel.
    box(11, 7, 20, 17, shadow)
    box(10, 6, 19, 16, ink)
    box(11, 7, 18, 15, paper)
    for y, length in ((8, 6), (11, 4), (14, 5)):
        box(12, y, 11 + length, y, text)


def toolbox_button(pressed):
    c = Canvas(28, 28, LIGHT_GRAY)
    c.box(0, 0, 27, 0, BLACK)
    c.box(0, 27, 27, 27, BLACK)
    c.box(0, 0, 0, 27, BLACK)
    c.box(27, 0, 27, 27, BLACK)
    if pressed:
        # Sunk face: a shadow along the top and left, the picture one pixel down and right.
        c.box(1, 1, 26, 1, DARK_GRAY)
        c.box(1, 1, 1, 26, DARK_GRAY)
        shift = 1
    else:
        # Raised face: white highlight top and left, a two-pixel shadow bottom and right.
        c.box(1, 1, 25, 1, WHITE)
        c.box(1, 1, 1, 25, WHITE)
        c.box(1, 26, 26, 26, DARK_GRAY)
        c.box(26, 1, 26, 26, DARK_GRAY)
        c.box(2, 25, 25, 25, DARK_GRAY)
        c.box(25, 2, 25, 25, DARK_GRAY)
        shift = 0
    draw_menu_picture(c, 4 + shift, 5 + shift, ink=BLACK, paper=WHITE, text=DARK_GRAY,
                      shadow=DARK_GRAY, bar=DARK_BLUE, bar_text=WHITE)
    return c.pixels


def toolbox_mono():
    c = Canvas(28, 22, MONO_WHITE)
    draw_menu_picture(c, 3, 2, ink=MONO_BLACK, paper=MONO_WHITE, text=MONO_BLACK,
                      shadow=MONO_BLACK, bar=MONO_BLACK, bar_text=MONO_WHITE)
    return c.pixels


def all_files():
    files = {name: bitmap_bytes(pixels, 4, STANDARD_16) for name, pixels in arrows().items()}
    files["toolbox_up.bmp"] = bitmap_bytes(toolbox_button(pressed=False), 4, STANDARD_16)
    files["toolbox_down.bmp"] = bitmap_bytes(toolbox_button(pressed=True), 4, STANDARD_16)
    mono = bitmap_bytes(toolbox_mono(), 1, MONO)
    files["toolbox_mono.bmp"] = mono
    files["toolbox_ega.bmp"] = mono
    return files


def main(argv):
    if len(argv) > 2:
        print("usage: make_bitmaps.py [output-folder]", file=sys.stderr)
        return 2
    here = os.path.dirname(os.path.abspath(__file__))
    folder = argv[1] if len(argv) == 2 else os.path.join(here, "..", "resources")
    if not os.path.isdir(folder):
        print(f"{folder}: expected an existing folder", file=sys.stderr)
        return 1
    for name, data in sorted(all_files().items()):
        write_atomically(os.path.join(folder, name), data)
        print(f"{os.path.join(folder, name)}: {len(data)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
