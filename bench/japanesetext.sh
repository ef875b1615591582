#!/usr/bin/env bash
# The reader's character count on the 65000-byte Japanese page, against one
# plain pass over the same text; typing a character with the marks on wide
# spaces drawn, against the marks off (QtTest benchmarks, -csv output).
# Targets: the count at most 5 ms; typing with the marks at most 1.05 times.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target bench_japanesetext >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$build"/bench/bench_japanesetext -csv -minimumtotal 500 2>/dev/null | python3 -c '
import csv, sys
rows = {}
for r in csv.reader(sys.stdin):
    if len(r) >= 4 and r[2] == "WalltimeMilliseconds":
        rows.setdefault(r[0], {})[r[1]] = float(r[3])
pairs = {"count": ("one pass", "reader count"), "typeCharacter": ("marks off", "marks on")}
for command, (reference, measured) in pairs.items():
    v = rows.get(command, {})
    if reference in v and measured in v:
        print(f"{command}: {reference} {v[reference]:.3f} ms, {measured} {v[measured]:.3f} ms "
              f"({v[measured] / v[reference]:.2f})")
'
