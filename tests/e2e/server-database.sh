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
