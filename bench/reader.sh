#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# The page reader's figures: Google Benchmark against a plain read of the same
# file (1 MiB and 15 MiB pages), then the peak memory of one whole read of
# the 15 MiB page, and the 100 MiB page, which is refused before it is read.
#   bench/reader.sh BUILD
set -euo pipefail
build=$1
"$build/bench/reader_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
big=$(ls "${TMPDIR:-/tmp}"/korvena-bench-15728640.html)
for page in "$big" "$work/huge.html"; do
  if [ "$page" = "$work/huge.html" ]; then
    { head -c 2000 "$big"; head -c $((100 * 1024 * 1024)) /dev/zero | tr '\0' 'x'; } > "$page"
  fi
  size=$(stat -c %s "$page")
  out=$(/usr/bin/time -f '%M' "$build/bench/read_page" "$page" 2>"$work/rss")
  rss=$(tail -n 1 "$work/rss")
  echo "$(numfmt --to=iec "$size") page: ${out%%:*}; peak memory $((rss / 1024)) MiB ($(python3 -c "print(f'{$rss * 1024 / $size:.1f}')")x the file)"
done
