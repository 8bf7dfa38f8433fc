#!/usr/bin/env bash
# Instructions of a whole `jollyvale sim` run (60 game seconds, one idle
# human, three bots) over those inside b2World::Step, under callgrind.
# "total" is every instruction of the process, start-up and loader
# included; "main" is what runs inside main().
# Usage: bench/callgrind_ratio.sh [build-dir] [scene...]  (default: Sumo TankDeathmatch1)
set -euo pipefail
dir="${1:-$(cd "$(dirname "$0")/.." && pwd)/build}"
shift || true
scenes=("$@")
[ ${#scenes[@]} -eq 0 ] && scenes=(Sumo TankDeathmatch1)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%-18s %14s %14s %14s %9s %9s\n' scene total main b2World::Step total/step main/step
for s in "${scenes[@]}"; do
  valgrind --tool=callgrind --callgrind-out-file="$out/$s.cg" \
    "$dir/jollyvale" sim --scene "$s" --seconds 60 --set PlayerNumers=1 --set NeedBot=1 >/dev/null 2>"$out/$s.log"
  callgrind_annotate --inclusive=yes --threshold=100 "$out/$s.cg" 2>/dev/null >"$out/$s.txt"
  num() { grep -m1 "$1" "$out/$s.txt" | awk '{gsub(",", "", $1); print $1}'; }
  total=$(num 'PROGRAM TOTALS')
  main=$(num ':main \[')
  step=$(num 'b2World::Step(')
  awk -v s="$s" -v t="$total" -v m="$main" -v b="$step" \
    'BEGIN { printf "%-18s %14d %14d %14d %9.2f %9.2f\n", s, t, m, b, t / b, m / b }'
done
