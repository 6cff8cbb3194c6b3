#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""The web page's table of control kinds (KINDS in web/generate.py) against
the platform layer: every control class of platform/ that a window
definition can name is in the table, and each of its properties, its base
classes' included, is said to be the page's, the desktop's alone, or one the
page refuses for that kind. A new
control or property then fails here, not on the page.

    web_vocabulary_test.py SOURCE_DIR
"""
import re
import sys
from pathlib import Path

source = Path(sys.argv[1])
sys.path.insert(0, str(source / 'web'))
from generate import KINDS  # noqa: E402

classes = {}  # name: (base, own properties)
for header in sorted((source / 'platform').glob('*.h')):
    text = header.read_text(encoding='utf-8')
    for match in re.finditer(r'\nclass (\w+) : public ([\w:<>]+)[^{]*\{(.*?)\n\};', text, re.S):
        name, base, body = match.groups()
        properties = set(re.findall(r'Q_PROPERTY\(\S+ (\w+)', body))
        classes[name] = (base.replace('plat::', ''), properties)


def properties_of(name):
    base, own = classes[name]
    return own | (properties_of(base) if base in classes else set())


failures = []
for name in classes:
    # Helpers that are no control (a plain QObject) have no place in a window.
    if name.startswith('Clickable') or classes[name][0] == 'QObject':
        continue
    kind = KINDS.get('plat::' + name)
    if kind is None:
        failures.append('plat::%s is not in KINDS' % name)
        continue
    placed = kind['page'] | kind['desktop'] | kind.get('refused', set())
    for p in sorted(properties_of(name) - placed):
        failures.append('plat::%s has the property %s, which KINDS does not place' % (name, p))
print('\n'.join(failures) or 'web vocabulary: %d control classes, all placed' % len(classes))
sys.exit(1 if failures else 0)
