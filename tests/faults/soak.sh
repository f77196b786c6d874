#!/usr/bin/env bash
# make soak: the random window runs of run-random.sh for SECONDS on each engine at once, from seeds that
# differ from run to run (FIRST_SEED unless given: the clock), then what they found.
#   soak.sh BUILD_DIR SECONDS STEPS [FIRST_SEED]
set -uo pipefail
build=$(cd "$1" && pwd) seconds=$2 steps=$3 first=${4:-$(($(date +%s) % 1000000 * 10))}
here=$(cd "$(dirname "$0")" && pwd)
host=$build/host/talvo-host
plugin=$(ls "$build"/lib/libtalvo.so 2>/dev/null || find "$build" -name libtalvo.so -print -quit)
cluster=$build/soak-cluster
export QT_QPA_PLATFORM=offscreen TZ=America/Sao_Paulo ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$here/../lsan.supp:print_suppressions=0 UBSAN_OPTIONS=print_stacktrace=1

bash "$here/../support/pg-cluster.sh" start "$cluster" || exit 1
trap 'bash "$here/../support/pg-cluster.sh" stop "$cluster"' EXIT
echo "soak: $seconds s on each engine, $steps steps a seed, seeds from $first (embedded) and $((first + 5000000)) (server)"
bash "$here/run-random.sh" --seconds "$seconds" "$host" "$plugin" "$build/soak/embedded" "$first" "$steps" \
  >"$build/soak-embedded.log" 2>&1 &
embedded=$!
bash "$here/run-random.sh" --seconds "$seconds" "$host" "$plugin" "$build/soak/server" "$((first + 5000000))" \
  "$steps" "$cluster" >"$build/soak-server.log" 2>&1 &
server=$!
status=0
wait $embedded || status=1
wait $server || status=1
for engine in embedded server; do
  echo "-- $engine ($build/soak-$engine.log)"
  grep -e '^seed ' -e '^   ' -e '^== ' "$build/soak-$engine.log"
done
[ $status -eq 0 ] && echo "soak: no findings" || echo "soak: findings above; their replays are in $build/soak/*/*/regression.script"
exit $status
