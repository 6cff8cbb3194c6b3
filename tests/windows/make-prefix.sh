#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Makes the Wine prefix $WINEPREFIX once (about 20 s): Wine's own set-up
# without a display, then the stand-in fonts. Does nothing when it exists.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ ! -f "$WINEPREFIX/system.reg" ] || exit 0
echo "making the Wine prefix $WINEPREFIX (once, about 20 s)"
(unset DISPLAY; "$here/wine-run.sh" wineboot -i >/dev/null 2>&1; /usr/lib/wine/wineserver -w)
bash "$here/prefix-fonts.sh"
