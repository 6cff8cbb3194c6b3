# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Shell helpers for a fresh Debian tree that a script runs things in as a
# chroot; source it, as root. The downloaded .deb files are kept in
# ~/.cache/korvena-apt-RELEASE between runs, so a second tree costs the
# installs, not the downloads.

# Makes $tree, a new folder in /var/tmp, a Debian RELEASE ($1) of mmdebstrap
# variant $2 with the packages $3 (comma-separated) added, and mounts the
# kernel's file systems in it. The tree goes, with its mounts, however the
# script ends.
make_tree() {
  local release=$1 variant=$2 packages=$3
  tree_cache="${XDG_CACHE_HOME:-$HOME/.cache}/korvena-apt-$release"
  tree=$(mktemp -d "/var/tmp/korvena-$release.XXXXXX")
  tree_mounts=()
  trap remove_tree EXIT
  mkdir -p "$tree_cache"
  command -v mmdebstrap >/dev/null || {
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null
  }
  # Two trees of one release made at once (CI's lanes) share the cache:
  # the second waits, so that neither reads a .deb the other is writing.
  # Only the .deb files go in and out: apt's partial folder belongs to the
  # _apt user of the tree it came from, whose number another tree's _apt
  # need not have (its apt then could not download).
  flock "$tree_cache/.lock" mmdebstrap --quiet --variant="$variant" --include="$packages" \
    --setup-hook='mkdir -p "$1/var/cache/apt/archives"' \
    --setup-hook="sync-in $tree_cache /var/cache/apt/archives" \
    --setup-hook='rm -rf "$1/var/cache/apt/archives/partial" "$1/var/cache/apt/archives/lock" "$1/var/cache/apt/archives/.lock"' \
    --customize-hook='rm -rf "$1/var/cache/apt/archives/partial" "$1/var/cache/apt/archives/lock"' \
    --customize-hook="sync-out /var/cache/apt/archives $tree_cache" \
    "$release" "$tree" http://deb.debian.org/debian
  mount -t proc proc "$tree/proc" && tree_mounts+=("$tree/proc")
  tree_bind /sys /sys
  tree_bind /dev /dev
  tree_bind /dev/pts /dev/pts
  mount -t tmpfs tmpfs "$tree/dev/shm" && tree_mounts+=("$tree/dev/shm")
}

# Binds folder $1 of this machine at $2 in the tree.
tree_bind() {
  mkdir -p "$tree$2"
  mount --bind "$1" "$tree$2"
  tree_mounts+=("$tree$2")
}

# What apt downloads in the tree from now on goes into the cache too, when
# the tree is removed (the tree's own folder, not the cache bound into it:
# another tree may be using the cache meanwhile).
tree_keep_downloads() {
  echo 'Binary::apt::APT::Keep-Downloaded-Packages "true";' > "$tree/etc/apt/apt.conf.d/10keep"
  tree_keep=1
}

remove_tree() {
  local i
  if [ "${tree_keep:-0}" = 1 ] && compgen -G "$tree/var/cache/apt/archives/*.deb" >/dev/null; then
    flock "$tree_cache/.lock" cp -n "$tree"/var/cache/apt/archives/*.deb "$tree_cache/" || true
  fi
  for ((i = ${#tree_mounts[@]} - 1; i >= 0; i--)); do umount -l "${tree_mounts[i]}" 2>/dev/null || true; done
  rm -rf --one-file-system "$tree"
}
