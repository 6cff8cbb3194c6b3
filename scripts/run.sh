#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Starts the program built in $1 from the project root, where help/ is found.
set -euo pipefail
build=${1:-build/release}
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$root/$build/app/korvena"
if [ ! -x "$exe" ]; then
  echo "korvena is not built yet: $exe" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "korvena: no screen to open the window on (DISPLAY is not set). On a machine without one, \`xvfb-run -a make run\` checks that it starts" >&2
  exit 1
fi
cd "$root"
exec "$exe"
