#!/usr/bin/env python3
"""Draws the program's icon MAINICON and writes it as ui/MAINICON.ico (32 x 32,
16 colours, for the window and the task bar) and ui/tarvo-bmp.png (the same
picture for the desktop's icon theme). Standard library only; run it again
after changing the drawing and commit both outputs.

The picture: a BMP file seen as a page, its header a dark band of byte marks
above the picture it describes (sky, sun, two hills and one magenta pixel
block, the colour the window recolours to by default).
"""
import os
import struct
import zlib

SIZE = 32

# The 16 colours of the classic Windows palette, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, GREEN, NAVY, GRAY, SILVER = 0, 2, 4, 8, 7
LIME, YELLOW, FUCHSIA, AQUA, WHITE = 10, 11, 13, 14, 15
CLEAR = None  # transparent


def draw():
    """Returns the picture as rows of palette indices (or CLEAR), top row first."""
    px = [[CLEAR] * SIZE for _ in range(SIZE)]
    left, top, right, bottom = 3, 2, 28, 29  # the page, border included

    def inside_page(x, y):
        return left < x < right and top < y < bottom

    def disc(x, y, cx, cy, r):
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r

    # Shadow below and to the right of the page.
    for y in range(top + 2, bottom + 2):
        px[y][right + 1] = GRAY
    for x in range(left + 2, right + 2):
        px[bottom + 1][x] = GRAY

    # The picture: sky, sun, two hills, one magenta block.
    for y in range(9, bottom):
        for x in range(left + 1, right):
            colour = AQUA
            if disc(x, y, 21, 14, 3):
                colour = YELLOW
            if disc(x, y, 23, 34, 11):
                colour = LIME
            if disc(x, y, 9, 35, 12):
                colour = GREEN
            px[y][x] = colour
    for y in range(25, 28):
        for x in range(12, 15):
            px[y][x] = FUCHSIA

    # The header: a dark band with rows of byte marks.
    for y in range(top + 1, 8):
        for x in range(left + 1, right):
            px[y][x] = NAVY
    for y, colour in ((4, WHITE), (6, SILVER)):
        for x in range(left + 2, right - 2, 3):
            px[y][x] = px[y][x + 1] = colour

    # Page border, and the line between header and picture.
    for x in range(left, right + 1):
        px[top][x] = px[bottom][x] = px[8][x] = BLACK
    for y in range(top, bottom + 1):
        px[y][left] = px[y][right] = BLACK
    assert all(inside_page(x, y) or px[y][x] in (BLACK, GRAY, CLEAR)
               for y in range(SIZE) for x in range(SIZE))
    return px


def ico(px):
    """A Windows icon file with one 32 x 32 image of 4 bits a pixel."""
    xor = bytearray()
    mask = bytearray()
    for row in reversed(px):  # the bitmap is stored bottom row first
        for x in range(0, SIZE, 2):
            hi, lo = (0 if c is CLEAR else c for c in row[x:x + 2])
            xor.append(hi << 4 | lo)
        bits = 0
        for x, c in enumerate(row):
            if c is CLEAR:
                bits |= 1 << (SIZE - 1 - x)
        mask += struct.pack(">I", bits)  # 32 pixels: one 4-byte row, no padding
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = info + colours + bytes(xor) + bytes(mask)
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return header + entry + image


def png(px):
    """An indexed PNG: the 16 colours and one transparent entry."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    transparent = len(PALETTE)
    raw = b"".join(b"\0" + bytes(transparent if c is CLEAR else c for c in row) for row in px)
    palette = b"".join(bytes(rgb) for rgb in PALETTE) + b"\0\0\0"
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 3, 0, 0, 0))
            + chunk(b"PLTE", palette)
            + chunk(b"tRNS", b"\xff" * transparent + b"\0")
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    ui = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui")
    px = draw()
    for name, data in (("MAINICON.ico", ico(px)), ("tarvo-bmp.png", png(px))):
        with open(os.path.join(ui, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
