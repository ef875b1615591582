#!/usr/bin/env bash
# Colouring, tag marking and line numbers on the largest page (65000 bytes of
# HTML), with its lines and as one single long line, against the same text box
# without them (QtTest benchmarks, -csv output). Targets, against "plain":
# typing a character with colouring at most 1.3 (2 on the single line);
# opening the page with colouring at most 1.5.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target bench_highlight >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$build"/bench/bench_highlight -csv -minimumtotal 300 2>/dev/null | python3 -c '
import csv, sys
rows = {}
for r in csv.reader(sys.stdin):
    if len(r) >= 4 and r[2] == "WalltimeMilliseconds":
        rows.setdefault(r[0], {})[r[1]] = float(r[3])
for command, v in rows.items():
    for page in ("lines", "one line"):
        plain = v.get(page + ", plain")
        if not plain:
            continue
        figures = [f"plain {plain:.3f} ms"]
        for extra in ("highlight", "everything"):
            t = v.get(page + ", " + extra)
            if t:
                figures.append(f"{extra} {t:.3f} ms ({t/plain:.2f})")
        print(f"{command}, {page}: " + ", ".join(figures))
'
