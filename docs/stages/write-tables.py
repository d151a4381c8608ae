#!/usr/bin/env python3
"""Writes the two stage tables of docs/STAGES.md from the stage files and the solver's table.

  slingparty-tool solve all --table docs/stages/table.json
  docs/stages/write-tables.py

The text between "<!-- stages -->" and "<!-- /stages -->" (every stage's idea) and between
"<!-- solver -->" and "<!-- /solver -->" (what the solver finds) and between "<!-- pictures -->"
and "<!-- /pictures -->" (the maps) is replaced; the rest stays.
"""
import json
import os
import re

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
doc = os.path.join(root, "docs", "STAGES.md")
table = json.load(open(os.path.join(here, "table.json")))
themes = ["lawn", "sand", "ice", "ember", "candy", "night"]


def idea(n):
    text = open(os.path.join(root, "assets", "Stage", "Stage%d.json" % n), encoding="utf-8").read()
    comment = re.search(r'"comment":\s*"([^"]*)"', text)
    sentence = comment.group(1) if comment else ""
    return re.sub(r"\s*\(composed by slingparty-tool generate, seed \d+\)", "", sentence)


def pct(v):
    return "%.1f%%" % (v * 100)


def deg(v):
    return "%.1f°" % v


def side(d):
    return "straight up" if abs(d) < 1 else ("%.1f° right" % d if d > 0 else "%.1f° left" % -d)


rows = {r["stage"]: r for r in table["stages"]}
stages = ["| Stage | Theme | The idea | Aim | Boss HP | Allies |", "|---:|---|---|---|---:|---:|"]
solver = [
    "| Stage | Win | Lose | Miss | Widest window 0 s | 1 s | 2 s | 3 s | Winning at every delay | Floor "
    "| To the boss: median | longest | the window's middle | Release to verdict: median | longest "
    "| Sight (allies in view) | Nearest layout |",
    "|---:|---:|---:|---:|---:|---:|---:|---:|---|---:|---:|---:|---:|---:|---:|---|---|",
]
for n in sorted(rows):
    r = rows[n]
    e = r["everyDelay"]
    stages.append("| %d | %s | %s | %s | %d | %d |" % (n, themes[(n - 1) // 10], idea(n), side(e["middle"]),
                                                    r["bossHitPoint"], r["allies"]))
    sight = "holds (%d)" % max(r["seen"]) if not r["sightFaults"] else "; ".join(r["sightFaults"])
    solver.append("| %d | %s | %s | %s | %s | %s | %s | %s | %s wide at %s (%s to %s) | %s | %.1f s | %.1f s | %.1f s | %.1f s | %.1f s | %s | %.2f (stage %d) |" % (
        n, pct(r["win"]), pct(r["lose"]), pct(r["miss"]), *[deg(w) for w in r["windows"]], deg(e["width"]),
        deg(e["middle"]), deg(e["first"]), deg(e["last"]), deg(r["floor"]), r["median"], r["longest"],
        r["windowMiddleSeconds"], r.get("waitMedian", 0), r.get("waitLongest", 0), sight, r["nearestDistance"], r["nearest"]))

pictures = ["| | | | | |", "|---|---|---|---|---|"]
numbers = sorted(rows)
for i in range(0, len(numbers), 5):
    pictures.append("| " + " | ".join("![Stage %d](stages/Stage%d.png)" % (n, n) for n in numbers[i:i + 5]) + " |")

text = open(doc, encoding="utf-8").read()
for name, lines in (("stages", stages), ("solver", solver), ("pictures", pictures)):
    text = re.sub(r"(<!-- %s -->\n).*?(<!-- /%s -->)" % (name, name),
                  lambda m: m.group(1) + "\n".join(lines) + "\n" + m.group(2), text, flags=re.S)
open(doc, "w", encoding="utf-8").write(text)
