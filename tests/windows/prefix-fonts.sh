#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Wine has neither Verdana nor a usable MS Sans Serif (its own is a bitmap
# font whose blank is 1-2 pixels wide). The test prefix gets each designed
# family's first free stand-in from res/font-substitutes.txt, the list the
# Linux build uses, under the name the windows ask for, so the windows read
# as they do elsewhere. A real Windows has both fonts.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fonts=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
installed="" substitutes="" replacements=""
while IFS=: read -r designed stand_ins; do
  first=$(echo "${stand_ins%%,*}" | sed 's/^ *//; s/ *$//')
  for style in Regular Bold; do
    IFS='|' read -r file fullname < <(fc-match -f '%{file}|%{fullname}\n' "$first:style=$style")
    case "$fullname" in "$first"*) ;; *) echo "prefix-fonts: $first $style is not installed" >&2; exit 1 ;; esac
    cp "$file" "$fonts/"
    installed+="\"$fullname (TrueType)\"=\"$(basename "$file")\""$'\n'
  done
  substitutes+="\"$designed\"=\"$first\""$'\n'"\"$designed,204\"=\"$first,204\""$'\n'
  replacements+="\"$designed\"=\"$first\""$'\n'
done < <(grep -E '^[^#=]+:' "$here/../../res/font-substitutes.txt")
cat > "$WINEPREFIX/drive_c/fonts.reg" <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]
$installed
[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]
$substitutes
[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
$replacements
REG
"$here/wine-run.sh" regedit /S 'C:\fonts.reg' >/dev/null 2>&1
/usr/lib/wine/wineserver -w
rm "$WINEPREFIX/drive_c/fonts.reg"
