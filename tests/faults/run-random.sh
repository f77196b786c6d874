#!/usr/bin/env bash
# Drives the commission windows at random on one engine and checks what each run leaves:
#   run-random.sh HOST PLUGIN WORKDIR SEEDS STEPS [PG_CLUSTER_DIR]
#   run-random.sh --seconds N HOST PLUGIN WORKDIR FIRST_SEED STEPS [PG_CLUSTER_DIR]
# SEEDS is a list ("1 2 3"); with --seconds, seeds from FIRST_SEED on run until N seconds have passed.
# Each seed runs `random-actions SEED STEPS` on a fresh demo database; afterwards there must be no crash
# and no sanitizer report, every window closed, no criterion, tax or band row of a type that does not
# exist, only numbers and dates in number and date columns, and every stored type must open and save
# again without a refusal. A failing seed prints its steps and leaves WORKDIR/SEED/regression.script, a
# script that replays them with the same checks (to keep under tests/e2e/ once its fault is fixed).
set -uo pipefail
seconds=
if [ "${1:-}" = --seconds ]; then
  seconds=$2
  shift 2
fi
host=$1 plugin=$2 work=$3 seeds=$4 steps=$5 cluster=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
host=$(realpath "$host") plugin=$(realpath "$plugin")
sql_tool=$(dirname "$host")/talvo-sql
engine=embedded
[ -n "$cluster" ] && engine=server

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

children="tipo_comissao_imposto tipo_comissao_variavel criterio_comissao_fixa criterio_comissao_sobre_preco
  criterio_comissao_margem comissao_variavel_volume comissao_variavel_indicador"
# The checks after a run, as script steps.
checks() {
  local t
  for t in $children; do
    echo "expect-sql \"select count(*) from talvo_fin.$t c where not exists (select 1 from talvo_fin.tipo_comissao t where t.id_tipo_comissao = c.id_tipo_comissao)\" 0"
  done
}

fresh_database() { # fresh_database DIR
  if [ -n "$cluster" ]; then
    source "$here/../e2e/server-database.sh"
    server_database "$cluster" "$1"
  else
    echo "$1/host.db"
  fi
}

source "$here/../e2e/server-database.sh"

host_run() { # host_run DIR DB SCRIPT: 0 when the script ran through without a crash or a sanitizer's report
  local status=0 address=$2
  if [ -n "$cluster" ]; then # the host logs in as a desktop does; the script's own statements as the administrator
    export TALVO_ADMIN_DB=$2
    address=$(desktop_login "$2" talvo)
  fi
  # Printing goes to a PDF file (no print dialog); a run that hangs is ended and counts as failed.
  (cd "$1" && LC_ALL=pt_BR.UTF-8 TALVO_REPORT_PRINTER_PDF=$1/printed.pdf exec timeout -k 10 $((steps + 300)) \
    "$host" --db "$address" --plugin "$plugin" --script "$3" --transcript "${3%.script}.transcript") \
    2>>"$1/stderr.txt" || status=$?
  [ $status -eq 0 ] && ! grep -q -e 'Sanitizer' -e 'runtime error:' "$1/stderr.txt"
}

# run_seed SEED: one run and its checks; prints what failed.
run_seed() {
  local seed=$1 dir=$work/$1 db ids
  mkdir -p "$dir"
  db=$(fresh_database "$dir")
  "$sql_tool" --init "$db" >/dev/null || return 1
  { echo "random-actions $seed $steps replay.script"; checks; } >"$dir/random.script"
  if ! host_run "$dir" "$db" random.script; then
    echo "seed $seed: $(grep -m1 '^FAILED' "$dir/random.transcript" 2>/dev/null || grep -m1 -e Sanitizer -e 'runtime error' -e 'talvo-host' "$dir/stderr.txt" || echo 'the host hung or ended abnormally')"
    return 1
  fi
  if ! "$sql_tool" --db "$db" --check-types >"$dir/types.txt"; then
    echo "seed $seed: values of another type stored: $(head -n 3 "$dir/types.txt")"
    return 1
  fi
  # Every type stored opens and saves again as it is.
  ids=$("$sql_tool" --db "$db" "select id_tipo_comissao from talvo_fin.tipo_comissao order by 1" | tail -n +2)
  {
    echo "call ex_tipo_comissao modeless"
    for id in $ids; do
      echo "select F_Tipo_Comissao.DBGrid1 ID_TIPO_COMISSAO $id"
      echo "click F_Tipo_Comissao.B_Altera"
      echo "expect-window F_Tipo_Comissao_Detalhe"
      echo "click F_Tipo_Comissao_Detalhe.B_Grava"
      echo "expect-no-window F_Tipo_Comissao_Detalhe"
    done
  } >"$dir/resave.script"
  if ! host_run "$dir" "$db" resave.script; then
    echo "seed $seed: a stored type does not save again: $(grep -m1 '^FAILED' "$dir/resave.transcript" 2>/dev/null || tail -n 2 "$dir/stderr.txt")"
    return 1
  fi
}

report_failure() { # report_failure SEED
  local dir=$work/$1
  {
    echo "# Replay of random-actions $1 $steps ($engine), with the checks of the random run."
    echo "# env: LC_ALL=pt_BR.UTF-8"
    grep -v '^#' "$dir/replay.script" 2>/dev/null
    checks
  } >"$dir/regression.script"
  echo "   replay: $dir/regression.script (the steps of seed $1, $(grep -vc '^#' "$dir/replay.script" 2>/dev/null || echo 0) lines); last steps:"
  grep -v '^#' "$dir/replay.script" 2>/dev/null | tail -n 8 | sed 's/^/     /'
}

ran=0 failed=0 failing=()
start=$SECONDS
if [ -n "$seconds" ]; then
  seed=$seeds
  while [ $((SECONDS - start)) -lt "$seconds" ]; do
    if ! run_seed "$seed"; then
      report_failure "$seed"
      failed=$((failed + 1))
      failing+=("$seed")
    else
      rm -rf "${work:?}/$seed"
    fi
    ran=$((ran + 1))
    seed=$((seed + 1))
  done
else
  for seed in $seeds; do
    if ! run_seed "$seed"; then
      report_failure "$seed"
      failed=$((failed + 1))
      failing+=("$seed")
    fi
    ran=$((ran + 1))
  done
fi
echo "== $engine: $ran seeds of $steps steps ($((ran * steps)) steps) in $((SECONDS - start)) s, $failed failed${failing[*]:+: seeds ${failing[*]}}"
[ "$failed" -eq 0 ]
