#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# The page reader's figures: Google Benchmark against a plain read of the same
# file (1 MiB and 15 MiB pages, typical and dense), then for one whole read
# each in a process of its own (cold): the time, the peak memory, and what
# the program holds after it and after a second read, for the 15 MiB typical page, a
# 16 MiB page dense with tags, a 17 MiB page made big by one inline picture,
# and a page past the limit, which is refused before it is read.
#   bench/reader.sh BUILD
set -euo pipefail
build=$1
"$build/bench/reader_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
big=$(ls "${TMPDIR:-/tmp}"/korvena-bench-15728640.html)
head=$(head -c 400 "$big" | sed -n '1,/<\/head>/p')
# The densest page of ordinary markup: a short element and its text, over and over.
{ printf '%s' "$head"; python3 -c "import sys; sys.stdout.write('<span class=c>ab</span>' * 700000)"; } > "$work/dense.html"
{ printf '%s<img src="data:image/png;base64,' "$head"; head -c $((17 * 1024 * 1024)) /dev/zero | tr '\0' 'A'; printf '">'; } > "$work/picture.html"
{ head -c 2000 "$big"; head -c $((130 * 1024 * 1024)) /dev/zero | tr '\0' 'x'; } > "$work/huge.html"
for page in "$big" "$work/dense.html" "$work/picture.html" "$work/huge.html"; do
  size=$(stat -c %s "$page")
  out=$(/usr/bin/time -f '%M' "$build/bench/read_page" "$page" 2 2>"$work/rss")
  rss=$(tail -n 1 "$work/rss")
  echo "$(basename "$page") $(numfmt --to=iec "$size"): ${out%%: *}; peak memory $((rss / 1024)) MiB ($(python3 -c "print(f'{$rss * 1024 / $size:.1f}')")x the file)"
done
