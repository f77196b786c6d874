#!/usr/bin/env bash
# A save whose server session is lost on the way: run-lost-connection.sh HOST PLUGIN WORKDIR PG_CLUSTER_DIR.
# The first host's session is ended by the server while a change waits to be saved: the host must tell
# its user and stay up (it ends the script by itself, not by a signal), and the database must hold the
# commission tables exactly as before. A second host, started afterwards, saves the same change once.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
host=$1 plugin=$2 work=$3 cluster=$4
rm -rf "$work"
mkdir -p "$work"
cd "$work"
source "$here/server-database.sh"
db=$(host_database "$cluster" "$work" "$(dirname "$host")/talvo-sql")
export PGOPTIONS="-c client_min_messages=warning"
export TALVO_ADMIN_DB=$db
host_db=$(desktop_login "$db" talvo)

tables="talvo_fin.tipo_comissao talvo_fin.tipo_comissao_imposto talvo_fin.criterio_comissao_fixa"
dump() { for t in $tables; do psql -X -q -At "$db" -c "select * from $t order by 1"; done; }
dump >before.txt

run() { # NAME: one host on its script, its files named after it
  local status=0
  "$host" --db "$host_db" --plugin "$plugin" --script "$here/lost_connection/$1.script" \
    --transcript "$1.transcript.txt" 2>"$1.stderr.txt" || status=$?
  if [ $status -ne 0 ]; then
    echo "== $1: exit status $status"
    cat "$1.transcript.txt" "$1.stderr.txt"
    exit 1
  fi
}
run save
dump >after.txt
if ! diff before.txt after.txt; then
  echo "the lost save changed the commission tables"
  exit 1
fi
run again
