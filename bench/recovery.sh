#!/usr/bin/env bash
# Writing the recovery copy of a 65000-byte Japanese page (the keeper's whole
# write, and the copy's bytes alone) against the same for a one-line page
# and against a bare QFile write of the same bytes (QtTest benchmarks, -csv
# output). The write must stay well under a frame
# (16 ms): it runs on the thread that takes the typing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target bench_recovery >/dev/null
"$build"/bench/bench_recovery -csv -minimumtotal 300 2>/dev/null | python3 -c '
import csv, sys
rows = {}
for r in csv.reader(sys.stdin):
    if len(r) >= 4 and r[2] == "WalltimeMilliseconds":
        rows.setdefault(r[0], {})[r[1]] = float(r[3])
reference = rows.get("plainFileWrite", {})
for command, v in rows.items():
    s, l = v.get("one-line"), v.get("65000")
    if s and l:
        print(f"{command}: one-line {s:.3f} ms, 65000 bytes {l:.3f} ms, ratio {l/s:.1f}", end="")
        r = reference.get("65000")
        print(f", {l/r:.1f} times a bare QFile write" if r and command != "plainFileWrite" else "")
'
