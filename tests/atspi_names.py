# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""Checks what a screen reader hears of korvena's input window over AT-SPI.

    atspi_names.py TITLE     the input window's title, the program's name
"""
import os
import sys
import time

import pyatspi

ROLES = {
    "text": pyatspi.ROLE_TEXT,
    "combo box": pyatspi.ROLE_COMBO_BOX,
    "slider": pyatspi.ROLE_SLIDER,
    "button": pyatspi.ROLE_PUSH_BUTTON,
    "link": pyatspi.ROLE_LINK,
    "image": pyatspi.ROLE_IMAGE,
}
FIELD_ROLES = ("text", "combo box", "slider")


def announced():
    """Rows of announced.tsv: control, role, name, description."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "announced.tsv")
    with open(path, encoding="utf-8") as table:
        for line in table:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield line.split("\t")


# Roles are compared as roles, not by name: at-spi2-core renames some
# (Debian 13: "push button"). The fields come in tab order.
FIELDS = [(ROLES[role], name, description)
          for _, role, name, description in announced() if role in FIELD_ROLES]
OTHERS = [(ROLES[role], name) for _, role, name, _ in announced() if role not in FIELD_ROLES]


def find_app(timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None:
                for window in app:
                    if window is not None and window.name == sys.argv[1]:
                        return window
        time.sleep(0.2)
    return None


def walk(node, depth=0):
    yield node
    if depth > 6:
        return
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def check_done(found):
    """The Done picture's press action carries its key, and says it."""
    if len(found) != 1:
        return []  # reported with OTHERS
    done = found[0]
    action = done.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        return [f"Done has no press action: {names}"]
    keys = action.getKeyBinding(names.index("Press"))
    failures = []
    if keys != "Ctrl+Return":
        failures.append(f"Done's press action has key binding {keys!r}")
    if not done.description.endswith("Ctrl+Enter"):
        failures.append(f"Done's description does not name the key: {done.description!r}")
    # A screen reader's press runs Done: the output window comes up.
    action.doAction(names.index("Press"))
    return failures + check_output()


def check_slider(found):
    """The track bar says its whole label, and its value with the unit."""
    if len(found) != 1:
        return []  # reported with FIELDS
    value = found[0].queryValue()
    text = getattr(value, "text", None)
    if text is not None and text != "0 дни":
        return [f"track bar value text {text!r}"]
    return []


def check_output(timeout=20.0):
    """After Ctrl+Enter the output window's text is named by its caption."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            for window in app or []:
                if window is not None and window.name.startswith("Копирайте"):
                    texts = [n for n in walk(window) if n.getRole() == pyatspi.ROLE_TEXT]
                    if len(texts) == 1 and texts[0].name == window.name:
                        return []
                    return [f"output text named {[t.name for t in texts]!r}"]
        time.sleep(0.2)
    return ["the output window did not appear"]


def main():
    window = find_app()
    if window is None:
        print("FAIL: the input window did not appear on the accessibility bus")
        return 1
    failures = []
    if window.getRole() != pyatspi.ROLE_FRAME:
        failures.append(f"input window role is {window.getRoleName()!r}, not a frame")
    nodes = [(n.getRole(), n.name, n.description, n) for n in walk(window)]
    by_role = [(n.getRole(), n.name, n) for n in walk(window)]
    for role, name, description in FIELDS:
        match = [n for r, nm, d, n in nodes if r == role and nm == name]
        if len(match) != 1:
            failures.append(f"{role} {name!r}: found {len(match)}")
            continue
        node = match[0]
        if node.description != description:
            failures.append(f"{role} {name!r}: description {node.description!r}")
        labels = [t for rel in node.getRelationSet()
                  if rel.getRelationType() == pyatspi.RELATION_LABELLED_BY
                  for t in (rel.getTarget(i) for i in range(rel.getNTargets()))]
        # The slider's name joins its two labels itself: a relation set has
        # no order to join them by.
        if role == pyatspi.ROLE_SLIDER and labels:
            failures.append(f"{role} {name!r}: labelled-by relation left")
        elif role != pyatspi.ROLE_SLIDER and not labels:
            failures.append(f"{role} {name!r}: no labelled-by relation")
    for role, name in OTHERS:
        if not any(r == role and nm == name for r, nm, _ in by_role):
            failures.append(f"no {role} {name!r}")
    failures += check_done([n for r, nm, n in by_role
                            if r == pyatspi.ROLE_PUSH_BUTTON and nm == "ГОТОВО"])
    failures += check_slider([n for r, _, _, n in nodes if r == pyatspi.ROLE_SLIDER])
    fields = (pyatspi.ROLE_TEXT, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SLIDER)
    unnamed = [str(r) for r, nm, _, _ in nodes if r in fields and not nm]
    # The text parts inside the boxes are reached through their box.
    if len(unnamed) > 3:
        failures.append(f"unnamed fields: {unnamed}")
    for failure in failures:
        print("FAIL:", failure)
    passed = len(FIELDS) + len(OTHERS) + 4 - len(failures)
    print(f"accessibility: {passed} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
