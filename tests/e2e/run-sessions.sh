#!/usr/bin/env bash
# Several desktops on one server: run-sessions.sh HOST PLUGIN FOLDER WORKDIR PG_CLUSTER_DIR
# Builds a fresh host database on the test cluster, runs FOLDER/setup.sql on it, then one host per
# FOLDER/*.script at the same time (each its own session, transcript and statement trace; the scripts
# meet through `signal`/`wait-for` in WORKDIR) and, once all have ended, FOLDER/final.script alone,
# which checks what the sessions left behind. A host that does not end within the time limit fails the
# run as a hang.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
host=$1 plugin=$2 folder=$3 work=$4 cluster=$5
limit=${TALVO_SESSIONS_LIMIT:-240}

rm -rf "$work"
mkdir -p "$work"
cd "$work"

source "$here/server-database.sh"
db=$(host_database "$cluster" "$work" "$(dirname "$host")/talvo-sql")
export PGOPTIONS="-c client_min_messages=warning"
[ -f "$folder/setup.sql" ] && psql -X -q -v ON_ERROR_STOP=1 "$db" -f "$folder/setup.sql" >/dev/null
# The desktops log in as a desktop's login; the scripts' own statements run as the administrator.
host_db=$(desktop_login "$db" talvo)
export TALVO_ADMIN_DB=$db

run_host() { # SCRIPT: one desktop, its files named after the script
  local script=$1 who
  who=$(basename "$script" .script)
  local env=()
  while IFS= read -r e; do env+=("$e"); done < <(sed -n 's/^# env: //p' "$script")
  env "${env[@]}" timeout -k 10 "$limit" "$host" --db "$host_db" --plugin "$plugin" --script "$script" \
    --transcript "$work/$who.transcript.txt" --sql-trace "$work/$who.trace.sql"
}

report() { # WHO STATUS
  echo "== $1: $( [ "$2" -eq 124 ] && echo "did not end within $limit s (a hang)" || echo "exit status $2")"
  cat "$work/$1.transcript.txt" 2>/dev/null || true
}

declare -A pids
for script in "$folder"/*.script; do
  who=$(basename "$script" .script)
  [ "$who" = final ] && continue
  run_host "$script" >"$work/$who.log" 2>&1 &
  pids[$who]=$!
done
failed=0
for who in "${!pids[@]}"; do
  status=0
  wait "${pids[$who]}" || status=$?
  if [ $status -ne 0 ]; then
    report "$who" $status
    cat "$work/$who.log"
    failed=1
  fi
done
[ $failed -eq 0 ] || exit 1

status=0
run_host "$folder/final.script" >"$work/final.log" 2>&1 || status=$?
if [ $status -ne 0 ]; then
  report final $status
  exit 1
fi
if ! "$(dirname "$host")/talvo-sql" --db "$db" --check-types >"$work/types.txt"; then
  echo "values of another kind stored:"
  cat "$work/types.txt"
  exit 1
fi
exit 0
