#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Copies the work tree as git sees it (committed or not, without what
# .gitignore leaves out, without files deleted since) into DEST.
#
#   copy-work-tree.sh ROOT DEST
set -euo pipefail
root=$1
dest=$2
mkdir -p "$dest"
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
   while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
   tar --null -T - -cf -) | tar -x -C "$dest"
