#!/usr/bin/env bash
# Typing, end to end: a key sent through the X server (XTest) until the
# caret's line shows the change on screen (XGetImage polled), in Velmora's
# first document window (colours, line numbers with the caret's line in bold,
# tag marks, status labels) against a bare QPlainTextEdit with the same
# Japanese faces, menus and status label (typing_bare_japanese.cpp). Both
# programs run side by side on one Xvfb screen; the keys go to one and then
# the other, round after round, so that a machine that grows busier or
# quieter weighs on both alike. Each key is "a" or a backspace in turn at the
# start of the tenth line, so the line keeps its length. The figures are
# medians; on the 65000-byte page and on a 20-line page. Target: at most 1.15
# times the bare program. The processor time each program spent a key
# (including the 30 ms it is given to settle) is printed too: on a busy machine
# it is the steadier figure. So is the third figure, the time from the key
# reaching the program to the end of its first repaint after it, which the
# programs measure themselves (TYPING_TIMES=1). ROUNDS=<n> sets the rounds (30, ten keys to each
# program a round); BUILD=<folder> the build folder. Needs python3-xlib and
# xvfb.
#
# `bench/typing.sh checkpane` compares Velmora with the page checker's list
# shown (and its marks in the text) against Velmora with it hidden instead;
# target: at most 1.1 times.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
if [ -z "${TYPING_UNDER_XVFB:-}" ]; then
    export TYPING_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1800x800x24" "$0" "$@"
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target bench_typing_velmora bench_typing_bare_japanese >/dev/null

BENCH_SCRIPTS="$PWD/bench" BENCH_DIR="$build/bench" ROUNDS="${ROUNDS:-30}" VARIANT="${1:-}" /usr/bin/python3 - <<'PY'
import os, statistics, subprocess, sys, time
sys.path.insert(0, os.environ["BENCH_SCRIPTS"])
from keytiming import focus, press

folder = os.environ["BENCH_DIR"]
rounds = int(os.environ["ROUNDS"])
keys_a_round = 10

# The reference first, then the program measured against it.
variant = os.environ["VARIANT"]
if variant:
    contenders = {"hidden": ["bench_typing_velmora"],
                  variant: ["bench_typing_velmora", variant]}
else:
    contenders = {"bare": ["bench_typing_bare_japanese"], "velmora": ["bench_typing_velmora"]}

def start(command, page):
    program = command[0]
    child = subprocess.Popen([os.path.join(folder, program), page] + command[1:],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                             env=dict(os.environ, TYPING_TIMES="1"))
    words = child.stdout.readline().split()
    if not words or words[0] != "ready":
        raise SystemExit(f"{program} did not start")
    window, x, y, width, height = map(int, words[1:])
    return {"child": child, "window": window, "rect": (x, y, width, height), "times": [],
            "cpu": 0.0}

def cpu_ms(program):
    """Processor time the program has used so far, in ms (a busy machine
    stretches the wall time of a key far more than this)."""
    with open(f"/proc/{program['child'].pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")

for page in ("large", "small"):
    programs = {name: start(command, page) for name, command in contenders.items()}
    time.sleep(1.5)  # colouring left for later, first paints, a first check
    names = list(programs)
    for round_ in range(rounds):
        for name in (names if round_ % 2 == 0 else names[::-1]):
            program = programs[name]
            focus(program["window"])
            used = cpu_ms(program)
            for key in range(keys_a_round):
                program["times"].append(press(program["rect"], key))
            program["cpu"] += cpu_ms(program) - used
    reference, measured = names
    m = {name: statistics.median(p["times"]) for name, p in programs.items()}
    print(f"typing, {page} page: {reference} {m[reference]:.2f} ms, "
          f"{measured} {m[measured]:.2f} ms; {measured}/{reference} "
          f"{m[measured] / m[reference]:.2f}")
    c = {name: p["cpu"] / len(p["times"]) for name, p in programs.items()}
    print(f"  processor time a key: {reference} {c[reference]:.2f} ms, "
          f"{measured} {c[measured]:.2f} ms; {measured}/{reference} "
          f"{c[measured] / c[reference]:.2f}")
    for program in programs.values():
        program["child"].terminate()
        program["own"] = [float(line.split()[1]) for line in program["child"].stdout
                          if line.startswith("key ")]
        program["child"].wait()
    o = {name: statistics.median(p["own"]) for name, p in programs.items()}
    print(f"  in the program, key to its repaint handed on: {reference} {o[reference]:.2f} ms, "
          f"{measured} {o[measured]:.2f} ms; {measured}/{reference} "
          f"{o[measured] / o[reference]:.2f}")
PY
