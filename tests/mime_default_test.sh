#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Installing Корвена beside the browsers must leave a double-click on a page
# to a browser: with no default chosen, xdg-mime and GLib take the first
# desktop ID of mimeinfo.cache, and ours sorts before chromium's. The page is
# still handed to Корвена when the user picks it in "Open with", which lists
# every application that takes a file. Usage: mime_default_test.sh BUILD ID
set -euo pipefail
build=$1
id=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/prefix" >/dev/null

# A session of its own: nothing from this machine's menus or choices.
mkdir -p "$root/share/applications" "$root/home" "$root/config" "$root/bin"
ln -s /usr/share/mime "$root/share/mime"
cp "$root/prefix/share/applications/$id.desktop" "$root/share/applications/"
# Stand-ins for the programs, so nothing opens a window; korvena notes its arguments.
for p in chromium firefox-esr; do printf '#!/bin/sh\n' >"$root/bin/$p"; done
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/opened"\n' "$root" >"$root/bin/korvena"
chmod +x "$root"/bin/*
export HOME=$root/home XDG_DATA_HOME=$root/home/.local/share XDG_CONFIG_HOME=$root/config \
       XDG_CONFIG_DIRS=$root/config XDG_DATA_DIRS=$root/share PATH=$root/bin:$PATH
unset XDG_MENU_PREFIX
. "$(dirname "$0")/../scripts/x11.sh"

browser() {
  printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s %%U\nMimeType=text/html;x-scheme-handler/http;\n' \
    "$1" "$1" >"$root/share/applications/$1.desktop"
}

passed=0 failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
# Which programs are installed | the type | the desktop the session says it is
cases=(
  "chromium firefox-esr|text/html|"
  "chromium firefox-esr|text/html|GNOME"
  "chromium firefox-esr|text/html|XFCE"
  "firefox-esr|text/html|"
  "|text/html|"
  "chromium firefox-esr|text/plain|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r browsers type desktop <<<"$c"
  rm -f "$root/share/applications/chromium.desktop" "$root/share/applications/firefox-esr.desktop"
  for b in $browsers; do browser "$b"; done
  update-desktop-database "$root/share/applications"
  export XDG_CURRENT_DESKTOP=$desktop
  what="$type with [${browsers:-no browser}] on ${desktop:-no named desktop}"
  ok=1
  by_xdg=$(xdg-mime query default "$type" 2>/dev/null || true)
  by_gio=$(gio mime "$type" 2>/dev/null || true)
  if [ -n "$browsers" ] && [ "$type" = text/html ]; then
    # A page opens in a browser whenever there is one.
    by_gio=$(sed -n 's/^Default application.*: //p' <<<"$by_gio")
    [[ " $browsers " == *" ${by_xdg%.desktop} "* ]] || { fail "$what: xdg-mime opens it with '$by_xdg'"; ok=0; }
    [[ " $browsers " == *" ${by_gio%.desktop} "* ]] || { fail "$what: GLib opens it with '$by_gio'"; ok=0; }
  else
    [ "$by_xdg" != "$id.desktop" ] || { fail "$what: xdg-mime opens it with Корвена"; ok=0; }
    ! grep -q "Default application.*: $id.desktop" <<<"$by_gio" || { fail "$what: GLib opens it with Корвена"; ok=0; }
  fi
  [ $ok -eq 1 ] && passed=$((passed + 1))
done

# "Open with" another application: the entry shows in menus and choosers and
# takes the page's own path.
entry=$root/share/applications/$id.desktop
if grep -Eq '^(NoDisplay|Hidden)=true' "$entry"; then
  fail "the entry is kept out of menus and choosers"
else
  printf '<html></html>' >"$root/page.html"
  gio launch "$entry" "$root/page.html" 2>/dev/null || true
  if wait_for grep -qx "$root/page.html" "$root/opened"; then
    passed=$((passed + 1))
  else
    fail "opened from its entry, Корвена was not given the page"
  fi
fi

echo "mime-default: $passed passed, $failed failed"
[ $failed -eq 0 ]
