#!/usr/bin/env bash
# Builds the shipped account-set templates as pg_dump -Fc files:
#   Kavro.dat  an empty account set (sql/account)
#   yszt.dat   the demonstration set (sql/account, then sql/demo)
# Usage: make-templates.sh MKTEMPLATE_TOOL SQL_FOLDER OUTPUT_FOLDER
set -euo pipefail
TOOL=$1; SQL=$2; OUT=$3
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
WORK=$(mktemp -d /tmp/brimtek-templates.XXXXXX)
chmod 700 "$WORK"
AS=()
if [ "$(id -u)" -eq 0 ]; then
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

mapfile -t ACCOUNT < <(ls "$SQL"/account/*.sql | sort)
DEMO=()
if ls "$SQL"/demo/*.sql >/dev/null 2>&1; then mapfile -t DEMO < <(ls "$SQL"/demo/*.sql | sort); fi

mkdir -p "$OUT"
make_one() {  # name file scripts...
  local db=$1 file=$2; shift 2
  "$PGBIN/createdb" -h "$WORK" -U postgres -T template0 -E UTF8 "$db"
  QT_QPA_PLATFORM=offscreen "$TOOL" "$WORK" "$db" "$@"
  "$PGBIN/pg_dump" -h "$WORK" -U postgres -Fc --no-owner -f "$OUT/$file.tmp" "$db"
  mv "$OUT/$file.tmp" "$OUT/$file"
}
make_one kavro Kavro.dat "${ACCOUNT[@]}"
make_one yszt yszt.dat "${ACCOUNT[@]}" "${DEMO[@]}"
