#!/usr/bin/env bash
# tests/database/run_model_test.sh TARVO STATE MODELS NAME WORK
#   One transcript test against real data sources: MODELS/NAME.sql sets the
#   tables up in a fresh SQLite file and in a fresh PostgreSQL database of
#   the server that pg_server.sh left in STATE; MODELS/NAME.tvf is fed to
#   TARVO in the folder WORK with two data sources, LITE (the SQLite file)
#   and PG (the PostgreSQL database); then MODELS/NAME.check.sql reads the
#   tables back with sqlite3 and psql, and the count of the engine's
#   connections to PostgreSQL is added. The whole must equal MODELS/NAME.out
#   (trailing blanks ignored; the run time of a summary reads <seconds>, the
#   server's folder /tmp/tarvo-pg.<server>).
#   The tests' password (and the wrong one they try) must appear nowhere in
#   what the engine printed.
set -euo pipefail

tarvo=$(realpath "$1") state=$(realpath "$2") models=$(realpath "$3") name=$4 work=$5
password=tarvo-pw-91ad
admin_password=admin-pw-7f3c
socket=$(cat "$state/socket_dir")
database="t_$name"

rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
cd "$work"

export PGOPTIONS='-c client_min_messages=warning'
pg() { PGPASSWORD=$password psql -X -q -v ON_ERROR_STOP=1 -h "$socket" -U tarvo -d "$database" "$@"; }
PGPASSWORD=$admin_password psql -X -q -h "$socket" -U tarvo_admin -d postgres \
  -c "DROP DATABASE IF EXISTS $database" -c "CREATE DATABASE $database OWNER tarvo" >/dev/null
sqlite3 -batch lite.db < "$models/$name.sql"
pg -f "$models/$name.sql" >/dev/null

cat > odbc.ini <<INI
[LITE]
Driver=SQLite3
Database=$work/lite.db

[PG]
Driver=PostgreSQL
Servername=$socket
Port=5432
Database=$database
INI

log_lines_before=$(wc -l < "$state/server.log")
ODBCSYSINI=$state ODBCINI=$work/odbc.ini "$tarvo" < "$models/$name.tvf" > transcript.txt 2>&1 || true
# Neither the tests' password nor the wrong one that the tests try appears.
if grep -q -e "$password" -e "wrong-pw-33" transcript.txt; then
  echo "a password appears in the engine's output" >&2
  exit 1
fi
connections=$(tail -n +"$((log_lines_before + 1))" "$state/server.log" |
  grep "connection authorized: user=tarvo database=$database" | grep -vc "application_name=psql" || true)

{
  sed -E -e 's/(Elapsed runtime seconds:) +[0-9]+\.[0-9][0-9]/\1 <seconds>/' \
    -e "s#$socket#/tmp/tarvo-pg.<server>#g" transcript.txt
  echo "--- sqlite"
  sqlite3 -batch lite.db < "$models/$name.check.sql"
  echo "--- postgresql"
  pg -A -t -F '|' -f "$models/$name.check.sql"
  echo "--- postgresql connections: $connections"
} > actual.txt

if ! diff -u <(sed 's/[[:space:]]*$//' "$models/$name.out") <(sed 's/[[:space:]]*$//' actual.txt) > diff.txt; then
  cat diff.txt
  echo "output differs from $models/$name.out (actual: $work/actual.txt)" >&2
  exit 1
fi
