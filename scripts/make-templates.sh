#!/usr/bin/env bash
# Writes the shipped account-set templates as pg_dump -Fc files:
#   Kavro.dat  an empty account set (sql/account)
#   yszt.dat   the demonstration set (sql/account, then sql/demo)
# on a throw-away PostgreSQL with a private socket. The build runs it (sql/CMakeLists.txt).
# Usage: make-templates.sh MAKETEMPLATES_TOOL SQL_FOLDER OUTPUT_FOLDER
set -euo pipefail
TOOL=$1; SQL=$2; OUT=$3
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
WORK=$(mktemp -d /tmp/brimtek-templates.XXXXXX)
chmod 700 "$WORK"
AS=()
if [ "$(id -u)" -eq 0 ]; then
  # PostgreSQL refuses to run as root: the cluster belongs to the postgres user.
  chown postgres:postgres "$WORK"
  AS=(runuser -u postgres --)
fi
cleanup() {
  "${AS[@]}" "$PGBIN/pg_ctl" -D "$WORK/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT

"${AS[@]}" "$PGBIN/initdb" -D "$WORK/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$WORK/initdb.log" 2>&1 \
  || { cat "$WORK/initdb.log"; exit 1; }
printf "listen_addresses = ''\nunix_socket_directories = '%s'\nfsync = off\n" "$WORK" >>"$WORK/data/postgresql.conf"
"${AS[@]}" "$PGBIN/pg_ctl" -D "$WORK/data" -l "$WORK/server.log" -w -t 60 start >/dev/null

mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$WORK" "$TOOL" --server "$WORK" --user postgres --sql "$SQL" --out "$OUT"
