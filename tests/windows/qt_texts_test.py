#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""res/qt-texts.txt against the link: each row's object is in korvena.exe,
and every context of Qt's Bulgarian translations whose object the link took
has a row (kept or left out), so that a widget the program comes to show
cannot lose its Bulgarian texts unseen.

    qt_texts_test.py ROOT BUILD LCONVERT QTBASE_BG_QM
"""
import re
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "res"))
qt_texts = __import__("qt-texts")


def main(root, build, lconvert, qm):
    rows = qt_texts.table(Path(root, "res/qt-texts.txt"))
    linked = {m.group(1).lower() for line in Path(build, "korvena.linked.txt").read_text().splitlines()
              if (m := re.search(r"\(([^()/]+)\.cpp\.obj\)$", line))}
    with tempfile.TemporaryDirectory() as work:
        names = [c.findtext("name") for c in qt_texts.contexts(lconvert, qm, Path(work, "qt.ts")).getroot()]
    failures = []
    named = {context for _, context, _ in rows}
    for choice, context, obj in rows:
        if choice not in ("keep", "leave"):
            failures.append(f"{context}: '{choice}' is neither keep nor leave")
        if context not in names:
            failures.append(f"{context}: no such context in {qm}")
        if obj not in linked:
            failures.append(f"{context}: its object {obj} is not in korvena.exe; drop the row")
    for context in names:
        if context.lower() in linked and context not in named:
            failures.append(f"{context}: its code is in korvena.exe; keep or leave it in res/qt-texts.txt")
    for f in failures:
        print("FAIL:", f)
    print(f"qt texts: {len(rows)} rows, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
