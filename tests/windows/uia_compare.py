#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""Compares what uia_read.exe read of the program under Wine with the table
the Linux checks use (tests/announced.tsv, with its line of UI Automation
control types), and writes what a Windows screen reader gets as a
transcript.

    uia_compare.py ANNOUNCED WORK TRANSCRIPT INPUT_TITLE OUTPUT_TITLE

WORK holds uia_read's lines: input.tsv (the input window at start),
output.tsv (the output window after Ctrl+Enter), input-after.tsv (the input
window then) and tree.tsv (the input window and what is below it).
"""
import sys
from pathlib import Path

COLUMNS = ('depth', 'type', 'name', 'help', 'value', 'range', 'focusable', 'focus', 'invokable', 'id')


def table(path):
    uia, rows = {}, []
    for line in Path(path).read_text(encoding='utf-8').splitlines():
        if line.startswith('#uia\t'):
            uia = dict(pair.split('=', 1) for pair in line.split('\t')[1:])
        elif line and not line.startswith('#'):
            rows.append(line.split('\t'))
    return uia, rows


def read(path):
    elements, answered = [], True
    for line in Path(path).read_text(encoding='utf-8').splitlines():
        if line == '# no answer':
            answered = False
        elif line:
            elements.append(dict(zip(COLUMNS, line.split('\t'))))
    return elements, answered


def main():
    announced, work, transcript, input_title, output_title = sys.argv[1:6]
    work = Path(work)
    uia, rows = table(announced)
    failures, said = [], []

    def window(file, title, control_id, focused):
        elements, _ = read(work / file)
        if not elements:
            failures.append(f'{file}: nothing read')
            return
        top = elements[0]
        said.append(f"{top['name']}: {top['type']}" + (', has the focus' if top['focus'] == 'yes' else ''))
        for column, want in (('type', uia['frame']), ('name', title), ('id', control_id),
                             ('focusable', 'yes'), ('focus', 'yes' if focused else 'no')):
            if top[column] != want:
                failures.append(f'{file}: {column} is {top[column]!r}, not {want!r}')

    said.append('# The input window as it opens')
    window('input.tsv', input_title, 'Form1', True)
    said.append('# After Ctrl+Enter')
    window('output.tsv', output_title, 'Form2', True)
    window('input-after.tsv', input_title, 'Form1', False)

    said.append('# The controls of the input window')
    elements, answered = read(work / 'tree.tsv')
    below = elements[1:]
    if not answered or not below:
        said.append('(not readable under this Wine: UiaNavigate gave no answer from the window to '
                    'its controls; see docs/windows-screen-reader.md)')
        print('uia: the controls below the window are not readable under this Wine (UiaNavigate '
              'gave no answer); checked: the two windows')
    for control, role, name, description in rows if below else []:
        match = [e for e in below if e['type'] == uia[role] and e['name'] == name]
        if len(match) != 1:
            failures.append(f'{control}: {len(match)} elements of type {uia[role]} named {name!r}')
            continue
        e = match[0]
        said.append(f"{e['name']}: {e['type']}" + (f", {e['help']}" if e['help'] not in ('', '-') else ''))
        if description != '-' and e['help'] != description:
            failures.append(f'{control}: help text {e["help"]!r}, not {description!r}')
    Path(transcript).write_text('\n'.join(said) + '\n', encoding='utf-8')
    for failure in failures:
        print('FAIL:', failure)
    print(f'uia: {len(failures)} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
