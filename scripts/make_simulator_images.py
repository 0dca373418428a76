#!/usr/bin/env python3
"""Writes the ECU simulator's test images for the program update, one per
cylinder count: data/system/TIP4, TIP6 and TIP8/SIMULATOR-TEST-IMAGE-<n>cyl.vk3m.

They are not ECU programs and must never be loaded into a real ECU. Their
program bytes are a plain counting pattern, and the header and every gap
between blocks spell out SIMULATOR TEST IMAGE in character codes.

Layout of a program file: 24540 whole numbers 0 to 255, one a line, ended by
CR LF: 40 header items (not sent), then 25 groups of 960 program bytes (sent
as two blocks of 480) followed by 20 items that are not sent.
"""
import sys
from pathlib import Path

HEADER_ITEMS = 40
GROUPS = 25
GROUP_BYTES = 960
GAP_TEXT = "SIMULATOR TEST IMAGE"  # exactly the 20 items of a gap


def header(cylinders):
    text = f"SIMULATOR TEST IMAGE {cylinders} CYL - NOT FOR ECU"
    return [ord(c) for c in text.ljust(HEADER_ITEMS)[:HEADER_ITEMS]]


def program_byte(offset, cylinders):
    # An odd step visits every byte value, 0 and 255 included.
    return (offset * 151 + cylinders) & 0xFF


def items(cylinders):
    out = header(cylinders)
    gap = [ord(c) for c in GAP_TEXT]
    for g in range(GROUPS):
        out += [program_byte(g * GROUP_BYTES + i, cylinders) for i in range(GROUP_BYTES)]
        out += gap
    return out


def main(folder):
    for cylinders in (4, 6, 8):
        target = Path(folder) / f"TIP{cylinders}"
        target.mkdir(parents=True, exist_ok=True)
        text = "".join(f"{v}\r\n" for v in items(cylinders))
        (target / f"SIMULATOR-TEST-IMAGE-{cylinders}cyl.vk3m").write_bytes(text.encode("ascii"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/system")
