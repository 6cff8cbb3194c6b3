#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""Compares what uia_read.exe read of the program under Wine with the table
the Linux checks use (tests/announced.tsv, with its line of UI Automation
control types), and writes what a Windows screen reader gets as a
transcript.

    uia_compare.py ANNOUNCED WORK TRANSCRIPT INPUT_TITLE OUTPUT_TITLE
                   [--wine VERSION] [--typed CONTROL=TEXT] [--lines TEXT]

WORK holds uia_read's lines: input.tsv (the input window at start),
output.tsv (the output window after Ctrl+Enter), input-after.tsv (the input
window then), output-tree.tsv (the output window and what is below it) and
tree.tsv (the input window and what is below it). VERSION is what the Wine
loader says of itself; TEXT was typed into CONTROL before Ctrl+Enter, and
the output window shows the lines given by --lines.
"""
import argparse
import re
import sys
from pathlib import Path

COLUMNS = ('depth', 'type', 'name', 'help', 'value', 'range', 'focusable', 'focus', 'invokable', 'id')

# What a Wine cannot answer, by its major version, with the evidence in
# docs/windows-screen-reader.md. A property read as "!" (UI Automation would
# not say) fails unless this Wine is known not to answer it.
UNANSWERED = {
    # UiaNavigate from a window to its controls never returns; values and
    # the invoke pattern have no type information.
    '8': {'below', 'value', 'range', 'invokable'},
    # UiaGetPropertyValue: "No type info for prop_id" 30045, 30047, 30031.
    '10': {'value', 'range', 'invokable'},
}
PROPERTY_NAMES = {'value': 'value (30045)', 'range': 'range value (30047)',
                  'invokable': 'invoke pattern available (30031)'}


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
    parser = argparse.ArgumentParser()
    for name in ('announced', 'work', 'transcript', 'input_title', 'output_title'):
        parser.add_argument(name)
    parser.add_argument('--wine', default='')
    parser.add_argument('--typed', default='=')
    parser.add_argument('--lines')
    args = parser.parse_args()
    work = Path(args.work)
    uia, rows = table(args.announced)
    typed_control, typed_text = args.typed.split('=', 1)
    major = re.match(r'wine-(\d+)', args.wine)
    unanswerable = UNANSWERED.get(major.group(1), set()) if major else set()
    failures, said, unanswered = [], [], set()

    def holds(where, element, column, want):
        """Whether the element's column reads as wanted; a property this
        Wine cannot answer is noted, not failed."""
        got = element[column]
        if got == '!' and column in unanswerable:
            unanswered.add(column)
            return True
        if got != want:
            failures.append(f'{where}: {column} is {got!r}, not {want!r}')
            return False
        return True

    def window(file, title, control_id, focused):
        elements, _ = read(work / file)
        if not elements:
            failures.append(f'{file}: nothing read')
            return
        top = elements[0]
        said.append(f"{top['name']}: {top['type']}" + (', has the focus' if top['focus'] == 'yes' else ''))
        for column, want in (('type', uia['frame']), ('name', title), ('id', control_id),
                             ('focusable', 'yes'), ('focus', 'yes' if focused else 'no')):
            holds(file, top, column, want)

    def below(file, what):
        elements, answered = read(work / file)
        if answered and elements[1:]:
            return elements[1:]
        if 'below' in unanswerable:
            said.append(f'(not readable under this Wine: UiaNavigate gave no answer from the window to '
                        f'its controls; see docs/windows-screen-reader.md)')
            print(f'uia: {what} are not readable under this Wine (UiaNavigate gave no answer)')
        else:
            failures.append(f'{file}: nothing read below the window' +
                            ('' if answered else ' (no answer)'))
        return []

    said.append('# The input window as it opens')
    window('input.tsv', args.input_title, 'Form1', True)
    said.append('# After Ctrl+Enter')
    window('output.tsv', args.output_title, 'Form2', True)
    window('input-after.tsv', args.input_title, 'Form1', False)

    said.append('# The output window and its lines')
    memo = [e for e in below('output-tree.tsv', "the output window's lines") if e['id'] == 'Form2.Memo1']
    if memo:
        e = memo[0]
        holds('Form2.Memo1', e, 'type', uia['text'])
        holds('Form2.Memo1', e, 'focus', 'yes')
        if args.lines is not None:
            value = e['value'].replace('\\r\\n', '\\n')
            holds('Form2.Memo1', dict(e, value=value), 'value', args.lines.replace('\n', '\\n'))
        said.append(f"{e['name']}: {e['type']}, has the focus" +
                    (f", {e['value']}" if e['value'] != '!' else ''))
    elif read(work / 'output-tree.tsv')[0][1:]:
        failures.append('Form2.Memo1: not read below the output window')

    said.append('# The controls of the input window')
    elements = below('tree.tsv', 'the controls below the window')
    for control, role, name, description in rows if elements else []:
        match = [e for e in elements if e['type'] == uia[role] and e['name'] == name]
        if len(match) != 1:
            failures.append(f'{control}: {len(match)} elements of type {uia[role]} named {name!r}')
            continue
        e = match[0]
        heard = [e['type']] + ([e['help']] if e['help'] not in ('', '-') else [])
        if description != '-':
            holds(control, e, 'help', description)
        if role == 'text':
            holds(control, e, 'value', typed_text if control == typed_control else '')
            heard += [f"value {e['value']!r}"] if e['value'] != '!' else []
        elif role == 'slider':
            holds(control, e, 'range', re.search(r'(\d+)\D*$', name).group(1))
            heard += [f"days {e['range']}"] if e['range'] != '!' else []
        elif role in ('button', 'link'):
            holds(control, e, 'invokable', 'yes')
            heard += ['invokable'] if e['invokable'] == 'yes' else []
        said.append(f"{e['name']}: " + ', '.join(heard))
    if unanswered:
        said.append('# Not answered by this Wine: ' +
                    ', '.join(PROPERTY_NAMES[c] for c in sorted(unanswered)))
    Path(args.transcript).write_text('\n'.join(said) + '\n', encoding='utf-8')
    for failure in failures:
        print('FAIL:', failure)
    print(f'uia: {len(failures)} failed' +
          (f"; not answered by this Wine: {', '.join(sorted(unanswered))}" if unanswered else ''))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
