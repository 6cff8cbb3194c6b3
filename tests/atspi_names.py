"""Checks what a screen reader hears of korvena's input window over AT-SPI."""
import sys
import time

import pyatspi

WINDOW_HINT = ("Отбележете през колко дни търсачката да проверява за нова "
               "информация на вашия сайт")
# role, name, description of each field, in tab order.
FIELDS = [
    ("text", "Автор:", "Въведете името на автора на сайта"),
    ("text", "Ключови думи:", "В това поле въведете ключови думи разделени със запетайка"),
    ("text", "Описание:", "В това поле въведете описание за вашия сайт до 250 символа"),
    ("combo box", "Робот:", "Иберете как искате да бъде "),
    ("text", "Copyright:", "Въведете авторски права"),
    ("combo box", "Charset:", WINDOW_HINT),
    ("slider", "През колко дни правите update: 0 дни", WINDOW_HINT),
    ("combo box", "Cache-Control:", WINDOW_HINT),
]
OTHERS = [
    ("push button", "ГОТОВО"),
    ("link", "Повече Информация"),
    ("link", "Автор програма: Тервандо"),
    ("image", "Корвена"),
]


def find_app(timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None:
                for window in app:
                    if window is not None and window.name == "Корвена":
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


def main():
    window = find_app()
    if window is None:
        print("FAIL: the input window did not appear on the accessibility bus")
        return 1
    failures = []
    if window.getRoleName() != "frame":
        failures.append(f"input window role is {window.getRoleName()!r}, not 'frame'")
    nodes = [(n.getRoleName(), n.name, n.description, n) for n in walk(window)]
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
        if not labels:
            failures.append(f"{role} {name!r}: no labelled-by relation")
    for role, name in OTHERS:
        if not any(r == role and nm == name for r, nm, _, _ in nodes):
            failures.append(f"no {role} {name!r}")
    unnamed = [r for r, nm, _, _ in nodes if r in ("text", "combo box", "slider") and not nm]
    # The text parts inside the boxes are reached through their box.
    if len(unnamed) > 3:
        failures.append(f"unnamed fields: {unnamed}")
    for failure in failures:
        print("FAIL:", failure)
    passed = len(FIELDS) + len(OTHERS) + 1 - len(failures)
    print(f"accessibility: {passed} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
