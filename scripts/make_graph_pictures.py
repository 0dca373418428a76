#!/usr/bin/env python3
"""Draws the two graph backgrounds of the data page as 24-bit BMP files.

The plots are 396 x 306 pixels: columns 3..392 carry one frame each, rows
3..303 carry the ten scale steps of 30 pixels. graf2.bmp is the background of
the nozzle correction graph: it shades the band between 4 % and 40 %.
"""
import struct
import sys
from pathlib import Path

WIDTH, HEIGHT = 396, 306
BACK = (0x10, 0x18, 0x20)
GRID = (0x30, 0x48, 0x58)
AXIS = (0x60, 0x80, 0x90)
BAND = (0x14, 0x34, 0x20)


def blank():
    return [[BACK for _ in range(WIDTH)] for _ in range(HEIGHT)]


def grid(pixels):
    for k in range(11):
        y = 3 + 30 * k
        for x in range(WIDTH):
            pixels[y][x] = AXIS if k in (0, 10) else GRID
    for x in range(3, 393, 39):
        for y in range(HEIGHT):
            if pixels[y][x] == BACK:
                pixels[y][x] = GRID


def correction_band(pixels):
    # Row of a correction c (percent) on the graph: 243 - 4c.
    top, bottom = 243 - 4 * 40, 243 - 4 * 4
    for y in range(top, bottom + 1):
        for x in range(WIDTH):
            if pixels[y][x] == BACK:
                pixels[y][x] = BAND


def write_bmp(path, pixels):
    row_size = (WIDTH * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (row_size - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    Path(path).write_bytes(header + info + data)


def main(folder):
    plain = blank()
    grid(plain)
    write_bmp(Path(folder) / "graf.bmp", plain)
    nozzle = blank()
    correction_band(nozzle)
    grid(nozzle)
    write_bmp(Path(folder) / "graf2.bmp", nozzle)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/system")
