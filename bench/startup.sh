#!/usr/bin/env bash
# Start-up to the first shown main window, processor time and peak memory of
# Velmora against two references built in the same run:
#   bare     a bare Qt 6 QMainWindow + QMdiArea + QPlainTextEdit program;
#   japanese the same bare program showing Japanese menus, caption, editor
#            and status-bar label in the same faces as Velmora.
# Every program ends the moment its window is on screen, and all draw the
# same 800 x 600 area. The three run in turn, round after round, so that a
# machine that grows busier or quieter weighs on all of them alike; the
# figures are medians over the rounds. Target: at most 1.1 times the bare
# program. Runs under Xvfb when it is installed, else on the offscreen
# platform. ROUNDS=<n> sets the rounds (40); BUILD=<folder> the build folder.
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

BENCH_DIR="$build/bench" ROUNDS="${ROUNDS:-40}" python3 - <<'PY'
import os, statistics, subprocess, time

folder = os.environ["BENCH_DIR"]
programs = {"bare": "bench_startup_bare", "japanese": "bench_startup_bare_japanese",
            "velmora": "bench_startup_velmora"}

def run(name):
    """Wall time and processor time in ms, peak resident set in KiB."""
    start = time.perf_counter()
    child = subprocess.Popen([os.path.join(folder, programs[name])],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = (time.perf_counter() - start) * 1000
    if status != 0:
        raise SystemExit(f"{name} failed with status {status}")
    return wall, (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss

names = list(programs)
for name in names:  # warm the caches
    run(name)
figures = {name: [] for name in names}
for round_ in range(int(os.environ["ROUNDS"])):
    order = names[round_ % 3:] + names[:round_ % 3]
    for name in order:
        figures[name].append(run(name))

for index, (label, unit) in enumerate((("start-up", "ms"), ("processor time", "ms"),
                                       ("peak memory", "KiB"))):
    m = {n: statistics.median(f[index] for f in figures[n]) for n in names}
    print(f"{label}: bare {m['bare']:.1f} {unit}, japanese {m['japanese']:.1f} {unit}, "
          f"velmora {m['velmora']:.1f} {unit}; velmora/bare {m['velmora'] / m['bare']:.2f}, "
          f"velmora/japanese {m['velmora'] / m['japanese']:.2f}")
PY
