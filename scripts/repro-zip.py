#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""Zips a folder so that the same files always give the same bytes: entries
in name order, every time SOURCE_DATE_EPOCH, permissions reduced to
whether a file is executable, no owner or extra fields. Files that are
compressed already (.xz, .gz, .bz2, .zip) are stored as they are.

  repro-zip.py OUT.zip FOLDER     the zip holds FOLDER's name as its top
"""
import os
import sys
import time
import zipfile
from pathlib import Path

STORED = (".xz", ".gz", ".bz2", ".zip")


def main():
    out, folder = Path(sys.argv[1]), Path(sys.argv[2])
    epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    # Zip times have no zone and start in 1980; UTC, as every rebuild reads it.
    stamp = max(time.gmtime(epoch)[:6], (1980, 1, 1, 0, 0, 0))
    paths = sorted([folder] + list(folder.rglob("*")),
                   key=lambda p: p.relative_to(folder.parent).as_posix())
    tmp = out.with_name(out.name + ".part")
    with zipfile.ZipFile(tmp, "w") as z:
        for path in paths:
            name = path.relative_to(folder.parent).as_posix()
            if path.is_symlink():
                sys.exit(f"repro-zip: {path} is a symbolic link; zips carry files only")
            if path.is_dir():
                info = zipfile.ZipInfo(name + "/", stamp)
                info.external_attr = (0o40755 << 16) | 0x10
                info.create_system = 3
                z.writestr(info, b"")
                continue
            info = zipfile.ZipInfo(name, stamp)
            mode = 0o755 if os.access(path, os.X_OK) else 0o644
            info.external_attr = (0o100000 | mode) << 16
            info.create_system = 3
            if name.endswith(STORED):
                info.compress_type = zipfile.ZIP_STORED
                z.writestr(info, path.read_bytes())
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                z.writestr(info, path.read_bytes(), compresslevel=9)
    tmp.replace(out)


if __name__ == "__main__":
    main()
