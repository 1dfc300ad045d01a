#!/usr/bin/env python3
"""Writes the part of docs/benchmarks.md that scripts/bench.sh measures.

Reads the logs of several whole runs of the benchmarks (<logs>/<round>/<n>.txt, the n-th
benchmark of the list in <logs>/runs.txt, each round a whole run of every benchmark) and
the machine's load at each round's start and end (<logs>/<round>/load-before,
load-after). Every measure's row (`BENCH| measure | now | floor | ratio |`) is taken
from each round: the figures shown are those of the round whose ratio is the median,
with the ratios' least and greatest and every round's own ratio beside it. The speed
targets are judged as the house judges them: the ratios named below on the median of
the rounds, every other target in every round.

    bench_table.py <logs> <rounds> <started> <doc>

The document keeps everything above its marker line and gets the rest anew.
"""
import os
import re
import statistics
import subprocess
import sys

MARKER = "<!-- scripts/bench.sh writes everything below this line -->"

# (pattern of the measure, what is compared: "ratio" or "now", the bound, judged on
# "median" or "every" round, the text of the target)
TARGETS = [
    (r"^16 clerks, server processor time per document$", "ratio", 1.35, "median", "≤ 1.35×"),
    (r"^16 clerks, deadlocks \+ failures \+ duplicate numbers", "now", 0, "every", "0"),
    (r"^round trips of a 50-line goods received, save \+ audit$", "now", 4, "every", "≤ 4"),
    (r"^50-line goods received, save \+ audit$", "ratio", 1.5, "median", "≤ 1.5×"),
    (r"^5000-line stock-taking, save \+ audit$", "ratio", 1.5, "median", "≤ 1.5×"),
    (r"^goods list first screen, ", "ratio", 2.0, "every", "≤ 2×"),
    (r"^customer progress window first screen, ", "ratio", 2.0, "every", "≤ 2×"),
    (r"^paged list first screen, \d+ rows against \d+$", "ratio", 1.3, "every", "≤ 1.3×"),
    (r"^reset of \d+ documents .*: ", "ratio", 3.0, "every", "≤ 3×"),
    (r"^print server: valid request under \d+ connections$", "ratio", 3.0, "every", "≤ 3×"),
    (r"^import of \d+ goods from \.xlsx$", "ratio", 3.0, "every", "≤ 3×"),
    (r"^daily close of \d+ counter lines$", "ratio", 1.5, "every", "≤ 1.5×"),
    (r"^streamed `\.xlsx`, 1000000 rows$", "ratio", 1.5, "every", "≤ 1.5×"),
    (r"^采购入库单明细表 first screen, 1000000 lines$", "ratio", 1.5, "median", "≤ 1.5×"),
]

# The benchmarks whose rows the targets judge, and the card list's English beside its
# Chinese: `scripts/bench.sh --table` runs only these.
TABLE_RUNS = [
    "bench_clerks",
    "bench_document 60",
    "bench_stockcheck 5",
    "bench_goodslist 100000 9",
    "bench_clientmanage 100000 9",
    "bench_cardlist 100000 5",
    "bench_listmodel 10000 1000000",
    "bench_reset 100000 5",
    "bench_pdaprint 1000 5",
    "bench_import 100000 3",
    "bench_dayclose 20000 5",
    "bench_dayclose 200000 5",
    "bench_streamexport 1000000",
    "bench_detailpaging 5 1000000",
]


def number(text):
    m = re.search(r"-?\d+(?:\.\d+)?", text)
    return float(m.group(0)) if m else None


def read_rows(path):
    rows = []
    if not os.path.exists(path):
        return rows
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if not line.startswith("BENCH|"):
                continue
            cells = [c.strip() for c in line.rstrip("\n").split("|")[1:-1]]
            if len(cells) == 4:
                rows.append(cells)
    return rows


def main():
    logs, rounds, started, doc = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    with open(os.path.join(logs, "runs.txt"), encoding="utf-8") as f:
        runs = [l.rstrip("\n") for l in f if l.strip()]
    # measure -> the rows of each round, in the order the measures first appear
    order, by_measure = [], {}
    for n in range(1, len(runs) + 1):
        for r in range(1, rounds + 1):
            for measure, now, floor, ratio in read_rows(os.path.join(logs, str(r), f"{n}.txt")):
                if measure not in by_measure:
                    by_measure[measure] = []
                    order.append(measure)
                by_measure[measure].append({"round": r, "now": now, "floor": floor, "ratio": ratio,
                                            "r": number(ratio), "n": number(now)})

    def median_row(rows):
        # The row of the round whose ratio (or, without one, figure) is the median.
        key = (lambda x: x["r"]) if all(x["r"] is not None for x in rows) else (lambda x: x["n"] or 0)
        ordered = sorted(rows, key=key)
        return ordered[(len(ordered) - 1) // 2] if len(ordered) % 2 == 0 else ordered[len(ordered) // 2]

    def spread(rows, field):
        values = [x[field] for x in rows if x[field] is not None]
        if not values:
            return ""
        fmt = (lambda v: f"{v:.2f}×") if field == "r" else (lambda v: f"{v:g}")
        return f"{fmt(min(values))}–{fmt(max(values))}"

    def each(rows, field):
        # Every run's figure, in the order of the runs.
        fmt = (lambda v: f"{v:.2f}") if field == "r" else (lambda v: f"{v:g}")
        return ", ".join(fmt(x[field]) if x[field] is not None else "?" for x in sorted(rows, key=lambda x: x["round"]))

    def load(r, which):
        path = os.path.join(logs, str(r), which)
        if not os.path.exists(path):
            return "?"
        with open(path, encoding="utf-8") as f:
            m = re.search(r"load average: (.*)$", f.read().strip())
        return m.group(1) if m else "?"

    out = []
    out.append(MARKER)
    out.append("")
    out.append("## The speed targets, median of %d whole runs" % rounds)
    out.append("")
    out.append("Each figure is that of the run whose ratio is the median of the %d runs; the ratios' least and "
               "greatest (min–max) and every run's ratio, run 1 first, are beside it. The ratios of the sixteen "
               "clerks, the 50-line goods received, the 5,000-line stock-taking and the goods-received detail's "
               "first screen are judged on their median, every other target in every run." % rounds)
    out.append("")
    out.append("| measure | now | floor | ratio (median) | min–max | each run | target | judged on | met |")
    out.append("|---|---|---|---|---|---|---|---|---|")
    all_met = True
    for pattern, field, bound, judged, text in TARGETS:
        matched = [m for m in order if re.search(pattern, m)]
        if not matched:
            name = re.sub(r"\\d\+", "N", pattern).replace("\\", "").strip("^$ ").rstrip(": ")
            out.append(f"| {name} | not measured | | | | | {text} | | no |")
            all_met = False
            continue
        for measure in matched:
            rows = by_measure[measure]
            key = "r" if field == "ratio" else "n"
            values = [x[key] for x in rows if x[key] is not None]
            if judged == "median":
                judged_values = [statistics.median(values)] if values else []
            else:
                judged_values = values
            met = len(rows) == rounds and bool(judged_values) and all(v <= bound for v in judged_values)
            all_met = all_met and met
            m = median_row(rows)
            med = f"{statistics.median(values):.2f}×" if field == "ratio" and values else (m["ratio"] if field == "ratio" else "")
            ranged = spread(rows, key)
            if len(rows) != rounds:
                ranged += f" ({len(rows)} of {rounds} runs)"
            out.append(f"| {measure} | {m['now']} | {m['floor']} | {med} | {ranged} | {each(rows, key)} | {text} | "
                       f"{'median' if judged == 'median' else 'every run'} | {'yes' if met else 'no'} |")
    out.append("")
    out.append("Every target met." if all_met else "Not every target met: see the rows marked no.")
    out.append("")
    out.append("## The whole runs")
    out.append("")
    out.append("%d whole runs of `scripts/bench.sh %s`, interleaved: each run took every benchmark once, in the "
               "same order, so that a drift of the machine's load spreads over all of them alike. Within a "
               "benchmark each measure's sides ran interleaved, three times or more (each benchmark's output below "
               "says how many); the now and floor of a row "
               "are from the run whose ratio is the median." % (rounds, "--table" if runs == TABLE_RUNS else ""))
    out.append("")
    out.append(f"- started: {started}")
    cpu = ""
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    out.append(f"- machine: {os.cpu_count()} cores, {cpu}")
    for r in range(1, rounds + 1):
        out.append(f"- run {r}: load average (1, 5, 15 minutes) {load(r, 'load-before')} at its start, "
                   f"{load(r, 'load-after')} at its end")
    out.append("")
    out.append("| measure | now | floor | ratio (median) | min–max | each run |")
    out.append("|---|---|---|---|---|---|")
    for measure in order:
        rows = by_measure[measure]
        m = median_row(rows)
        values = [x["r"] for x in rows if x["r"] is not None]
        med = f"{statistics.median(values):.2f}×" if values else m["ratio"]
        ranged = spread(rows, "r") if values else spread(rows, "n")
        if len(rows) != rounds:
            ranged += f" ({len(rows)} of {rounds} runs)"
        out.append(f"| {measure} | {m['now']} | {m['floor']} | {med} | {ranged} | {each(rows, 'r' if values else 'n')} |")
    out.append("")
    out.append("## Each benchmark's output, the last run")
    for n, run in enumerate(runs, start=1):
        out.append("")
        out.append(f"`{run}`")
        out.append("```")
        path = os.path.join(logs, str(rounds), f"{n}.txt")
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    if not line.startswith("BENCH|"):
                        out.append(line.rstrip("\n"))
        out.append("```")

    head = []
    if os.path.exists(doc):
        with open(doc, encoding="utf-8") as f:
            for line in f:
                if line.rstrip("\n") == MARKER:
                    break
                head.append(line.rstrip("\n"))
    if not head:
        head = ["# Benchmarks", ""]
    with open(doc, "w", encoding="utf-8") as f:
        f.write("\n".join(head + out) + "\n")


if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] == "--table-runs":
        print("\n".join(TABLE_RUNS))
    else:
        main()
