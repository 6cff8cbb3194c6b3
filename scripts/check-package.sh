#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Checks the Debian package that `make package` built in $1 with lintian.
# Any error or warning fails the check.
set -euo pipefail
build=${1:-build/release}
deb=$(ls "$build"/korvena_*.deb)
report=$(lintian --fail-on error,warning "$deb" 2>&1 | grep -v 'running with root privileges' || true)
if lintian --fail-on error,warning "$deb" >/dev/null 2>&1; then
  [ -z "$report" ] || printf '%s\n' "$report"
  echo "lintian: $(basename "$deb") has no errors or warnings"
else
  printf '%s\n' "$report"
  echo "lintian: $(basename "$deb") has errors or warnings (above)" >&2
  exit 1
fi
