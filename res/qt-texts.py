#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""Writes Qt's Bulgarian translations with only the contexts that
qt-texts.txt keeps: lconvert turns the .qm into .ts, the other contexts
are left out, and lconvert writes the .qm again.

    qt-texts.py LCONVERT QTBASE_BG_QM LIST OUT_QM
"""
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path


def table(path):
    """(choice, context, object) for each row of qt-texts.txt."""
    return [tuple(line.split()[:3]) for line in Path(path).read_text(encoding="utf-8").splitlines()
            if line.strip() and not line.startswith("#")]


def contexts(lconvert, qm, ts):
    """Writes QM as TS and returns its parsed tree."""
    subprocess.run([lconvert, "-i", qm, "-o", str(ts)], check=True)
    return ET.parse(ts)


def main(lconvert, qm, list_file, out):
    keep = {context for choice, context, _ in table(list_file) if choice == "keep"}
    with tempfile.TemporaryDirectory() as work:
        kept = Path(work, "kept.ts")
        tree = contexts(lconvert, qm, Path(work, "full.ts"))
        root = tree.getroot()
        found = set()
        for context in list(root.findall("context")):
            name = context.findtext("name")
            if name in keep:
                found.add(name)
            else:
                root.remove(context)
        missing = keep - found
        if missing:
            sys.exit(f"qt-texts: {qm} has no context {', '.join(sorted(missing))}")
        tree.write(kept, encoding="utf-8", xml_declaration=True)
        Path(out).parent.mkdir(parents=True, exist_ok=True)
        subprocess.run([lconvert, "-i", str(kept), "-o", out], check=True)


if __name__ == "__main__":
    main(*sys.argv[1:])
