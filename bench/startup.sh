#!/usr/bin/env bash
# Start-up to the first shown main window, and peak memory, of Velmora against
# two references built in the same run and measured side by side:
#   bare     a bare Qt 6 QMainWindow + QMdiArea + QPlainTextEdit program;
#   japanese the same bare program showing Japanese menus, caption, editor
#            and status-bar label in the same faces as Velmora.
# Every program ends the moment its window is on screen, and all draw the
# same 800 x 600 area. Target: at most 1.1 times the bare program.
# Runs under Xvfb when it is installed, else on the offscreen platform.
# Run it with BUILD=<folder> to use another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 \
    --target bench_startup_velmora bench_startup_bare bench_startup_bare_japanese >/dev/null
echo "platform: ${QT_QPA_PLATFORM:-xcb} ${DISPLAY:-}"

bare=$build/bench/bench_startup_bare
japanese=$build/bench/bench_startup_bare_japanese
velmora=$build/bench/bench_startup_velmora
runs=${RUNS:-30}

hyperfine -N --warmup 5 --runs "$runs" --export-json /tmp/velmora-startup.json \
    -n bare "$bare" -n japanese "$japanese" -n velmora "$velmora" >/dev/null

peak() { # median peak resident set in KiB over seven runs
    for _ in 1 2 3 4 5 6 7; do /usr/bin/time -f %M "$1" 2>&1 >/dev/null | tail -1; done |
        sort -n | sed -n 4p
}
export PEAK_BARE=$(peak "$bare") PEAK_JAPANESE=$(peak "$japanese") PEAK_VELMORA=$(peak "$velmora")

python3 - <<'PY'
import json, os
r = {x["command"]: x for x in json.load(open("/tmp/velmora-startup.json"))["results"]}
ms = {k: r[k]["median"] * 1000 for k in ("bare", "japanese", "velmora")}
cpu = {k: (r[k]["user"] + r[k]["system"]) * 1000 for k in ms}
kib = {k: int(os.environ["PEAK_" + k.upper()]) for k in ms}
for label, v, unit in (("start-up median", ms, "ms"), ("processor time", cpu, "ms"),
                       ("peak memory", kib, "KiB")):
    print(f"{label}: bare {v['bare']:.1f} {unit}, japanese {v['japanese']:.1f} {unit}, "
          f"velmora {v['velmora']:.1f} {unit}; velmora/bare {v['velmora']/v['bare']:.2f}, "
          f"velmora/japanese {v['velmora']/v['japanese']:.2f}")
PY
