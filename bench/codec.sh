#!/usr/bin/env bash
# Opening (finding the encoding and decoding) and saving a 65000-byte Japanese
# page in every encoding the editor reads, against the same page in CP932
# (QtTest benchmarks, -csv output). Prints the time per page and the ratio to
# CP932; every figure must stay far under what a user notices (50 ms).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target bench_codec >/dev/null
"$build"/bench/bench_codec -csv -minimumtotal 300 2>/dev/null | python3 -c '
import csv, sys
rows = {}
for r in csv.reader(sys.stdin):
    if len(r) >= 4 and r[2] == "WalltimeMilliseconds":
        rows.setdefault(r[0], {})[r[1]] = float(r[3])
for command, v in rows.items():
    reference = v.get("cp932")
    for page, t in v.items():
        print(f"{command} {page}: {t:.3f} ms, ratio {t/reference:.2f}")
'
