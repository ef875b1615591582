#!/usr/bin/env bash
# The typing aids on the largest page (65000 bytes of HTML, coloured) against
# the same text box without them (QtTest benchmarks, -csv output). Targets:
# a key to its completion list at most 2 ms of the aids' own work (the
# difference of the two rows, and the rules alone); a letter typed with all
# aids on at most 1.1 times the letter without them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target bench_typingaids >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$build"/bench/bench_typingaids -csv -minimumtotal 300 2>/dev/null | python3 -c '
import csv, sys
rows = {}
for r in csv.reader(sys.stdin):
    if len(r) >= 4 and r[2] == "WalltimeMilliseconds":
        rows.setdefault(r[0], {})[r[1]] = float(r[3])
for command, v in rows.items():
    plain, aids = v.get("plain"), v.get("aids")
    if plain and aids:
        print(f"{command}: plain {plain:.3f} ms, aids {aids:.3f} ms "
              f"(own work {aids - plain:.3f} ms, {aids / plain:.2f})")
    else:
        for row, t in v.items():
            print(f"{command}: {t:.3f} ms")
'
