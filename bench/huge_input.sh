#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Done -> output window painted for huge descriptions, one process a case.
# Usage: bench/huge_input.sh BUILD_DIR
set -euo pipefail
exe=$1/bench/huge_input
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
printf '%-8s %-6s %10s %10s %10s %8s %6s\n' size shape done_ms type_ms peak_MiB x_input whole
for size in 1024 10240 1048576 10485760 52428800; do
  for shape in line lines; do
    out=$("$exe" "$size" "$shape" 2>/dev/null) || { echo "case $size $shape failed: $out"; exit 1; }
    eval "$(printf '%s\n' "$out" | tr ' ' '\n' | grep =)"
    case $size in
      1024) label=1KiB ;; 10240) label=10KiB ;; 1048576) label=1MiB ;;
      10485760) label=10MiB ;; 52428800) label=50MiB ;;
    esac
    ratio=$(awk -v p="$peak_mib" -v s="$size" 'BEGIN { printf "%.1f", p * 1048576 / s }')
    printf '%-8s %-6s %10s %10s %10s %8s %6s\n' "$label" "$shape" "$done_ms" "$type_ms" "$peak_mib" "$ratio" "$whole"
  done
done
