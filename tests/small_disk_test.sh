#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Ctrl+S onto a full disk, and onto one with no file entries left: each on a
# small tmpfs of its own, mounted in a mount namespace of the test's own
# (no root needed where user namespaces are allowed).
#
#   small_disk_test.sh FORMS_TEST
set -euo pipefail
forms_test=$(realpath "$1")
if [[ ${KORVENA_SMALL_DISK_OPTIONS:-} == "" ]]; then
  if ! unshare -rm true 2>/dev/null; then
    echo "SKIP: no mount namespace here (unshare -rm fails), so no small disk to fill"
    exit 77
  fi
  for row in "disk full:size=256k" "no file entries left:size=4m,nr_inodes=12"; do
    KORVENA_SMALL_DISK_OPTIONS=${row#*:} unshare -rm bash "$0" "$forms_test" "${row%%:*}"
  done
  exit 0
fi
disk=$(mktemp -d)
trap 'umount "$disk" 2>/dev/null; rmdir "$disk"' EXIT
mount -t tmpfs -o "$KORVENA_SMALL_DISK_OPTIONS" korvena-small-disk "$disk"
KORVENA_SMALL_DISK=$disk "$forms_test" "pageThatCannotBeWrittenStaysAsItWas:$2"
