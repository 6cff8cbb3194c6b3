#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Prints the time the Windows downloads are dated with (SOURCE_DATE_EPOCH):
# the commit's, so that a rebuild of the same commit gives the same bytes;
# without git history (an unpacked source archive, whose BUILDING.txt gives
# the commit's time), the release date of debian/changelog.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if t=$(git -C "$root" log -1 --format=%ct 2>/dev/null) && [ -n "$t" ]; then
  echo "$t"
else
  dpkg-parsechangelog -l "$root/debian/changelog" -S Timestamp
fi
