#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Runs a link whose lld was asked for --verbose, and writes to FILE the
# archive members it took, one ARCHIVE(MEMBER) a line with the archive's
# path as the link named it: the notices of the Windows downloads are made
# from this list. (With link-time optimisation the linker's map names only
# the one optimised object.) What lld says besides the list goes to stderr.
#
#   link-members.sh FILE LINK-COMMAND...
set -uo pipefail
out=$1
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>"$log"
rc=$?
python3 - "$log" "$out" <<'PY' || rc=1
import os, re, sys
log, out = sys.argv[1], sys.argv[2]
paths, taken, rest = {}, set(), []
for line in open(log, encoding="utf-8", errors="replace"):
    read = re.match(r"ld\.lld: Reading (\S+\.a)$", line)
    loaded = re.match(r"ld\.lld: Loaded (\S+?\.a)\((\S+?)\) for ", line)
    if read:
        name = os.path.basename(read.group(1))
        if paths.setdefault(name, read.group(1)) != read.group(1):
            sys.exit(f"link-members: two archives named {name}: {paths[name]}, {read.group(1)}")
    elif loaded:
        taken.add(loaded.groups())
    elif not re.match(r"ld\.lld: (?!warning:|error:)|lld-link ", line):
        rest.append(line)
sys.stderr.write("".join(rest))
lines = sorted(f"{paths.get(os.path.basename(a), a)}({m})" for a, m in taken)
with open(out, "w", encoding="utf-8") as f:
    f.write("".join(l + "\n" for l in lines))
PY
exit $rc
