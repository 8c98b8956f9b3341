#!/usr/bin/env bash
# Runs a command with a throwaway local PostgreSQL server: a new cluster in a temporary
# folder, owned by the postgres user when run as root (initdb refuses root), listening on a
# free local port and a private socket folder. QARVO_TEST_PG holds its connection string.
# The server is stopped and the folder removed when the command ends. QARVO_PG_SERVER_OPTIONS
# adds server settings ("-c shared_buffers=1GB").
set -euo pipefail
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
DIR=$(mktemp -d /tmp/qarvo-pg.XXXXXX)
chmod 755 "$DIR"
as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
[ "$(id -u)" -eq 0 ] && chown postgres "$DIR"
port=55432
while (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; do port=$((port + 1)); done
cleanup() {
  as_pg "$PGBIN/pg_ctl" -D "$DIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$DIR"
}
trap cleanup EXIT
as_pg "$PGBIN/initdb" -D "$DIR/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 >/dev/null
as_pg "$PGBIN/pg_ctl" -D "$DIR/data" -w -l "$DIR/server.log" \
  -o "-p $port -k $DIR -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200 ${QARVO_PG_SERVER_OPTIONS:-}" start >/dev/null
export QARVO_TEST_PG="host=$DIR port=$port user=postgres dbname=postgres"
"$@"
