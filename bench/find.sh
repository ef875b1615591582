#!/usr/bin/env bash
# Find next, an upward search by expression and replace-all on the largest
# page (65000 bytes of CP932 Japanese, a match on every line) against the same
# on a one-line page (QtTest benchmarks, -csv output). Each must stay far
# under what a user notices (50 ms); replacing all is one pass over the text.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target bench_find >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$build"/bench/bench_find -csv -minimumtotal 200 2>/dev/null | python3 -c '
import csv, sys
rows = {}
for r in csv.reader(sys.stdin):
    if len(r) >= 4 and r[2] == "WalltimeMilliseconds":
        rows.setdefault(r[0], {})[r[1]] = float(r[3])
for command, v in rows.items():
    s, l = v.get("one-line"), v.get("65000")
    if s and l:
        print(f"{command}: one-line {s:.3f} ms, 65000 bytes {l:.3f} ms, ratio {l/s:.1f}")
'
