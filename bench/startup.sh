#!/usr/bin/env bash
# Start-up time to the first shown main window, and peak memory, of Velmora
# against a bare Qt 6 QMainWindow + QMdiArea + QPlainTextEdit program built in
# the same run. Prints both figures and their ratios (target: at most 1.3).
# Runs under Xvfb when it is installed, else on the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target bench_startup_velmora bench_startup_bare >/dev/null

velmora=build/bench/bench_startup_velmora
bare=build/bench/bench_startup_bare
runs=${RUNS:-20}

if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
echo "platform: ${QT_QPA_PLATFORM:-xcb} ${DISPLAY:-}"

hyperfine --warmup 3 --runs "$runs" --export-json /tmp/velmora-startup.json \
    -n bare "$bare" -n velmora "$velmora" >/dev/null
python3 - <<'PY'
import json
r = {x["command"]: x for x in json.load(open("/tmp/velmora-startup.json"))["results"]}
b, v = r["bare"]["median"], r["velmora"]["median"]
print(f"start-up median: bare {b*1000:.1f} ms, velmora {v*1000:.1f} ms, ratio {v/b:.2f}")
PY

peak() { # median peak resident set in KiB over five runs
    for _ in 1 2 3 4 5; do /usr/bin/time -f %M "$1" 2>&1 >/dev/null | tail -1; done | sort -n | sed -n 3p
}
b=$(peak "$bare"); v=$(peak "$velmora")
python3 -c "print(f'peak memory: bare {$b} KiB, velmora {$v} KiB, ratio {$v/$b:.2f}')"
