#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Runs a Windows program under Wine's 64-bit loader in the build's own Wine
# prefix (this machine runs no 32-bit programs). ctest uses it as the
# emulator of the Windows build.
set -euo pipefail
build=$(cd "$(dirname "$0")/../../build/windows" 2>/dev/null && pwd || true)
export WINELOADER=/usr/lib/wine/wine64
export WINEPREFIX=${KORVENA_WINEPREFIX:-$build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
exec "$WINELOADER" "$@"
