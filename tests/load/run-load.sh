#!/usr/bin/env bash
# Many desktops on one server: run-load.sh HOST PLUGIN WORKDIR PG_CLUSTER_DIR
# 1. The round trips and times of each user action (tests/load/actions.script) on a fresh database,
#    straight to the server and again through a relay that adds LOAD_DELAY_MS each way (a distant server).
# 2. For each count N of LOAD_DESKTOPS, N headless hosts at once on one database, each playing an
#    administrator's working session (desktop.script.in) for LOAD_SECONDS (one desktop alone:
#    LOAD_SINGLE_SECONDS) with LOAD_THINK seconds of thought between actions; a host that has not ended
#    LOAD_LIMIT seconds after its session should have is a hang.
# 3. report.py: each action's median, 95th percentile and maximum per N, the round-trip table, and the
#    checks of what the database holds against what the desktops saw. Any failed check fails the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
host=$1 plugin=$2 work=$3 cluster=$4
desktops=${LOAD_DESKTOPS:-1 50}
seconds=${LOAD_SECONDS:-120}
# One desktop alone makes a save every 17 s or so: its phase runs long enough for some 45 saves, so that
# its 95th percentile is not merely its slowest save.
single_seconds=${LOAD_SINGLE_SECONDS:-780}
think=${LOAD_THINK:-2 5}
delay=${LOAD_DELAY_MS:-20}
sql=$(dirname "$host")/talvo-sql

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
cd "$work"
source "$here/../e2e/server-database.sh"
export PGOPTIONS="-c client_min_messages=warning"
export QT_QPA_PLATFORM=offscreen

fresh_database() { # NAME: a demo database with the load run's rows, its connection string printed
  local db
  db=$(server_database "$cluster" "$work/$1")
  "$sql" --init "$db" >/dev/null
  psql -X -q -v ON_ERROR_STOP=1 "$db" -f "$here/setup.sql" >/dev/null
  echo "$db"
}

run_actions() { # NAME [PORT]: actions.script once on a fresh database, reached through PORT when given
  local db
  db=$(fresh_database "$1")
  export TALVO_ADMIN_DB=$db
  db=$(desktop_login "$db" talvo) # the host logs in as a desktop does
  [ -n "${2:-}" ] && db=${db/:$server_port\//:$2/}
  mkdir -p "$work/$1"
  (cd "$work/$1" && timeout -k 10 300 env LC_ALL=pt_BR.UTF-8 "$host" --db "$db" --plugin "$plugin" \
    --script "$here/actions.script" --transcript transcript.txt >host.log 2>&1) || {
    echo "the actions script failed ($1):"
    cat "$work/$1/transcript.txt" "$work/$1/host.log"
    exit 1
  }
}

# 1. The actions, straight and through the delaying relay.
admin=$(cat "$cluster/url")
server_port=${admin##*:}
server_port=${server_port%%/*}
run_actions actions_0ms
relay_port=$(shuf -i 20000-60000 -n 1)
python3 "$here/../support/delay-relay.py" "$relay_port" 127.0.0.1 "$server_port" "$delay" >"$work/relay.log" 2>&1 &
relay=$!
trap 'kill $relay 2>/dev/null || true' EXIT
for _ in $(seq 50); do grep -q ready "$work/relay.log" && break; sleep 0.1; done
run_actions "actions_${delay}ms" "$relay_port"
kill $relay 2>/dev/null || true

# 2. The desktops, N at a time, on one database.
db=$(fresh_database desktops)
echo "$db" >"$work/desktops.url"
psql -X -q -At "$db" -c "SELECT id_tipo_comissao, count(*) FROM talvo_fin.tipo_comissao_imposto
  WHERE codigo_tipo_imposto = 3 AND aliquota = 1.5 GROUP BY id_tipo_comissao" >"$work/taxes-before.txt"
export TALVO_ADMIN_DB=$db
desktop_db=$(desktop_login "$db" talvo)
for n in $desktops; do
  phase=$work/n$n
  mkdir -p "$phase"
  phase_seconds=$seconds
  [ "$n" -eq 1 ] && phase_seconds=$single_seconds
  limit=$((phase_seconds + ${LOAD_LIMIT:-120}))
  declare -A pids=()
  for d in $(seq "$n"); do
    name=$(printf 'N%02dD%02d' "$n" "$d")
    sed -e "s/@SEED@/$((n * 100 + d))/" -e "s/@SECONDS@/$phase_seconds/" -e "s/@THINK@/$think/" \
      -e "s/@OWN@/$((100 + d))/g" -e "s/@TABLE@/$((1000 + d))/g" -e "s/@DESKTOP@/$name/g" -e "s/@RATE@/1,$(printf '%02d' "$d")/" \
      -e "s/@RATEDOT@/1.$(printf '%02d' "$d")/" "$here/desktop.script.in" >"$phase/$name.script"
    (cd "$phase" && exec timeout -k 10 "$limit" env LC_ALL=pt_BR.UTF-8 "$host" --db "$desktop_db" --plugin "$plugin" \
      --script "$name.script" --transcript "$name.transcript.txt" >"$name.log" 2>&1) &
    pids[$name]=$!
  done
  for name in "${!pids[@]}"; do
    status=0
    wait "${pids[$name]}" || status=$?
    echo "$status" >"$phase/$name.status"
  done
  unset pids
done

# 3. The report and the checks.
"$sql" --db "$db" --check-types >"$work/types.txt" 2>&1 && echo 0 >"$work/types.status" || echo 1 >"$work/types.status"
python3 "$here/report.py" "$work" "$db" "$delay" $desktops
