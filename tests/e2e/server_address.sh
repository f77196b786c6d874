#!/usr/bin/env bash
# A server's address that carries a password: the main window names the server without it, and neither
# the transcript nor the statement trace holds it. server_address.sh HOST PLUGIN WORKDIR PG_CLUSTER_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
host=$1 plugin=$2 work=$3 cluster=$4

rm -rf "$work"
mkdir -p "$work"
cd "$work"
source "$here/server-database.sh"
db=$(host_database "$cluster" "$work" "$(dirname "$host")/talvo-sql")

# The test cluster trusts its logins: the password travels with the address and is not checked.
secret=s3cr3t-da-base
given="${db/:\/\/postgres@/://postgres:$secret@}?password=$secret&application_name=talvo"
shown="$db?application_name=talvo"
[ "$given" != "$db" ] || { echo "no password put in $db"; exit 1; }
cat >label.script <<EOF
expect F_Host.L_Estado caption "Plug-in ligado à base $shown"
call DBSync
expect F_Host.L_Estado caption "Plug-in ligado à base $shown"
EOF
status=0
"$host" --db "$given" --plugin "$plugin" --script label.script --transcript transcript.txt \
  --sql-trace trace.sql >out.txt 2>&1 || status=$?
if [ $status -ne 0 ]; then
  echo "the host failed (status $status):"
  cat out.txt transcript.txt
  exit 1
fi
if grep -l "$secret" transcript.txt trace.sql out.txt; then
  echo "the password shows in the files above"
  exit 1
fi
