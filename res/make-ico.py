# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""Writes korvena.ico: the 32 x 32 image as a 24-bit bitmap (what the
program's icon is), the larger sizes as PNG. ImageMagick writes every entry
as 32-bit, so the file is put together here.

usage: make-ico.py OUT 32x32.rgb PNG...   (the .rgb file: raw 8-bit RGB rows)
"""
import struct
import sys


def bitmap_entry(rgb, size):
    row = (size * 3 + 3) // 4 * 4
    mask_row = (size + 31) // 32 * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 24, 0,
                         row * size + mask_row * size, 0, 0, 0, 0)
    pixels = bytearray()
    for y in reversed(range(size)):  # bottom-up
        line = rgb[y * size * 3:(y + 1) * size * 3]
        for x in range(size):
            r, g, b = line[x * 3:x * 3 + 3]
            pixels += bytes((b, g, r))
        pixels += bytes(row - size * 3)
    mask = bytes(mask_row * size)  # fully opaque
    return header + bytes(pixels) + mask


def png_size(data):
    return struct.unpack(">II", data[16:24])


def main(out, rgb_path, *pngs):
    rgb = open(rgb_path, "rb").read()
    images = [(32, 24, bitmap_entry(rgb, 32))]
    for path in pngs:
        data = open(path, "rb").read()
        images.append((png_size(data)[0], 32, data))
    offset = 6 + 16 * len(images)
    head = struct.pack("<HHH", 0, 1, len(images))
    body = b""
    for size, bits, data in images:
        head += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, bits, len(data), offset)
        offset += len(data)
        body += data
    open(out, "wb").write(head + body)


if __name__ == "__main__":
    main(*sys.argv[1:])
