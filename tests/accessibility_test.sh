#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Reads the program's accessibility tree the way a screen reader does: over
# AT-SPI, on a private D-Bus session and accessibility bus, in a real X
# server. Every field must be named and described by its label.
set -euo pipefail
exe=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || [ -x "$tool" ] || { echo "missing $tool"; exit 1; }
done

. "$(dirname "$0")/../scripts/x11.sh"
in_xvfb bash "$0" "$@"

make_scratch
export XDG_RUNTIME_DIR=$work
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
wait_for dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress ||
  { echo "the accessibility bus did not start"; exit 1; }
(cd "$work" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$exe") >"$work/log" 2>&1 &
# Debian's pyatspi is for the system's Python.
if ! /usr/bin/python3 "$here/atspi_names.py" "$(program_name "$exe")"; then
  cat "$work/log"
  exit 1
fi
