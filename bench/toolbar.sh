#!/usr/bin/env bash
# What the picture toolbar costs at start-up: drawing every button picture,
# and a bare main window made and shown with the toolbar against the same
# window without it (QtTest benchmarks, -csv output). Target: at most 1.1.
# With --callgrind (valgrind installed) it counts instructions instead of
# timing, which a busy machine does not disturb.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target bench_toolbar >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
if [ "${1:-}" = --callgrind ]; then
    options=(-callgrind)
else
    options=(-median 9 -minimumtotal 300)
fi
"$build"/bench/bench_toolbar -csv "${options[@]}" 2>/dev/null | python3 -c '
import csv, sys
rows, unit = {}, ""
for r in csv.reader(sys.stdin):
    if len(r) >= 4 and r[2] in ("WalltimeMilliseconds", "InstructionReads"):
        rows[(r[0], r[1])] = float(r[3])
        unit = "ms" if r[2] == "WalltimeMilliseconds" else "instructions"
p = rows.get(("pictures", ""))
if p is not None:
    print(f"all button pictures: {p:.3f} {unit}")
b, t = rows.get(("window", "bare")), rows.get(("window", "toolbar"))
if b and t:
    print(f"window made and shown, without the application start-up: bare {b:.3f} {unit}, "
          f"with toolbar {t:.3f} {unit} (ratio {t/b:.2f}); the toolbar adds {t-b:.3f} {unit}")
'
