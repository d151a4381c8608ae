#!/usr/bin/env python3
"""Writes the stage tables of docs/STAGES.md and docs/stages/elements.md from the stage files and
the solver's table.

  slingparty-tool solve all --table docs/stages/table.json
  docs/stages/write-tables.py

The text between "<!-- stages -->" and "<!-- /stages -->" (every stage's idea) and between
"<!-- solver -->" and "<!-- /solver -->" (what the solver finds) and between "<!-- pictures -->"
and "<!-- /pictures -->" (the maps) is replaced, and in elements.md the text between
"<!-- elements -->" and "<!-- /elements -->" (every stage that holds a stage element); the rest
stays.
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
    return re.sub(r"\s*\(composed by slingparty-tool generate, seed \d+(, elements [a-z,-]+)?\)", "", sentence)


# The stage elements by their templates, in the order the stages bring them in.
element_templates = [("row of posts", "Prop/PostRow"), ("sliding wall", "Prop/SlidingWall"),
                     ("crowd", "Character/AllyCrowd"), ("gate", "Prop/Gate"),
                     ("turning wall", "Prop/TurningWall"), ("pacing boss", "Character/BossPacing"),
                     ("crate wall", "Prop/CrateWall")]


def elements(n):
    text = open(os.path.join(root, "assets", "Stage", "Stage%d.json" % n), encoding="utf-8").read()
    return [name for name, template in element_templates if '"%s' % template in text]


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

met = set()
element_rows = ["| Stage | New or combined | Idea | Floor | Winning at every delay | Widest window 0 / 1 / 2 / 3 s "
                "| Win | Miss | To the boss: median | Sight (allies in view) | Nearest layout |",
                "|---:|---|---|---:|---:|---|---:|---:|---:|---|---|"]
for n in sorted(rows):
    kinds = elements(n)
    if not kinds:
        continue
    new = [k for k in kinds if k not in met]
    met.update(kinds)
    kind = "new: " + ", ".join(new) if len(kinds) == 1 else ", ".join(("**%s** (new)" % k if k in new else k) for k in kinds)
    r = rows[n]
    sight = "holds (%d)" % max(r["seen"]) if not r["sightFaults"] else "; ".join(r["sightFaults"])
    element_rows.append("| %d | %s | %s | %s | %s | %s | %s | %s | %.1f s | %s | %.2f (stage %d) |" % (
        n, kind, idea(n), deg(r["floor"]), deg(r["everyDelay"]["width"]), " / ".join("%.1f" % w for w in r["windows"]),
        pct(r["win"]), pct(r["miss"]), r["median"], sight, r["nearestDistance"], r["nearest"]))
elements_doc = os.path.join(here, "elements.md")
text = open(elements_doc, encoding="utf-8").read()
text = re.sub(r"(<!-- elements -->\n).*?(<!-- /elements -->)",
              lambda m: m.group(1) + "\n".join(element_rows) + "\n" + m.group(2), text, flags=re.S)
open(elements_doc, "w", encoding="utf-8").write(text)

text = open(doc, encoding="utf-8").read()
for name, lines in (("stages", stages), ("solver", solver), ("pictures", pictures)):
    text = re.sub(r"(<!-- %s -->\n).*?(<!-- /%s -->)" % (name, name),
                  lambda m: m.group(1) + "\n".join(lines) + "\n" + m.group(2), text, flags=re.S)
open(doc, "w", encoding="utf-8").write(text)
