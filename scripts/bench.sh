#!/usr/bin/env bash
# Runs every benchmark program and prints its RATIO lines.
set -euo pipefail
build=$1
status=0
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 --benchmark_color=false || status=1
done
exit $status
