# Sourced by the end-to-end drivers. server_database CLUSTER_DIR WORKDIR prints the connection string of
# a database of the test cluster named after WORKDIR, dropped and created anew (empty).
server_database() {
  local admin name
  admin=$(cat "$1/url")
  name=e2e_$(basename "$2" | tr -c 'a-zA-Z0-9_\n' '_' | tr 'A-Z' 'a-z')
  PGOPTIONS="-c client_min_messages=warning" psql -X -q -v ON_ERROR_STOP=1 "$admin" \
    -c "DROP DATABASE IF EXISTS $name WITH (FORCE)" -c "CREATE DATABASE $name" >&2
  echo "${admin%/*}/$name"
}

# desktop_login ADMIN_ADDRESS LOGIN prints the connection string of the same database for LOGIN, a role
# of the cluster that logs in and is a member of talvo_desktop (made by talvo-sql --init), created when
# missing: the way a desktop reaches a server.
desktop_login() {
  PGOPTIONS="-c client_min_messages=warning" psql -X -q -v ON_ERROR_STOP=1 "$1" \
    -c "DO \$\$ BEGIN CREATE ROLE $2 LOGIN; EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END \$\$" \
    -c "GRANT talvo_desktop TO $2" >&2
  echo "$1" | sed "s|://[^@]*@|://$2@|"
}

# host_database CLUSTER_DIR WORKDIR TALVO_SQL prints the connection string of a database of the test
# cluster named after WORKDIR, created anew as a host database with its demo data (talvo-sql --init).
host_database() {
  local db
  db=$(server_database "$1" "$2")
  PGOPTIONS="-c client_min_messages=warning" "$3" --init "$db" >/dev/null
  echo "$db"
}
