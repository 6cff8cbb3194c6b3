#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""uia_compare.py on made-up readings: a reading as the table says passes;
a wrong or missing help text, value, day count or line, a missing control, a window
without the focus, and a property or a part of the tree left unanswered by
a Wine not known to leave it each fail. (The real readings come from Wine,
which `make windows-test` and `make windows-wine10` run.)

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
TYPED = ('Edit1', 'Web Studio')
LINE = '<META name="Author" content="Web Studio">'


def window(name, control_id, focus):
    return f'0\tWindow\t{name}\t\t!\t!\tyes\t{focus}\t!\t{control_id}\n'


def answered(control, role):
    """Value, range value and invokable as a Wine that answers them reads."""
    value = TYPED[1] if control == TYPED[0] else '' if role == 'text' else '-'
    days = '0' if role == 'slider' else '-'
    return value, days, 'yes' if role in ('button', 'link') else 'no'


def run(tree_rows, focus='yes', wine='', props=answered, below=True, line=LINE):
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        (work / 'input.tsv').write_text(window('In', 'Form1', focus), encoding='utf-8')
        (work / 'output.tsv').write_text(window('Out', 'Form2', 'yes'), encoding='utf-8')
        (work / 'input-after.tsv').write_text(window('In', 'Form1', 'no'), encoding='utf-8')
        memo = f'1\tEdit\tOut\t\t{"!" if props("Memo1", "text")[0] == "!" else line}\t-\tyes\tyes\tno\tForm2.Memo1\n'
        (work / 'output-tree.tsv').write_text(
            window('Out', 'Form2', 'yes') + (memo if below else '# no answer\n'), encoding='utf-8')
        tree = window('In', 'Form1', 'yes') + (''.join(
            '1\t{}\t{}\t{}\t{}\t{}\tyes\tno\t{}\t{}\n'.format(
                uia[role], name, '' if help == '-' else help, *props(control, role)[:2],
                props(control, role)[2], control)
            for control, role, name, help in tree_rows) if below else '# no answer\n')
        (work / 'tree.tsv').write_text(tree, encoding='utf-8')
        return subprocess.run([sys.executable, compare, announced, work, work / 't.txt', 'In', 'Out',
                               '--wine', wine, '--typed', '='.join(TYPED), '--lines', LINE],
                              capture_output=True, text=True).returncode


def unanswered(control, role):
    return '!', '!', '!'


def with_value(control, role, value):
    return (value,) + answered(control, role)[1:] if control == 'Edit3' else answered(control, role)


failures = []
cases = [
    ('a reading as the table says', dict(tree_rows=rows), 0),
    ('a wrong help text', dict(tree_rows=[r[:3] + ['другo'] if r[0] == 'Edit3' else r for r in rows]), 1),
    ('a help text gone altogether', dict(tree_rows=[r[:3] + [''] if r[0] == 'Edit3' else r for r in rows]), 1),
    ('a control missing', dict(tree_rows=[r for r in rows if r[0] != 'ComboBox2']), 1),
    ('the input window without the focus at start', dict(tree_rows=rows, focus='no'), 1),
    ('text in a field nobody typed in', dict(tree_rows=rows, props=lambda c, r: with_value(c, r, 'x')), 1),
    ('the track bar at other days',
     dict(tree_rows=rows, props=lambda c, r: ('-', '5', 'no') if r == 'slider' else answered(c, r)), 1),
    ('Done not invokable',
     dict(tree_rows=rows, props=lambda c, r: ('-', '-', 'no') if r == 'button' else answered(c, r)), 1),
    ('other lines in the output window', dict(tree_rows=rows, line='<META>'), 1),
    ('values unanswered by Wine 10, which cannot', dict(tree_rows=rows, wine='wine-10.0', props=unanswered), 0),
    ('values unanswered by a Wine that should answer',
     dict(tree_rows=rows, wine='wine-11.0', props=unanswered), 1),
    ('nothing below the windows under Wine 8, which cannot',
     dict(tree_rows=rows, wine='wine-8.0 (Debian 8.0~repack-4)', below=False), 0),
    ('nothing below the windows under Wine 10', dict(tree_rows=rows, wine='wine-10.0', below=False), 1),
]
for what, kwargs, want in cases:
    if run(**kwargs) != want:
        failures.append(f'{what}: exit code not {want}')
print('\n'.join(failures) or f'uia_compare: {len(cases)} cases as expected')
sys.exit(1 if failures else 0)
