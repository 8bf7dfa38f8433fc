#!/usr/bin/env bash
# Times the whole `jollyvale sim` command (start-up included) on every 2D
# match scene the bench program finds, 60 game seconds with one idle human
# and three bots; prints the median of 7 runs as x real time.
# Usage: bench/realtime.sh [build-dir]   (build with -DCMAKE_BUILD_TYPE=Release)
set -euo pipefail
dir="${1:-$(cd "$(dirname "$0")/.." && pwd)/build}"
bin="$dir/jollyvale"
scenes=$("$dir/bench/bench_match_scenes" --benchmark_list_tests | cut -d/ -f1 | sort -u)
printf '%-18s %10s %12s\n' scene median_ms x_real_time
for s in $scenes; do
  times=()
  for _ in 1 2 3 4 5 6 7; do
    t0=$(date +%s%N)
    "$bin" sim --scene "$s" --seconds 60 --set PlayerNumers=1 --set NeedBot=1 >/dev/null
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  med=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 4p)
  awk -v s="$s" -v us="$med" 'BEGIN { printf "%-18s %10.2f %12.0f\n", s, us / 1000, 60e6 / us }'
done
