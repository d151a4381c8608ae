#!/usr/bin/env bash
# Sets BM_Physics_CrowdedArena beside the same scene in Godot 3 (crowded_arena.gd beside this
# file), in one sitting: ROUNDS rounds (3 unless given), each of them our 1, 20 and 100 movers and
# then Godot's, so that both sides see the machine's load alike. Godot times as many frames as
# our run of the same size did in that round. Prints every run, then the medians and how many
# times as long Godot takes (wall time on both sides).
#   bench/godot/compare.sh [ROUNDS] [BENCH]    (BENCH: build/release/slingparty_bench)
# Needs godot3-server (scripts/install-deps --bench) and the release build.
set -euo pipefail

rounds=${1:-3}
bench=$(realpath "${2:-build/release/slingparty_bench}")
script=$(realpath "$(dirname "$0")/crowded_arena.gd")
scratch=$(mktemp -d)  # Godot writes logs/ where it runs
trap 'rm -rf "$scratch"' EXIT
results="$scratch/results"

echo "load: $(uptime)"
for round in $(seq "$rounds"); do
  # name,iterations,real_time,cpu_time,time_unit,... then the counters, as --benchmark_format=csv
  # writes them (the header names the columns).
  "$bench" --benchmark_filter='BM_Physics_CrowdedArena/' --benchmark_format=csv 2> /dev/null \
    > "$scratch/ours.csv"
  while IFS=, read -r name iterations real_time _; do
    movers=${name#*/}
    movers=${movers%\"}
    echo "round $round ours movers=$movers us_per_frame=$real_time frames=$iterations" \
      "$(awk -F, -v n="$name" 'NR == 1 { for (i = 1; i <= NF; i++) { col[i] = $i; gsub("\"", "", col[i]) } }
        $1 == n { for (i = 11; i <= NF; i++) if ($i != "") printf "%s=%s ", col[i], $i }' \
        "$scratch/ours.csv")"
    echo "ours $movers $real_time" >> "$results"
    line=$(cd "$scratch" && godot3-server --fixed-fps 30 -s "$script" -- "$movers" "$iterations" 2>&1 |
      grep '^movers=')
    echo "round $round godot $line"
    echo "godot $movers $(sed 's/.*us_per_frame=\([0-9.]*\).*/\1/' <<< "$line")" >> "$results"
  done < <(grep '^"BM_Physics_CrowdedArena/' "$scratch/ours.csv")
done

echo "medians of $rounds rounds (µs a frame):"
for movers in 1 20 100; do
  ours=$(awk -v m="$movers" '$1 == "ours" && $2 == m { print $3 }' "$results" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
  godot=$(awk -v m="$movers" '$1 == "godot" && $2 == m { print $3 }' "$results" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
  awk -v m="$movers" -v o="$ours" -v g="$godot" \
    'BEGIN { printf "movers=%s ours=%.3g godot=%.4g godot/ours=%.1f\n", m, o, g, g / o }'
done
echo "load: $(uptime)"
