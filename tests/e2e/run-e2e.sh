#!/usr/bin/env bash
# Runs one end-to-end script through the reference host on a fresh demo database:
# run-e2e.sh HOST PLUGIN SCRIPT WORKDIR [PG_CLUSTER_DIR]
# With a PostgreSQL test cluster's folder (tests/support/pg-cluster.sh) the database is one of the
# cluster's, named after the work folder, created anew; otherwise a file in the work folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
host=$1 plugin=$2 script=$3 work=$4 cluster=${5:-}

rm -rf "$work"
mkdir -p "$work"
cd "$work"

args=()
while IFS= read -r p; do args+=(--param "$p"); done < <(sed -n 's/^# param: //p' "$script")
while IFS= read -r h; do read -r -a extra <<<"$h"; args+=("${extra[@]}"); done < <(sed -n 's/^# host: //p' "$script")
while IFS= read -r e; do export "${e?}"; done < <(sed -n 's/^# env: //p' "$script")

# A fresh demo database (the host creates none for a named --db).
db=$work/host.db
if [ -n "$cluster" ]; then
  source "$here/server-database.sh"
  db=$(server_database "$cluster" "$work")
fi
"$(dirname "$host")/talvo-sql" --init "$db" >/dev/null
# "# server-setup: STATEMENT" lines prepare a server's database beyond the demo (the server's own SQL).
# The host then logs in as a desktop does (the login talvo, a member of talvo_desktop); the script's own
# statements run as the administrator.
host_db=$db
if [ -n "$cluster" ]; then
  while IFS= read -r statement; do
    PGOPTIONS="-c client_min_messages=warning" psql -X -q -v ON_ERROR_STOP=1 "$db" -c "$statement" >/dev/null
  done < <(sed -n 's/^# server-setup: //p' "$script")
  host_db=$(desktop_login "$db" talvo)
  export TALVO_ADMIN_DB=$db
fi

# "# expect-fail: TEXT": the script must fail at a step whose reason holds TEXT, and the host must end
# with the script-failure status 1, not by a signal nor with a sanitizer's report (those get status 86).
expect_fail=$(sed -n 's/^# expect-fail: //p' "$script" | head -n 1)
if [ -n "$expect_fail" ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}exitcode=86"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}exitcode=86"
fi

status=0
"$host" --db "$host_db" --plugin "$plugin" --script "$script" --transcript "$work/transcript.txt" \
  --sql-trace "$work/trace.sql" "${args[@]}" 2>"$work/stderr.txt" || status=$?
cat "$work/stderr.txt" >&2
if [ -n "$expect_fail" ]; then
  failed=$(grep -m1 '^FAILED at line ' "$work/transcript.txt" 2>/dev/null || true)
  if [ $status -ne 1 ] || grep -q -e 'Sanitizer' -e 'runtime error:' "$work/stderr.txt" ||
    [[ "$failed" != *"$expect_fail"* ]]; then
    echo "expected the script to fail with \"$expect_fail\" and the host to end with status 1;" \
      "status $status, ${failed:-no failure in the transcript}"
    echo "== transcript ($work/transcript.txt)"
    cat "$work/transcript.txt" 2>/dev/null || true
    exit 1
  fi
elif [ $status -ne 0 ]; then
  echo "== transcript ($work/transcript.txt)"
  cat "$work/transcript.txt" 2>/dev/null || true
  exit $status
fi

# NAME.expected: lines that must appear in the transcript, in order; NAME.trace: statements (one line each)
# that must appear in the statement trace, in order.
in_order() {
  local wanted=$1 actual=$2 line_no=0 found want
  while IFS= read -r want; do
    [ -z "$want" ] && continue
    found=$(tail -n +$((line_no + 1)) "$actual" | grep -n -F -x -m1 -- "$want" | cut -d: -f1 || true)
    if [ -z "$found" ]; then
      echo "missing from $actual (after line $line_no): $want"
      echo "== transcript"
      cat transcript.txt
      exit 1
    fi
    line_no=$((line_no + found))
  done < "$wanted"
}
# Whatever the script did, every NUMBER and DATE column still holds only numbers and dates.
if ! "$(dirname "$host")/talvo-sql" --db "$db" --check-types >types.txt; then
  echo "values of another kind stored:"
  cat types.txt
  exit 1
fi
[ -f "${script%.script}.expected" ] && in_order "${script%.script}.expected" transcript.txt
[ -f "${script%.script}.trace" ] && in_order "${script%.script}.trace" trace.sql
# "# check: COMMAND" lines run in the work folder once the script has passed (files it wrote, say).
while IFS= read -r check; do
  if ! bash -c "$check"; then
    echo "check failed: $check"
    exit 1
  fi
done < <(sed -n 's/^# check: //p' "$script")
exit 0
