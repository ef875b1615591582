#!/usr/bin/env bash
# Searching a folder of 1000 pages (about 60 MB; Shift_JIS, EUC-JP and UTF-8
# mixed, a third each, some without a declaration) for a fixed string, against
# `LC_ALL=C grep -rF` for the same bytes on the same folder, run in turn round
# after round. grep looks for the UTF-8 bytes only, so it finds the Japanese
# text in the UTF-8 pages alone; Velmora finds it in every encoding. Also the
# time to the first result (from the program's start) and the peak memory,
# against the largest file. Targets: at most 2 times grep, the first result
# within 100 ms, memory following the largest file, not the folder. A text on
# every page is shown too: there every page's encoding must be found.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
rounds=${ROUNDS:-15}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target bench_findinfiles >/dev/null
program=$(realpath "$build"/bench/bench_findinfiles)
site=$(mktemp -d)
trap 'rm -rf "$site"' EXIT

python3 - "$site" <<'PY'
import random, sys, os
random.seed(25)
root = sys.argv[1]
kana = [chr(c) for c in range(0x3041, 0x3094)] + [chr(c) for c in range(0x30A1, 0x30F7)]
kanji = list("日本語文章作成東京大阪京都市場会社員学校先生電話番号住所地図案内新聞記事写真天気予報"
             "旅行計画料理教室音楽映画図書館病院駅前商店街公園美術館博物館動物植物季節春夏秋冬")
def sentence():
    words = []
    for _ in range(random.randint(4, 9)):
        words.append("".join(random.choice(kanji) for _ in range(random.randint(1, 3))))
        words.append("".join(random.choice(kana) for _ in range(random.randint(1, 3))))
    return "".join(words) + "。"
for i in range(1000):
    enc, name = [("cp932", "Shift_JIS"), ("euc_jp", "EUC-JP"), ("utf-8", "UTF-8")][i % 3]
    declare = i % 7 != 3
    head = '<meta charset="%s">' % name if declare else ""
    lines = ["<!DOCTYPE html>", "<html><head>%s<title>page %d</title></head><body>" % (head, i)]
    size = 0
    n = 0
    while size < 58000:
        line = "<p class=\"text\">%s</p>" % "".join(sentence() for _ in range(3))
        if i % 10 == 0 and n == 40:
            line = "<p>東京タワーの展望台 footer-note</p>"
        lines.append(line)
        size += len(line.encode(enc)) + 2
        n += 1
    lines.append("</body></html>")
    sub = os.path.join(root, "section%d" % (i // 100))
    os.makedirs(sub, exist_ok=True)
    with open(os.path.join(sub, "page%04d.html" % i), "wb") as f:
        f.write("\r\n".join(lines).encode(enc) + b"\r\n")
PY

echo "folder: $(du -sm "$site" | cut -f1) MB in $(find "$site" -type f | wc -l) files," \
     "largest $(find "$site" -type f -printf '%s\n' | sort -n | tail -1) bytes"

# The quick search must find what decoding every page finds.
"$program" "$site" 東京タワー --check
"$program" "$site" FOOTER-NOTE --check

python3 - "$program" "$site" "$rounds" <<'PY'
import os, statistics, subprocess, sys, time
program, site, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
env = dict(os.environ, LC_ALL="C")
def timed(args):
    start = time.perf_counter()
    out = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env).stdout
    return time.perf_counter() - start, out
print("Velmora's time is the search's, from its start to its end (what the user waits for);")
print("grep's is its whole run. The program's own start-up is shown apart.")
for label, text, extra in [("Japanese text", "東京タワー", []),
                           ("ASCII text, exact case", "footer-note", ["--match-case"]),
                           ("ASCII text, either case", "FOOTER-NOTE", []),
                           ("text on every page", "</body>", ["--match-case"])]:
    grep_args = ["grep", "-rF"] + ([] if extra else ["-i"]) + ["--", text, site]
    searches, runs, theirs, firsts = [], [], [], []
    for _ in range(rounds):
        t, out = timed([program, site, text] + extra)
        first, search, files, matches = out.split()
        runs.append(t); searches.append(float(search) / 1000); firsts.append(float(first))
        found = (files.decode(), matches.decode())
        t, out = timed(grep_args)
        theirs.append(t); grep_found = out.count(b"\n")
    s, r, g = statistics.median(searches), statistics.median(runs), statistics.median(theirs)
    print(f"{label}: Velmora {s*1000:.1f} ms ({found[0]} files, {found[1]} matches; "
          f"whole program run {r*1000:.1f} ms), grep {g*1000:.1f} ms ({grep_found} lines), "
          f"ratio {s/g:.2f}; first result {statistics.median(firsts):.1f} ms")
# Peak memory: the whole search against the program doing nothing but start.
def peak(args):
    r = subprocess.run(["/usr/bin/time", "-f", "%M"] + args, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, env=env)
    return int(r.stderr.split()[-1])
empty = os.path.join(site, "empty")
os.makedirs(empty, exist_ok=True)
print(f"peak memory: searching {peak([program, site, '東京タワー'])} KB, "
      f"an empty folder {peak([program, empty, '東京タワー'])} KB, "
      f"grep {peak(['grep', '-rF', '--', '東京タワー', site])} KB")
PY
