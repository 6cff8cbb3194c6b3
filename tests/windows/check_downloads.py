#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""The Windows downloads may be passed on: the zip carries the notices of
everything korvena.exe links, and the source archive is beside it.

  check_downloads.py BUILD_DIR VERSION
"""
import hashlib
import os
import re
import sys
import zipfile
from pathlib import Path

NOTICES = ["README.txt", "GPL-3.0.txt", "LGPL-3.0.txt", "Qt.txt", "libjpeg-turbo.txt", "Gumbo.txt"]


def main():
    build, version = Path(sys.argv[1]), sys.argv[2]
    dist = build / "dist"
    failures = []
    for name in (f"korvena-{version}-setup.exe", f"korvena-{version}-win64.zip",
                 f"korvena-{version}-source.zip"):
        if not (dist / name).is_file():
            failures.append(f"no {name}")
    if failures:
        print("\n".join("FAIL: " + f for f in failures))
        return 1

    # SHA256SUMS names every download and the bare exe, each with its hash.
    sums = dist / "SHA256SUMS"
    listed_sums = dict(reversed(line.split("  ", 1)) for line in
                       sums.read_text().splitlines()) if sums.is_file() else {}
    for name in (f"korvena-{version}-setup.exe", f"korvena-{version}-win64.zip",
                 f"korvena-{version}-source.zip", f"korvena-{version}-win64/korvena.exe"):
        digest = hashlib.sha256((dist / name).read_bytes()).hexdigest()
        if listed_sums.get(name) != digest:
            failures.append(f"SHA256SUMS does not give {name}'s hash")

    top = f"korvena-{version}-win64/LICENSES/"
    with zipfile.ZipFile(dist / f"korvena-{version}-win64.zip") as z:
        files = {n[len(top):]: n for n in z.namelist() if n.startswith(top)}
        failures += [f"zip lacks LICENSES/{n}" for n in NOTICES if n not in files]
        readme = z.read(files["README.txt"]).decode() if "README.txt" in files else ""
    # Each library's line names a notice file that is there.
    listed = dict(re.findall(r"^(\S+\.a)  ->  (\S+)$", readme, re.M))
    failures += [f"{lib}: its notice {notice} is not in the zip"
                 for lib, notice in listed.items() if notice not in files]
    # Read the link's list afresh: every library linked has its line.
    linked = {os.path.basename(a) for a in re.findall(
        r"(\S+\.a)\(\S+?\)", (build / "korvena.linked.txt").read_text(errors="replace"))}
    failures += [f"{lib} is linked into korvena.exe but has no notice" for lib in sorted(linked - set(listed))]
    pieces = readme.partition("Pieces of Qt inside it")[2].split("\n")[2:]
    if "libQt6Core.a" not in listed or not any(p.strip() for p in pieces):
        failures.append("the notices do not list Qt and its pieces")

    with zipfile.ZipFile(dist / f"korvena-{version}-source.zip") as z:
        names = z.namelist()
    base = f"korvena-{version}-source/"
    for pattern in (r"korvena/CMakeLists\.txt", r"korvena/COPYING", r"BUILDING\.txt",
                    r"debian-sources/qt6-base_[^/]+\.dsc", r"debian-sources/qt6-base_[^/]+\.orig\.tar\.\w+",
                    r"debian-sources/qt6-base_[^/]+\.debian\.tar\.\w+",
                    r"debian-sources/libjpeg-turbo_[^/]+\.dsc",
                    r"debian-sources/libjpeg-turbo_[^/]+\.orig\.tar\.\w+",
                    r"debian-sources/gumbo-parser_[^/]+\.orig\.tar\.\w+"):
        if not any(re.fullmatch(re.escape(base) + pattern, n) for n in names):
            failures.append(f"source archive lacks {pattern}")

    for failure in failures:
        print("FAIL:", failure)
    print(f"downloads: {'passed' if not failures else 'failed'} "
          f"({len(listed)} libraries with their notices)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
