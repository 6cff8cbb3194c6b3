#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# A write of a large page killed (kill -9) at a random moment, 100 times:
# the page on disk is always the old or the new one, byte for byte.
#
#   killed_write_test.sh PAGE_WRITER
set -euo pipefail
writer=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/site"
page=$work/site/page.html
# Two versions of a page of about 6 MB that differ in one META line.
body=$(head -c 3000000 /dev/urandom | base64 -w 100)
printf '<html><head><meta name="Author" content="Иван">\n</head><body><pre>%s</pre></body></html>\n' "$body" >"$work/old"
printf '<html><head><meta name="Author" content="Мария">\n</head><body><pre>%s</pre></body></html>\n' "$body" >"$work/new"

leftovers=0
for round in $(seq 1 100); do
  cp "$work/old" "$page"
  coproc WRITER { exec "$writer" "$page" "$work/new"; }
  pid=$WRITER_PID
  # Once it writes, a moment of up to a few writes' time.
  read -r -t 60 started <&"${WRITER[0]}" || { echo "FAIL: round $round: the writer never started"; exit 1; }
  sleep "0.$(printf '%03d' $((RANDOM % 400)))"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
  if ! cmp -s "$page" "$work/old" && ! cmp -s "$page" "$work/new"; then
    echo "FAIL: round $round: the page is neither the old one nor the new one ($(stat -c %s "$page") bytes)"
    exit 1
  fi
  # What a kill may leave beside the page: QSaveFile's temporary file.
  for left in "$work/site"/*; do
    [ "$left" = "$page" ] && continue
    leftovers=$((leftovers + 1))
    rm -f "$left"
  done
done
echo "killed write: 100 rounds, the page always whole; $leftovers temporary files left by a kill"
