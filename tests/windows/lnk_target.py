# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""Prints the local target path of a Windows shell link (.lnk)."""
import struct
import sys


def target(data):
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & 0x1:  # HasLinkTargetIDList
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if not flags & 0x2:  # HasLinkInfo
        raise SystemExit("link has no LinkInfo")
    info = at
    header_size = struct.unpack_from("<I", data, info + 4)[0]
    if header_size >= 0x24:  # Unicode local base path
        offset = struct.unpack_from("<I", data, info + 0x1C)[0]
        end = info + offset
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[info + offset:end].decode("utf-16-le")
    offset = struct.unpack_from("<I", data, info + 0x10)[0]
    return data[info + offset:data.index(b"\0", info + offset)].decode("mbcs" if sys.platform == "win32" else "latin-1")


if __name__ == "__main__":
    print(target(open(sys.argv[1], "rb").read()))
