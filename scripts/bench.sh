#!/usr/bin/env bash
# Runs every benchmark program and prints its RATIO lines. The PostgreSQL benchmarks run on a throwaway
# cluster in the build folder, stopped and removed at the end whatever happens.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")/.." && pwd)
export TALVO_PG_CLUSTER=$(cd "$build" && pwd)/pg-cluster
trap 'bash "$here/tests/support/pg-cluster.sh" stop "$TALVO_PG_CLUSTER"' EXIT
bash "$here/tests/support/pg-cluster.sh" start "$TALVO_PG_CLUSTER"
status=0
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 --benchmark_color=false || status=1
done
exit $status
