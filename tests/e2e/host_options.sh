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

# A password in the address shows nowhere: not in the start-up failure, nor in the transcript.
run server_down --db "postgresql://talvo:s3cr3t-um@127.0.0.1:1/talvo?password=s3cr3t-dois&connect_timeout=5" \
  --plugin "$plugin"
[ $status -ne 0 ] || fail "an unreachable server started the host"
grep -q 'Não foi possível abrir a base de dados postgresql://talvo@127.0.0.1:1/talvo?connect_timeout=5' \
  server_down.out || fail "the failure does not name the server without its password"
! grep -q 's3cr3t' server_down.out server_down.transcript || fail "the password shows in the failure"

# The transcript and the statement trace are their owner's only: created 0600, an own file open to others
# closed to them; a symbolic link, or a file of another user, is refused with the reason and the path.
mode() { stat -c %a "$1"; }
run private --db "$work/host.db" --plugin "$plugin" --sql-trace private.sql
[ $status -eq 0 ] || fail "the host did not run with a trace: $(cat private.out)"
[ "$(mode private.transcript)" = 600 ] || fail "a new transcript is $(mode private.transcript)"
[ "$(mode private.sql)" = 600 ] || fail "a new trace is $(mode private.sql)"
printf 'antes\n' >open.sql
printf 'antes\n' >open.transcript
chmod 666 open.sql open.transcript
run open --db "$work/host.db" --plugin "$plugin" --sql-trace open.sql
[ $status -eq 0 ] || fail "an own trace open to others stopped the host: $(cat open.out)"
[ "$(mode open.sql)$(mode open.transcript)" = 600600 ] || fail "open files stay $(mode open.sql) $(mode open.transcript)"
head -n 1 open.sql | grep -qx antes || fail "the trace is appended to, not replaced"
grep -q antes open.transcript && fail "the transcript is written anew, not appended to"

printf 'alheio\n' >target.txt
chmod 644 target.txt
ln -s target.txt link.sql
ln -s target.txt link_run.transcript
run link_trace --db "$work/host.db" --plugin "$plugin" --sql-trace link.sql
[ $status -eq 2 ] || fail "a trace that is a symbolic link was followed (status $status)"
grep -qF -- '--sql-trace: Não foi possível gravar o arquivo "link.sql": é um link simbólico' link_trace.out ||
  fail "the refused trace is not explained: $(cat link_trace.out)"
"$host" --script empty.script --transcript link_run.transcript --db "$work/host.db" --plugin "$plugin" \
  >link_run.out 2>&1
status=$?
[ $status -eq 2 ] || fail "a transcript that is a symbolic link was followed (status $status)"
grep -qF -- '--transcript: Não foi possível gravar o arquivo "link_run.transcript": é um link simbólico' \
  link_run.out || fail "the refused transcript is not explained: $(cat link_run.out)"
[ "$(cat target.txt)" = alheio ] && [ "$(mode target.txt)" = 644 ] || fail "a link's target was written"

if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
  printf 'alheio\n' >foreign.sql
  chmod 666 foreign.sql
  chown nobody foreign.sql
  run foreign --db "$work/host.db" --plugin "$plugin" --sql-trace foreign.sql
  [ $status -eq 2 ] || fail "another user's trace file was written (status $status)"
  grep -qF -- '--sql-trace: Não foi possível gravar o arquivo "foreign.sql": pertence a outro usuário' foreign.out ||
    fail "the refused foreign trace is not explained: $(cat foreign.out)"
  [ "$(cat foreign.sql)" = alheio ] && [ "$(mode foreign.sql)" = 666 ] || fail "another user's file was changed"
else
  echo "skipped: another user's file needs root to be made"
fi

[ $failures -eq 0 ] || { for f in *.out; do echo "== $f"; cat "$f"; done; exit 1; }
