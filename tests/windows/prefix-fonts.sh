#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Wine has neither Verdana nor a usable MS Sans Serif (its own is a bitmap
# font whose blank is 1-2 pixels wide). The test prefix gets the same free
# stand-ins the Linux build uses, under the names the windows ask for, so the windows
# read as they do elsewhere. A real Windows has both fonts.
set -euo pipefail
fonts=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$fonts/"
cp /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf \
   /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf "$fonts/"
cat > "$WINEPREFIX/drive_c/fonts.reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]
"DejaVu Sans (TrueType)"="DejaVuSans.ttf"
"DejaVu Sans Bold (TrueType)"="DejaVuSans-Bold.ttf"
"Liberation Sans (TrueType)"="LiberationSans-Regular.ttf"
"Liberation Sans Bold (TrueType)"="LiberationSans-Bold.ttf"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"MS Sans Serif"="Liberation Sans"
"MS Sans Serif,204"="Liberation Sans,204"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Verdana"="DejaVu Sans"
"MS Sans Serif"="Liberation Sans"
REG
"$(dirname "$0")/wine-run.sh" regedit /S 'C:\fonts.reg' >/dev/null 2>&1
/usr/lib/wine/wineserver -w
rm "$WINEPREFIX/drive_c/fonts.reg"
