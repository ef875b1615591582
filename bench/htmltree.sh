#!/usr/bin/env bash
# Building the element tree of the 65000-byte Japanese page against
# converting the same text to UTF-8 and against gumbo's parse alone, run in
# turn round after round (medians), and one set of queries (element at, open
# elements, tag at) at a position. Target: the build at most 5 ms.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
rounds=${ROUNDS:-200}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target bench_htmltree >/dev/null
"$build"/bench/bench_htmltree "$rounds" | python3 -c '
import sys
tree, utf8, gumbo, query = (float(x) for x in sys.stdin.read().split())
print(f"tree build: {tree:.3f} ms")
print(f"UTF-8 conversion: {utf8:.4f} ms, build / conversion {tree / utf8:.1f}")
print(f"gumbo parse alone: {gumbo:.3f} ms, build / parse {tree / gumbo:.2f}")
print(f"queries at one position: {query:.3f} us")
'
