#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""Zips a folder so that the same files always give the same bytes: entries
in name order, every time SOURCE_DATE_EPOCH, permissions reduced to
whether a file is executable, no owner or extra fields. Files that are
compressed already (.xz, .gz, .bz2, .zip) are stored as they are. Without
SOURCE_DATE_EPOCH every time is the zip format's first, 1980-01-01. The
Windows downloads, their source archive and the web page's zip are made
by it.

  repro_zip.py OUT.zip FOLDER     the zip holds FOLDER's name as its top
"""
import os
import sys
import time
import zipfile
from pathlib import Path

STORED = (".xz", ".gz", ".bz2", ".zip")


def write_zip(out, folder, top=None):
    """Zips FOLDER into OUT under the name TOP (FOLDER's own by default)."""
    out, folder = Path(out), Path(folder)
    top = top or folder.name
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", 0))
    # Zip times have no zone and start in 1980; UTC, as every rebuild reads it.
    stamp = max(time.gmtime(epoch)[:6], (1980, 1, 1, 0, 0, 0))
    def name_of(path):
        rel = path.relative_to(folder).as_posix()
        return top if rel == "." else f"{top}/{rel}"

    paths = sorted([folder] + list(folder.rglob("*")), key=name_of)
    out.parent.mkdir(parents=True, exist_ok=True)
    tmp = out.with_name(out.name + ".part")
    with zipfile.ZipFile(tmp, "w") as z:
        for path in paths:
            name = name_of(path)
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
    write_zip(sys.argv[1], sys.argv[2])
