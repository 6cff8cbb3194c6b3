#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""Writes the LICENSES folder that travels with korvena.exe.

What goes in is read from the list of archive members that the link of
korvena.exe took (scripts/link-members.sh): every static library it pulled
members from, and for Qt every member, so that a piece that the build
switched off (or that the linker never needed) stays out. Each
piece's notice comes from what the piece itself declares: Qt's
qt_attribution.json files in the qtbase source that was built, the Debian
source packages' debian/copyright, libjpeg-turbo's and Gumbo's own licence files,
Debian's copyright files of the MinGW-w64 runtime, and the notice of the
reader's encoding data (tags/encoding-data-LICENSE.txt).

A library in the list that no rule here accounts for is an error: a new
dependency must bring its notice before the downloads may be made.

  windows-notices.py --linked korvena.linked.txt --qt-source DIR --jpeg-source DIR \
                     --gumbo-source DIR --copying COPYING --out LICENSES
"""
import argparse
import json
import os
import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx")
GCC_COPYRIGHT = Path("/usr/share/doc/gcc-mingw-w64-base/copyright")
MINGW_COPYRIGHT = Path("/usr/share/doc/mingw-w64-x86-64-dev/copyright")


def linked_members(linked_text):
    """(archive, member) pairs that the linker took, from lines such as
    "/path/libQt6Core.a(qstring.cpp.obj)"."""
    pairs = {(m.group(1), m.group(2))
             for m in re.finditer(r"^(\S+\.a)\((\S+?)\)$", linked_text, re.M)}
    # The driver names runtime libraries through paths such as
    # .../gcc/x86_64-w64-mingw32/12-posix/../../../../x86_64-w64-mingw32/lib.
    return {(os.path.normpath(a), m) for a, m in pairs}


def load_attributions(qt_source):
    """Every qt_attribution.json entry of the product (tests and examples
    left out), with the folder its files live in."""
    entries = []
    for path in sorted(qt_source.rglob("qt_attribution.json")):
        rel = path.relative_to(qt_source)
        if rel.parts[0] not in ("src",):
            continue
        # The files hold raw line breaks inside strings.
        data = json.loads(path.read_text(encoding="utf-8"), strict=False)
        for entry in data if isinstance(data, list) else [data]:
            folder = path.parent / entry.get("Path", "")
            entry["_folder"] = folder
            entry["_json"] = path
            entries.append(entry)
    return entries


def index_sources(qt_source):
    """Source files of Qt's product tree by base name."""
    index = {}
    for path in (qt_source / "src").rglob("*"):
        if path.suffix in SOURCE_SUFFIXES and path.is_file():
            index.setdefault(path.name, []).append(path)
    return index


INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def with_includes(files, qt_source):
    """The files and every file they include with quotes, transitively, where
    it can be found beside the including file; Qt compiles some pieces
    (hash functions, easing curves) by including their .c files."""
    seen = set()
    todo = list(files)
    while todo:
        path = todo.pop()
        if path in seen or not path.is_file():
            continue
        seen.add(path)
        try:
            text = path.read_text(encoding="utf-8", errors="replace")
        except OSError:
            continue
        for name in INCLUDE.findall(text):
            candidate = (path.parent / name).resolve()
            if candidate.is_file() and qt_source in candidate.parents:
                todo.append(candidate)
    return seen


def entry_files(entry):
    folder = entry["_folder"]
    if "Files" in entry:
        names = entry["Files"].split()
        return {(folder / n).resolve() for n in names}
    if folder == entry["_json"].parent and "3rdparty" not in folder.parts:
        # An entry about some of a Qt module's own files, naming none: the
        # whole folder stands for it.
        return {p.resolve() for p in folder.iterdir() if p.is_file()}
    return {p.resolve() for p in folder.rglob("*") if p.is_file()}


def licence_text(entry):
    texts = []
    for name in entry.get("LicenseFile", "").split():
        path = entry["_json"].parent / name
        if not path.is_file():
            path = entry["_folder"] / name
        if path.is_file():
            texts.append(path.read_text(encoding="utf-8", errors="replace").strip())
    return "\n\n".join(texts)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--linked", required=True, type=Path)
    ap.add_argument("--qt-source", required=True, type=Path)
    ap.add_argument("--jpeg-source", required=True, type=Path)
    ap.add_argument("--gumbo-source", required=True, type=Path)
    ap.add_argument("--copying", required=True, type=Path)
    ap.add_argument("--identity", required=True, type=Path,
                    help="the build's identity.json: name, publisher, release date")
    ap.add_argument("--out", required=True, type=Path)
    args = ap.parse_args()

    qt_source = args.qt_source.resolve()
    members = linked_members(args.linked.read_text(encoding="utf-8", errors="replace"))
    archives = sorted({a for a, _ in members})

    # Which rule accounts for each library.
    # Qt's static plugins (libqwindows.a ...) lie under the same prefix as
    # its libraries.
    qt_roots = {os.path.dirname(os.path.dirname(a)) for a in archives
                if os.path.basename(a) == "libQt6Core.a"}
    qt_archives, notice_of, unknown = [], {}, []
    for archive in archives:
        name = os.path.basename(archive)
        if name.startswith("libQt6") or any(archive.startswith(r + "/") for r in qt_roots):
            qt_archives.append(archive)
            notice_of[archive] = "Qt.txt"
        elif name == "libjpeg.a":
            notice_of[archive] = "libjpeg-turbo.txt"
        elif name == "libgumbo.a":
            notice_of[archive] = "Gumbo.txt"  # built by our build, from Debian's source
        elif archive.startswith("/usr/lib/gcc/x86_64-w64-mingw32/"):
            notice_of[archive] = "GCC-runtime.txt"
        elif archive.startswith("/usr/x86_64-w64-mingw32/lib/"):
            notice_of[archive] = "MinGW-w64.txt"
        elif not archive.startswith("/"):
            notice_of[archive] = "GPL-3.0.txt"  # our own, named from the build folder
        else:
            unknown.append(archive)
    if unknown:
        for archive in unknown:
            print(f"windows-notices: {archive} is linked into korvena.exe, "
                  "but no notice is known for it", file=sys.stderr)
        return 1

    # The Qt pieces: members of Qt's archives, traced to their sources.
    index = index_sources(qt_source)
    qt_sources = set()
    for archive, member in members:
        if archive not in qt_archives:
            continue
        base = member[:-4] if member.endswith(".obj") else member
        # Generated sources (moc, resources) are not in the tree: Qt's own.
        qt_sources.update(p.resolve() for p in index.get(base, []))
    used = with_includes(qt_sources, qt_source)
    pieces = [e for e in load_attributions(qt_source) if entry_files(e) & used]
    if not any("3rdparty" in e["_folder"].parts for e in pieces):
        print("windows-notices: no third-party piece of Qt found in the link's list; "
              "is it the list of korvena.exe?", file=sys.stderr)
        return 1

    out = args.out
    out.mkdir(parents=True, exist_ok=True)
    (out / "GPL-3.0.txt").write_text(args.copying.read_text(encoding="utf-8"), encoding="utf-8")
    (out / "LGPL-3.0.txt").write_text(
        (qt_source / "LICENSES" / "LGPL-3.0-only.txt").read_text(encoding="utf-8"), encoding="utf-8")

    qt = ["Qt (qtbase), linked statically into korvena.exe under the GNU Lesser General",
          "Public License, version 3 (LGPL-3.0.txt, which builds on GPL-3.0.txt).",
          "The source of this exact Qt, Debian's package with its patches, and how to",
          "relink korvena.exe with a changed Qt are in korvena-*-source.zip.",
          "", "Third-party pieces of Qt contained in korvena.exe, as Qt declares them",
          "(qt_attribution.json):", ""]
    for e in sorted(pieces, key=lambda e: e["Name"].lower()):
        qt += ["=" * 72, e["Name"] + (f" {e['Version']}" if e.get("Version") else ""),
               f"Licence: {e.get('License', '')} ({e.get('LicenseId', '')})",
               e.get("Copyright", "").strip(), ""]
        text = licence_text(e)
        if text:
            qt += [text, ""]
    debian = qt_source / "debian" / "copyright"
    if debian.is_file():
        qt += ["=" * 72, "Debian's copyright file of the qt6-base source package:", "",
               debian.read_text(encoding="utf-8", errors="replace")]
    (out / "Qt.txt").write_text("\n".join(qt), encoding="utf-8")

    jpeg = ["libjpeg-turbo, linked statically into korvena.exe.", ""]
    for name in ("LICENSE.md", "README.ijg", "debian/copyright"):
        path = args.jpeg_source / name
        if not path.is_file():
            print(f"windows-notices: {path} is missing", file=sys.stderr)
            return 1
        jpeg += ["=" * 72, name, "", path.read_text(encoding="utf-8", errors="replace")]
    (out / "libjpeg-turbo.txt").write_text("\n".join(jpeg), encoding="utf-8")

    if "Gumbo.txt" in notice_of.values():
        gumbo = ["Gumbo, the HTML5 parser of the page reader, linked statically into",
                 "korvena.exe under the Apache License 2.0; built from Debian's source.", ""]
        found = [args.gumbo_source / n for n in ("COPYING", "doc/COPYING", "debian/copyright")
                 if (args.gumbo_source / n).is_file()]
        if not any(p.name == "COPYING" for p in found):
            print(f"windows-notices: no COPYING in {args.gumbo_source}", file=sys.stderr)
            return 1
        for path in found:
            gumbo += ["=" * 72, str(path.relative_to(args.gumbo_source)), "",
                      path.read_text(encoding="utf-8", errors="replace")]
        (out / "Gumbo.txt").write_text("\n".join(gumbo), encoding="utf-8")

    for file, source, what in (
            ("GCC-runtime.txt", GCC_COPYRIGHT,
             "The GCC runtime (libstdc++, libgcc), linked statically into korvena.exe."),
            ("MinGW-w64.txt", MINGW_COPYRIGHT,
             "The MinGW-w64 runtime (C runtime start-up, winpthreads, import libraries),\n"
             "linked statically into korvena.exe.")):
        if file in notice_of.values():
            (out / file).write_text(f"{what}\n\nDebian's copyright file:\n\n" +
                                    source.read_text(encoding="utf-8", errors="replace"),
                                    encoding="utf-8")

    identity = json.loads(args.identity.read_text(encoding="utf-8"))
    readme = [f"{identity['name']} is free software: GPL-3.0-or-later, see GPL-3.0.txt.",
              f"© {identity['release_date'][:4]} {identity['publisher']}.", "",
              "korvena.exe contains the libraries below. Each line names the file here",
              "that holds its notice and licence.", ""]
    readme += [f"{os.path.basename(a)}  ->  {notice_of[a]}" for a in archives]
    if any(os.path.basename(a) == "libreader.a" for a in archives):
        # The page reader's tables are the WHATWG's data, by way of encoding_rs.
        data = Path(__file__).resolve().parent.parent / "tags" / "encoding-data-LICENSE.txt"
        (out / "encoding-data.txt").write_text(data.read_text(encoding="utf-8"), encoding="utf-8")
        readme += ["", "libreader.a holds the WHATWG's encoding tables and labels besides our",
                   "own code: encoding-data.txt."]
    readme += ["", "Pieces of Qt inside it (details in Qt.txt):", ""]
    readme += [f"  {e['Name']} ({e.get('LicenseId', '')})"
               for e in sorted(pieces, key=lambda e: e["Name"].lower())]
    (out / "README.txt").write_text("\n".join(readme) + "\n", encoding="utf-8")
    print(f"windows-notices: {len(archives)} libraries, {len(pieces)} pieces of Qt -> {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
