#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""A task bar standing in for a desktop's: a dock window along the bottom of
the screen that reserves HEIGHT pixels (a strut), so the window manager's
work area ends above it. Prints "ready" once the work area says so, then
stays until killed.

    taskbar.py HEIGHT
"""
import sys
import time

from Xlib import X, Xatom, display

height = int(sys.argv[1])
d = display.Display()
screen = d.screen()
width, total = screen.width_in_pixels, screen.height_in_pixels
atom = d.intern_atom

bar = screen.root.create_window(0, total - height, width, height, 0, screen.root_depth,
                                X.InputOutput, X.CopyFromParent,
                                background_pixel=screen.black_pixel)
bar.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                    [atom("_NET_WM_WINDOW_TYPE_DOCK")])


def reserve():
    """Tells the window manager which rows the bar takes (again)."""
    # left, right, top, bottom, then the start and end of each edge's span
    bar.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32,
                        [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1])
    bar.change_property(atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32, [0, 0, 0, height])


reserve()
# Where it stands was asked for by the program, not left to the window manager.
bar.set_wm_normal_hints(flags=1 | 4, x=0, y=total - height, width=width, height=height)
bar.map()
d.flush()

# The window manager says so in the work area; it is polled, as a change
# made before anything here could watch for it would go unseen. Now and
# then openbox, just started, leaves the strut of a window mapped that early
# unread: after a second the strut is written again, after three the bar is
# mapped anew, as a task bar would on a restart.
workarea = atom("_NET_WORKAREA")
seen = None
for step in range(400):
    prop = screen.root.get_full_property(workarea, Xatom.CARDINAL)
    seen = None if prop is None else list(prop.value[:4])
    if seen is not None and len(seen) == 4 and seen[3] == total - height:
        break
    if step % 20 == 19:
        if step % 60 == 59:
            bar.unmap()
            d.sync()
            bar.map()
        reserve()
        d.flush()
    time.sleep(0.05)
else:
    sys.exit(f"the work area is {seen}, not {width} x {total - height}")
print("ready", flush=True)
while True:
    d.next_event()
