#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# The command line, without a screen: --help and --version answer on stdout
# and exit 0, a wrong command line is refused on stderr with 2, and a page's
# name (after -- too) and Qt's own options go on to the window, which then
# fails as Qt does with no screen. The manual page names every option the help names.
# Usage: command_line_test.sh PROGRAM MANPAGE
set -uo pipefail
exe=$(realpath "$1")
man=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
# case | arguments (one per ;) | exit status: a number, or "window" for Qt's
# failure to find a screen | what stdout holds | what stderr holds
cases=(
  "help|--help|0|^Употреба: korvena|^$"
  "short help|-h|0|^Употреба: korvena|^$"
  "version|--version|0|^korvena \\(Корвена\\) [0-9.]+$|^$"
  "help before a page|--help;page.html|0|^Употреба: korvena|^$"
  "unknown long option|--frob|2|^$|^korvena: непозната опция „--frob“"
  "unknown short option|-x;page.html|2|^$|^korvena: непозната опция „-x“"
  "Qt's own options, as a session manager restores|-session;1234abcd;-style=fusion;--reverse;page.html|window|^$|Qt platform plugin"
  "Qt's own option alone|-session;1234abcd|window|^$|Qt platform plugin"
  "two pages|a.html;b.html|window|^$|Qt platform plugin"
  "a page|page.html|window|^$|Qt platform plugin"
  "a page after --|--;--help|window|^$|Qt platform plugin"
  "no arguments||window|^$|Qt platform plugin"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name args want_rc want_out want_err <<<"$row"
  IFS=';' read -r -a argv <<<"$args"
  # A generous limit: a run that waited for anything would be a fault.
  # (Qt aborts without a screen; the shell's word of it is not the program's.)
  { (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG=C.UTF-8 LC_ALL=C.UTF-8 \
     timeout 30 "$exe" "${argv[@]}" >out 2>err); } 2>/dev/null
  rc=$?
  problems=()
  if [ "$want_rc" = window ]; then
    { [ "$rc" -ne 0 ] && [ "$rc" -ne 2 ] && [ "$rc" -ne 124 ]; } || problems+=("exit $rc, not Qt's failure")
  else
    [ "$rc" -eq "$want_rc" ] || problems+=("exit $rc, not $want_rc")
  fi
  if [ "$want_out" = '^$' ]; then
    [ ! -s "$work/out" ] || problems+=("stdout: $(head -c 200 "$work/out")")
  else
    grep -Eq -- "$want_out" "$work/out" || problems+=("stdout: $(head -c 200 "$work/out")")
  fi
  if [ "$want_err" = '^$' ]; then
    [ ! -s "$work/err" ] || problems+=("stderr: $(head -c 200 "$work/err")")
  else
    grep -Eq -- "$want_err" "$work/err" || problems+=("stderr: $(head -c 200 "$work/err")")
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    passed=$((passed + 1))
  else
    echo "FAIL $name ($args): ${problems[*]}"
    failed=$((failed + 1))
  fi
done

# Every option of the help, in the manual's OPTIONS section.
options=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 30 "$exe" --help 2>/dev/null | grep -oE '^ +(-[a-z], )?-(-[a-z]*)?' | grep -oE -- '-+[a-z]*')
section=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$man" | sed 's/\\-/-/g')
missing=()
for option in $options; do
  grep -qE -- "(^|[ \"])$option(\$|[ \",])" <<<"$section" || missing+=("$option")
done
if [ -n "$options" ] && [ ${#missing[@]} -eq 0 ]; then
  passed=$((passed + 1))
else
  echo "FAIL manual: options of the help not in its OPTIONS section: ${missing[*]:-(the help names none)}"
  failed=$((failed + 1))
fi
echo "command line: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
