#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""Times programs that take turns, run after run, so that whatever else the
machine does weighs on each alike (one program's whole batch after the
other's would catch a busier minute for one of them). Writes each program's
median, mean, standard deviation and minimum in seconds as JSON.

  alternate.py OUT.json WARMUP RUNS NAME COMMAND [NAME COMMAND]...

COMMAND is split as a shell would split it; WARMUP rounds are not counted."""
import json
import shlex
import statistics
import subprocess
import sys
import time

out, warmup, runs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
programs = list(zip(sys.argv[4::2], (shlex.split(c) for c in sys.argv[5::2])))
times = {name: [] for name, _ in programs}
for i in range(warmup + runs):
    for name, command in programs:
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if i >= warmup:
            times[name].append(time.perf_counter() - start)
results = [{"command": n, "median": statistics.median(t), "mean": statistics.mean(t),
            "stddev": statistics.stdev(t), "min": min(t)} for n, t in times.items()]
with open(out, "w", encoding="utf-8") as f:
    json.dump({"results": results}, f)
