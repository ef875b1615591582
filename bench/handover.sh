#!/usr/bin/env bash
# A second start that hands a file to the running program, against the bare
# Qt 6 program of startup.sh (start-up to its first shown window), both
# measured in the same run. Target: the hand-over at most 1.5 times the bare
# program. Runs under Xvfb when it is installed, else on the offscreen
# platform. BUILD names the build folder (default: ../build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target velmora bench_startup_bare >/dev/null

if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
echo "platform: ${QT_QPA_PLATFORM:-xcb} ${DISPLAY:-}"

scratch=$(mktemp -d)
trap 'kill "$first" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/run" "$scratch/config" "$scratch/data"
chmod 700 "$scratch/run"
export XDG_RUNTIME_DIR="$scratch/run" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
printf '<HTML>\r\n</HTML>\r\n' >"$scratch/page.html"

"$build/velmora" >/dev/null 2>&1 &
first=$!
for _ in $(seq 100); do
    compgen -G "$scratch/run/velmora-*" >/dev/null && break
    sleep 0.1
done

python3 - "$build/bench/bench_startup_bare" "$build/velmora" "$scratch/page.html" "${RUNS:-20}" <<'PY'
import statistics, subprocess, sys, time
bare, velmora, page, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
def run(command):
    start = time.perf_counter()
    subprocess.run(command, check=True)
    return time.perf_counter() - start
for _ in range(3):  # warm-up
    run([bare]); run([velmora, page])
b, h = [], []
for _ in range(runs):  # interleaved, so both see the same machine load
    b.append(run([bare])); h.append(run([velmora, page]))
b, h = statistics.median(b), statistics.median(h)
print(f"median: bare start-up {b*1000:.1f} ms, hand-over {h*1000:.1f} ms, ratio {h/b:.2f}")
PY
