#!/usr/bin/env bash
# Pictures of the start-up windows (splash, account dialog pages, account creation and
# options, own organisation) in Chinese and English, under Xvfb, into docs/screens/.
# Needs a build (scripts/build.sh); starts a throw-away PostgreSQL like scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
WORK=$(mktemp -d /tmp/brimtek-screens.XXXXXX)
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
BRIMTEK_TEST_SERVER="$WORK" BRIMTEK_TEST_USER=postgres BRIMTEK_SCREENS_DIR="$PWD/docs/screens" \
  QT_QPA_PLATFORM=xcb xvfb-run -a build/bin/test_accountwindows --gtest_filter='*Screenshots'
