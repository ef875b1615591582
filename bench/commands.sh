#!/usr/bin/env bash
# Opening, saving and a markup command on the largest page (65000 bytes of
# CP932 Japanese) against the same on a one-line page, with QtTest's
# benchmark macros. Prints the time per command and the ratio large / small.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target bench_commands >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
build/bench/bench_commands -csv -minimumtotal 200 2>/dev/null | python3 -c '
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
