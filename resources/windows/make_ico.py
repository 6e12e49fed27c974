#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Packs PNG pictures of one icon into a Windows .ico file (each size stored as PNG).

Usage: make_ico.py OUT.ico FOLDER SIZE...   (FOLDER/SIZExSIZE/apps/radioprog.png)
"""
import struct
import sys


def main():
    out, folder, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]
    pictures = []
    for size in sizes:
        with open(f"{folder}/{size}x{size}/apps/radioprog.png", "rb") as f:
            pictures.append((size, f.read()))
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries, data = b"", b""
    for size, png in pictures:
        side = 0 if size >= 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    with open(out, "wb") as f:
        f.write(header + entries + data)


if __name__ == "__main__":
    main()
