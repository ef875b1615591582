#!/usr/bin/env bash
# The live preview pane, on the 65000-byte page, side by side:
# 1. typing: a key through the X server (XTest) until the caret's line shows
#    the change, in Velmora with the pane shown against Velmora with it
#    hidden (bench_typing_velmora both; target: at most 1.2 times);
# 2. the update: from a key to the pane showing the changed page
#    (bench_preview_velmora delay; target: at most 300 ms), beside the time a
#    bare QWebEngineView takes to load the same page (bench_preview_bare);
# 3. memory: the proportional set size (PSS) of the program and all its
#    engine processes once the page shows, Velmora with the pane against the
#    bare view (target: at most 1.2 times).
# Rounds alternate between the programs. ROUNDS=<n> sets the typing rounds
# (20) and the update rounds; BUILD=<folder> the build folder. Needs
# python3-xlib and xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
if [ -z "${PREVIEW_UNDER_XVFB:-}" ]; then
    export PREVIEW_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1800x800x24" "$0" "$@"
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target bench_typing_velmora bench_preview_velmora \
    bench_preview_bare velmora_preview >/dev/null
export VELMORA_PREVIEW_PLUGIN="$PWD/$build/velmora_preview.so"

BENCH_SCRIPTS="$PWD/bench" BENCH_DIR="$build/bench" ROUNDS="${ROUNDS:-20}" /usr/bin/python3 - <<'PY'
import os, statistics, subprocess, sys, time
sys.path.insert(0, os.environ["BENCH_SCRIPTS"])
from keytiming import focus, press

folder = os.environ["BENCH_DIR"]
rounds = int(os.environ["ROUNDS"])

def start(program, args, extra_env=None):
    env = dict(os.environ, **(extra_env or {}))
    child = subprocess.Popen([os.path.join(folder, program)] + args, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True, env=env)
    return child

# 1. Typing with the pane shown and hidden, one program at a time on the
# screen (both windows would overlap), alternating a round each.
def typing_round(pane, times):
    child = start("bench_typing_velmora", ["large"], {"VELMORA_BENCH_PANE": "1" if pane else "0"})
    words = child.stdout.readline().split()
    if not words or words[0] != "ready":
        raise SystemExit("bench_typing_velmora did not start")
    window, x, y, width, height = map(int, words[1:])
    time.sleep(3 if pane else 1.5)  # the engine starts and shows the page
    focus(window)
    for key in range(10):
        times.append(press((x, y, width, height), key))
    child.terminate()
    child.wait()

typing = {"hidden": [], "shown": []}
for round_ in range(max(2, rounds // 4)):
    for pane in ((False, True) if round_ % 2 == 0 else (True, False)):
        typing_round(pane, typing["shown" if pane else "hidden"])
m = {name: statistics.median(t) for name, t in typing.items()}
print(f"typing, 65000-byte page: pane hidden {m['hidden']:.2f} ms, pane shown {m['shown']:.2f} ms;"
      f" shown/hidden {m['shown'] / m['hidden']:.2f}")

# 2. The update after the last key, and a bare view loading the same page.
def delays(program):
    child = start(program, ["delay"], {"ROUNDS": str(max(5, rounds // 2))})
    figures = [float(line) for line in child.stdout.read().split()[1:]]
    child.wait()
    return figures[1:]  # the first load starts the renderer
update = {"velmora": [], "bare": []}
for round_ in range(2):
    for name, program in (("velmora", "bench_preview_velmora"), ("bare", "bench_preview_bare")):
        update[name] += delays(program)
u = {name: statistics.median(t) for name, t in update.items()}
print(f"update after the last key: velmora {u['velmora']:.0f} ms (pause and load); "
      f"bare view load {u['bare']:.0f} ms; velmora/bare {u['velmora'] / u['bare']:.2f}")

# 3. Memory of the whole process tree once the page shows.
def tree(pid):
    pids = [pid]
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/children") as children:
                for child in children.read().split():
                    pids += tree(int(child))
        except FileNotFoundError:
            pass
    return pids
def pss_kib(pid):
    total = 0
    for p in tree(pid):
        try:
            with open(f"/proc/{p}/smaps_rollup") as rollup:
                for line in rollup:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass
    return total
memory = {"velmora": [], "bare": []}
for round_ in range(3):
    for name, program in (("velmora", "bench_preview_velmora"), ("bare", "bench_preview_bare")):
        child = start(program, ["memory"])
        if child.stdout.readline().strip() != "shown":
            raise SystemExit(f"{program} did not show the page")
        time.sleep(1.5)
        memory[name].append(pss_kib(child.pid) / 1024)
        child.terminate()
        child.wait()
mm = {name: statistics.median(t) for name, t in memory.items()}
print(f"memory (PSS, all processes): velmora with the pane {mm['velmora']:.0f} MiB, "
      f"bare view {mm['bare']:.0f} MiB; velmora/bare {mm['velmora'] / mm['bare']:.2f}")
PY
