#!/usr/bin/env bash
# The load run (make load): many desktops on one server, on a throwaway cluster in the build folder,
# stopped and removed at the end whatever happens. load.sh BUILD_DIR; LOAD_DESKTOPS, LOAD_SECONDS,
# LOAD_THINK and LOAD_DELAY_MS as tests/load/run-load.sh reads them.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
cluster=$build/load-cluster
trap 'bash "$here/tests/support/pg-cluster.sh" stop "$cluster"' EXIT
bash "$here/tests/support/pg-cluster.sh" start "$cluster"
bash "$here/tests/load/run-load.sh" "$build/host/talvo-host" "$build/lib/libtalvo.so" "$build/load" "$cluster"
