#!/usr/bin/env bash
# tests/database/pg_server.sh start|stop STATE
#   start: a private PostgreSQL 15 server for the database tests, with
#   password authentication (so that user id and password matter), its data
#   folder and socket in a temporary folder of its own and no TCP port. STATE
#   (a folder of the build) receives what the tests need:
#     odbcinst.ini   the ODBC drivers (point ODBCSYSINI at STATE)
#     socket_dir     the folder of the server's socket
#     odbc.ini       two data sources for the link's own tests: tarvo_pg (the
#                    database tarvo) and tarvo_lite (STATE/link.db)
#     server.log     the server's log (connections are logged)
#   The roles: tarvo_admin (superuser) and tarvo, the tests' user, with the
#   passwords below; the database tarvo belongs to tarvo.
#   stop: ends the server that start left in STATE and removes its folder.
#   A server of an earlier run that was never stopped is stopped first.
# The server refuses to run as root: as root it runs as the postgres user.
set -euo pipefail

action=${1:?start or stop}
state=${2:?state folder}
bin=/usr/lib/postgresql/15/bin
port=5432
admin_password=admin-pw-7f3c
user_password=tarvo-pw-91ad

as_server() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop_server() {
  [ -f "$state/socket_dir" ] || return 0
  local dir
  dir=$(cat "$state/socket_dir")
  if [ -n "$dir" ] && [ -d "$dir/data" ]; then
    as_server "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  case "$dir" in /tmp/tarvo-pg.*) rm -rf "$dir" ;; esac
  rm -f "$state/socket_dir"
}

case "$action" in
  stop)
    stop_server
    exit 0 ;;
  start) ;;
  *) echo "pg_server.sh: start or stop" >&2; exit 2 ;;
esac

mkdir -p "$state"
stop_server
dir=$(mktemp -d /tmp/tarvo-pg.XXXXXX)
echo "$dir" > "$state/socket_dir"
# A failed start leaves nothing running.
trap 'stop_server' ERR
chmod 755 "$dir"
[ "$(id -u)" -eq 0 ] && chown postgres "$dir"
printf '%s\n' "$admin_password" > "$dir/admin_pw"
[ "$(id -u)" -eq 0 ] && chown postgres "$dir/admin_pw"
as_server "$bin/initdb" -D "$dir/data" -U tarvo_admin --pwfile="$dir/admin_pw" \
  --auth-local=scram-sha-256 --auth-host=scram-sha-256 -E UTF8 --locale=C --no-sync \
  >"$state/initdb.log" 2>&1
rm -f "$dir/admin_pw"
: > "$state/server.log"
chmod 666 "$state/server.log"
as_server "$bin/pg_ctl" -D "$dir/data" -l "$state/server.log" -w -t 60 \
  -o "-k $dir -p $port -c listen_addresses= -c log_connections=on -c fsync=off" start >/dev/null

PGPASSWORD=$admin_password "$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -p $port -U tarvo_admin -d postgres <<SQL
CREATE ROLE tarvo LOGIN PASSWORD '$user_password';
CREATE DATABASE tarvo OWNER tarvo;
SQL

odbc=/usr/lib/x86_64-linux-gnu/odbc
cat > "$state/odbcinst.ini" <<INI
[PostgreSQL]
Description=PostgreSQL
Driver=$odbc/psqlodbca.so
Debug=0
CommLog=0

[SQLite3]
Description=SQLite 3
Driver=$odbc/libsqlite3odbc.so
INI
cat > "$state/odbc.ini" <<INI
[tarvo_pg]
Driver=PostgreSQL
Servername=$dir
Port=$port
Database=tarvo

[tarvo_lite]
Driver=SQLite3
Database=$state/link.db
INI
rm -f "$state/link.db"
trap - ERR
