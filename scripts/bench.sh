#!/usr/bin/env bash
# Builds the benchmarks, starts a throw-away PostgreSQL on a private socket and runs
# the list-model benchmark (extra args: row counts, default 10000 100000 1000000).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
cmake --build build --target benchmarks

PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
WORK=$(mktemp -d /tmp/brimtek-bench.XXXXXX)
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
cat >>"$WORK/data/postgresql.conf" <<CONF
listen_addresses = ''
unix_socket_directories = '$WORK'
fsync = off
synchronous_commit = off
shared_buffers = 256MB
CONF
"${AS[@]}" "$PGBIN/pg_ctl" -D "$WORK/data" -l "$WORK/server.log" -w -t 60 start >/dev/null

export BRIMTEK_TEST_SERVER="$WORK"
export BRIMTEK_TEST_USER=postgres
export QT_QPA_PLATFORM=offscreen
build/bin/bench_listmodel "$@"
