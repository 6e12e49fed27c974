#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks Windows programs and DLLs against the checksum their linker stamped into them.

Usage: check-pe-files.py FILE...
Prints the files whose contents no longer match their checksum (changed after they were made:
damaged in a copy, an archive or on disk) and exits with 1 when there is one. A file without a
stamped checksum (0) cannot be checked and passes.
"""
import struct
import sys


def stamped_and_actual(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a Windows program or DLL")
    field = pe + 24 + 64  # CheckSum in the optional header
    stamped = struct.unpack_from("<I", data, field)[0]
    total = 0
    padded = data[:field] + b"\0\0\0\0" + data[field + 4:] + (b"\0" if len(data) % 2 else b"")
    for (word,) in struct.iter_unpack("<H", padded):
        total += word
        total = (total & 0xFFFF) + (total >> 16)
    total = (total & 0xFFFF) + (total >> 16)
    return stamped, (total + len(data)) & 0xFFFFFFFF


def main():
    damaged = []
    for path in sys.argv[1:]:
        with open(path, "rb") as f:
            data = f.read()
        try:
            stamped, actual = stamped_and_actual(data)
        except (ValueError, struct.error) as e:
            damaged.append(f"{path}: {e}")
            continue
        if stamped and stamped != actual:
            damaged.append(f"{path}: checksum {actual:#x}, stamped {stamped:#x}")
    for line in damaged:
        print(line)
    return 1 if damaged else 0


if __name__ == "__main__":
    sys.exit(main())
