#!/usr/bin/env bash
# Makes every write statement of every write path fail in turn, on one engine:
#   run-faults.sh HOST PLUGIN PATHS_DIR WORKDIR [PG_CLUSTER_DIR]
# Each PATHS_DIR/NAME.path is a script in four parts, split by marker lines:
#   (steps up to "#@ action")  reach the action: open the windows, pick the record, type the values
#   #@ action                   the action itself (the save, the delete), one or a few steps; when it
#                               holds a line "#! watch", only the statements after it are failed
#   #@ current                  checks that the record acted on is current again, after a failure
#   #@ again                    the action done again once it failed (the action itself unless given)
#   #@ stored                   checks after a successful action: its rows stored exactly once
# "# env: NAME=VALUE" lines set the host's environment, "# tables: TABLE..." add tables to those dumped, and
# "# fail: all" fails every statement of the action (reads too), not only those that write; "# fail-until:
# REGEX" stops at the first statement matching REGEX (what follows runs after a commit of its own, as the
# criteria windows opened after the type they belong to was saved); "# told-by: message" answers the
# message box that tells of the failure.
# The path runs once cleanly to learn the statements its action sends; then once per statement with that
# one failing (the errors taken in turn, a lost connection among them): the user must be told, every
# table must hold exactly what it held before, the record must be current again, and the action done
# again must store its rows once. Prints, per path and in all, the statements tried and how many runs
# left the database as it was.
set -uo pipefail
host=$1 plugin=$2 paths=$3 work=$4 cluster=${5:-}
host=$(realpath "$host") plugin=$(realpath "$plugin")
sql_tool=$(dirname "$host")/talvo-sql
engine=embedded
[ -n "$cluster" ] && engine=server

tables="talvo_fin.tipo_comissao talvo_fin.tipo_comissao_imposto talvo_fin.tipo_comissao_variavel
  talvo_fin.criterio_comissao_fixa talvo_fin.criterio_comissao_sobre_preco talvo_fin.criterio_comissao_margem
  talvo_fin.comissao_variavel_volume talvo_fin.comissao_variavel_indicador"
tables=$(echo $tables)
errors=(ORA-00054 lost ORA-00001 ORA-02292 ORA-01722)
# Statements that write or take part in writing: DML, blocks, sequence values and row locks.
writes='^[[:space:]]*(INSERT|UPDATE|DELETE|MERGE|BEGIN|DECLARE)\b|NEXTVAL|FOR[[:space:]]+UPDATE'

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

source "$(dirname "$0")/../e2e/server-database.sh"
# A fresh database for each run, copied from one made once.
if [ -n "$cluster" ]; then
  admin=$(cat "$cluster/url")
  template=faults_template_$$
  psql_admin() { PGOPTIONS="-c client_min_messages=warning" psql -X -q -v ON_ERROR_STOP=1 "$admin" "$@" >/dev/null; }
  psql_admin -c "DROP DATABASE IF EXISTS $template WITH (FORCE)" -c "CREATE DATABASE $template"
  "$sql_tool" --init "${admin%/*}/$template" >/dev/null || exit 1
  trap 'psql_admin -c "DROP DATABASE IF EXISTS $template WITH (FORCE)" -c "DROP DATABASE IF EXISTS faults_run_$$ WITH (FORCE)"' EXIT
  fresh_database() {
    psql_admin -c "DROP DATABASE IF EXISTS faults_run_$$ WITH (FORCE)" -c "CREATE DATABASE faults_run_$$ TEMPLATE $template"
    echo "${admin%/*}/faults_run_$$"
  }
else
  "$sql_tool" --init "$work/template.db" >/dev/null || exit 1
  fresh_database() {
    cp "$work/template.db" "$1/host.db"
    echo "$1/host.db"
  }
fi

section() { # section FILE NAME: the lines of the part NAME ("" for the steps before the first marker)
  awk -v want="$2" '/^#@ /{part=$2; next} part==want && !/^#! /' "$1"
}
# action FILE BEFORE AFTER: the action with the lines BEFORE inserted where its statements start to count
# (at "#! watch", else at its start) and AFTER at its end.
action() {
  awk '/^#@ /{part=$2; next} part=="action" && /^#! watch/{found=1} END{exit !found}' "$1" || printf '%s\n' "$2"
  awk -v before="$2" '/^#@ /{part=$2; next} part=="action"{if (/^#! watch/) print before; else print}' "$1"
  printf '%s\n' "$3"
}

# run_host NAME SCRIPT: runs the script on a fresh database in WORK/NAME; fails on a failed step, a crash
# or a sanitizer's report, and on values of another type stored in a number or date column.
run_host() {
  local dir=$work/$1 status=0 db
  mkdir -p "$dir"
  cp "$2" "$dir/run.script"
  db=$(fresh_database "$dir")
  local address=$db
  if [ -n "$cluster" ]; then # the host logs in as a desktop does; the script's own statements as the administrator
    export TALVO_ADMIN_DB=$db
    address=$(desktop_login "$db" talvo)
  fi
  (
    cd "$dir"
    while IFS= read -r e; do export "${e?}"; done < <(sed -n 's/^# env: //p' run.script)
    exec timeout -k 10 300 "$host" --db "$address" --plugin "$plugin" --script run.script --transcript transcript.txt
  ) 2>"$dir/stderr.txt" || status=$?
  if [ $status -ne 0 ] || grep -q -e 'Sanitizer' -e 'runtime error:' "$dir/stderr.txt"; then
    local why
    why=$(grep -m1 '^FAILED' "$dir/transcript.txt" 2>/dev/null || grep -v -e setlocale -e XDG_RUNTIME "$dir/stderr.txt" | tail -n 3)
    echo "   $1: host status $status; ${why:0:400}"
    return 1
  fi
  if ! "$sql_tool" --db "$db" --check-types >"$dir/types.txt"; then
    echo "   $1: values of another type stored: $(head -n 3 "$dir/types.txt")"
    return 1
  fi
}

total_tried=0 total_before=0 total_paths=0 failures=0
for path in "$paths"/*.path; do
  name=$(basename "$path" .path)
  dump_tables=$(echo $tables $(sed -n 's/^# tables: //p' "$path"))
  pattern=$writes
  grep -q '^# fail: all' "$path" && pattern=.
  header=$(grep -E '^# (env|tables|fail|fail-until|told-by):' "$path")
  until_pattern=$(sed -n 's/^# fail-until: //p' "$path")
  arm_extra=
  grep -q '^# told-by: message' "$path" && arm_extra=$'\nanswer OK'
  again=$(section "$path" again)
  [ -z "$again" ] && again=$(section "$path" action)

  # The clean run: learns the statements of the action and checks what it stores.
  {
    echo "$header"
    section "$path" ""
    echo "dump-tables before.txt $dump_tables"
    action "$path" statements-begin "statements-save statements.txt"
    section "$path" stored
    echo "dump-tables after.txt $dump_tables"
  } >"$work/$name.clean.script"
  total_paths=$((total_paths + 1))
  if ! run_host "$name/clean" "$work/$name.clean.script"; then
    echo "$name: the path fails without a fault"
    failures=$((failures + 1))
    continue
  fi
  # The dump sees what the action stores (else "as before" below would prove nothing).
  if ! grep -q '^# fail: all' "$path" && cmp -s "$work/$name/clean/before.txt" "$work/$name/clean/after.txt"; then
    echo "$name: the action changed none of the tables dumped"
    failures=$((failures + 1))
    continue
  fi
  mapfile -t statements <"$work/$name/clean/statements.txt"
  tried=0 before=0
  for i in "${!statements[@]}"; do
    [ -n "$until_pattern" ] && grep -qiE "$until_pattern" <<<"${statements[$i]}" && break
    grep -qiE "$pattern" <<<"${statements[$i]}" || continue
    n=$((i + 1))
    error=${errors[$(((total_tried + tried) % ${#errors[@]}))]}
    {
      echo "$header"
      section "$path" ""
      echo "dump-tables before.txt $dump_tables"
      action "$path" "fail-statement $n $error$arm_extra" expect-told
      echo "expect-tables before.txt $dump_tables"
      section "$path" current
      echo "$again"
      section "$path" stored
    } >"$work/$name.$n.script"
    tried=$((tried + 1))
    ok=0
    run_host "$name/statement-$n" "$work/$name.$n.script" || ok=$?
    transcript=$work/$name/statement-$n/transcript.txt
    if grep -q 'step [0-9]*: expect-tables' "$transcript" 2>/dev/null &&
      ! grep -q '^FAILED.*the tables changed' "$transcript"; then
      before=$((before + 1))
    fi
    if [ $ok -ne 0 ]; then
      echo "$name: statement $n ($error) of ${#statements[@]}: ${statements[$i]:0:160}"
      failures=$((failures + 1))
    fi
  done
  echo "$name: $tried statements failed in turn, $before left the database as it was"
  total_tried=$((total_tried + tried))
  total_before=$((total_before + before))
done
echo "== $engine: $total_paths paths, $total_tried path × statement cases, $total_before left the database exactly as before, $failures failures"
[ $failures -eq 0 ] && [ $total_tried -gt 0 ]
