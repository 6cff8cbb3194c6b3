#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""uia_compare.py on made-up readings: a tree that reads as the table says
passes, and one wrong help text, a missing control or a window without the
focus each fail. (Wine 8 cannot read below the windows, so this is where
the controls' part of the comparison is tried.)

    uia_compare_test.py SOURCE_DIR
"""
import subprocess
import sys
import tempfile
from pathlib import Path

source = Path(sys.argv[1])
announced = source / 'tests/announced.tsv'
compare = source / 'tests/windows/uia_compare.py'
sys.path.insert(0, str(compare.parent))
from uia_compare import table  # noqa: E402  (the reader the check itself uses)

uia, rows = table(announced)


def window(name, control_id, focus):
    return f'0\tWindow\t{name}\t\t!\t!\tyes\t{focus}\t!\t{control_id}\n'


def run(tree_rows, focus='yes'):
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        (work / 'input.tsv').write_text(window('In', 'Form1', focus), encoding='utf-8')
        (work / 'output.tsv').write_text(window('Out', 'Form2', 'yes'), encoding='utf-8')
        (work / 'input-after.tsv').write_text(window('In', 'Form1', 'no'), encoding='utf-8')
        tree = window('In', 'Form1', 'yes') + ''.join(
            f'1\t{uia[role]}\t{name}\t{"" if help == "-" else help}\t!\t!\tyes\tno\t!\t{control}\n'
            for control, role, name, help in tree_rows)
        (work / 'tree.tsv').write_text(tree, encoding='utf-8')
        return subprocess.run([sys.executable, compare, announced, work, work / 't.txt', 'In', 'Out'],
                              capture_output=True, text=True).returncode


failures = []
cases = [
    ('a tree as the table says', rows, 'yes', 0),
    ('a wrong help text', [r[:3] + ['другo'] if r[0] == 'Edit3' else r for r in rows], 'yes', 1),
    ('a control missing', [r for r in rows if r[0] != 'ComboBox2'], 'yes', 1),
    ('the input window without the focus at start', rows, 'no', 1),
]
for what, tree, focus, want in cases:
    if run(tree, focus) != want:
        failures.append(f'{what}: exit code not {want}')
print('\n'.join(failures) or f'uia_compare: {len(cases)} cases as expected')
sys.exit(1 if failures else 0)
