# Sourced by the scripts that need a PostgreSQL of their own for one run: makes a
# cluster in a fresh folder under /tmp, listening only on a private Unix socket there,
# and stops and removes it when the calling script exits. Afterwards $WORK is the
# socket folder and BRIMTEK_TEST_SERVER / BRIMTEK_TEST_USER name the server and the
# program's role (brimtek, no superuser) for the test fixture. Extra postgresql.conf lines may be passed as arguments.
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
WORK=$(mktemp -d /tmp/brimtek-pg.XXXXXX)
chmod 700 "$WORK"
PG_AS=()
if [ "$(id -u)" -eq 0 ]; then
  # PostgreSQL refuses to run as root: the cluster belongs to the postgres user.
  chown postgres:postgres "$WORK"
  PG_AS=(runuser -u postgres --)
fi
stop_throwaway_server() {
  "${PG_AS[@]}" "$PGBIN/pg_ctl" -D "$WORK/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap stop_throwaway_server EXIT

"${PG_AS[@]}" "$PGBIN/initdb" -D "$WORK/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$WORK/initdb.log" 2>&1 \
  || { cat "$WORK/initdb.log"; exit 1; }
{
  printf "listen_addresses = ''\nunix_socket_directories = '%s'\nfsync = off\nsynchronous_commit = off\n" "$WORK"
  for line in "$@"; do printf '%s\n' "$line"; done
} >>"$WORK/data/postgresql.conf"
"${PG_AS[@]}" "$PGBIN/pg_ctl" -D "$WORK/data" -l "$WORK/server.log" -w -t 60 start >/dev/null

# Everything runs as the program's own role, as the program does: it owns the
# databases it makes and may create them, and is no superuser.
"${PG_AS[@]}" "$PGBIN/psql" -h "$WORK" -U postgres -d postgres -qAtX -v ON_ERROR_STOP=1 \
  -c "create role brimtek login createdb" >/dev/null

export BRIMTEK_TEST_SERVER="$WORK"
export BRIMTEK_TEST_USER=brimtek
