#!/usr/bin/env bash
# The host's command line and start-up failures: host_options.sh HOST PLUGIN TALVO_SQL WORKDIR
set -uo pipefail
host=$1 plugin=$2 sql=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
cd "$work"
: >empty.script
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
# run NAME ARGS...: runs the host on the empty script, output in NAME.out, exit status in $status.
run() {
  local name=$1
  shift
  "$host" --script empty.script --transcript "$name.transcript" "$@" >"$name.out" 2>&1
  status=$?
}

# A --db that does not exist is an error that says how to make one, and nothing is created.
run missing --db "$work/nao/existe.db" --plugin "$plugin"
[ $status -ne 0 ] || fail "a missing --db started the host"
grep -q 'talvo-sql --init' missing.out || fail "the missing --db message does not say how to create one"
grep -q 'unanswered message box: Não foi possível abrir a base de dados' missing.out ||
  fail "the missing --db failure is not shown in a message box"
[ ! -e "$work/nao" ] || fail "a missing --db created $work/nao"

"$sql" --init "$work/host.db" >/dev/null || fail "talvo-sql --init failed"

# --plugin is the host's: a module that does not exist fails to load (Qt must not take the option).
run plugin --db "$work/host.db" --plugin "$work/nao-existe/libnada.so"
[ $status -ne 0 ] || fail "--plugin with a missing module went unnoticed"
grep -q 'libnada.so' plugin.out || fail "the load failure does not name the module given with --plugin"
run plugin_eq --db "$work/host.db" --plugin="$work/nao-existe/libnada.so"
grep -q 'libnada.so' plugin_eq.out || fail "--plugin=FILE is not read"

# The right module with every option before and after Qt's own.
run good -platform offscreen --db "$work/host.db" --plugin "$plugin"
[ $status -eq 0 ] || fail "the host did not run the empty script: $(cat good.out)"

# A file that is no database, and a database without the host's objects, are reported in Portuguese.
head -c 4096 /dev/urandom >corrupt.db
run corrupt --db "$work/corrupt.db" --plugin "$plugin"
[ $status -ne 0 ] || fail "a corrupt database started the host"
grep -q 'Não foi possível abrir a base de dados' corrupt.out || fail "corrupt database: $(cat corrupt.out)"
cp host.db incomplete.db
"$sql" --db "$work/incomplete.db" "DROP TABLE TALVO.TALVO_SESSION" >/dev/null || fail "cannot drop the table"
run incomplete --db "$work/incomplete.db" --plugin "$plugin"
[ $status -ne 0 ] || fail "an incomplete database started the host"
grep -q 'Não foi possível abrir a base de dados' incomplete.out || fail "incomplete database: $(cat incomplete.out)"

# An argument that neither Qt nor the host knows is refused.
run unknown --db "$work/host.db" --plugin "$plugin" --nada
[ $status -eq 2 ] || fail "an unknown option was accepted"

[ $failures -eq 0 ] || { for f in *.out; do echo "== $f"; cat "$f"; done; exit 1; }
