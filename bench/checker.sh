#!/usr/bin/env bash
# The whole page check of a 65000-byte Japanese page against the markup
# parser alone and against decoding the page (QtTest benchmarks, -csv
# output). Prints the time per check and the ratios. Target: the check at
# most 50 ms.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target bench_checker >/dev/null
"$build"/bench/bench_checker -csv -minimumtotal 500 2>/dev/null | python3 -c '
import csv, sys
t = {}
for r in csv.reader(sys.stdin):
    if len(r) >= 4 and r[2] == "WalltimeMilliseconds":
        t[r[0]] = float(r[3])
check, parser, decode = t["check"], t["parserAlone"], t["decode"]
print(f"check: {check:.3f} ms")
print(f"parser alone: {parser:.3f} ms, check / parser {check / parser:.2f}")
print(f"decode: {decode:.3f} ms, check / decode {check / decode:.2f}")
'
