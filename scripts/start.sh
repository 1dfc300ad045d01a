#!/usr/bin/env bash
# Installs, builds and starts the program. With the server name left empty the
# program creates and starts its own PostgreSQL cluster on first use.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  echo "No display: running under Xvfb (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1600x1000x24" build/bin/brimtek "$@"
fi
exec build/bin/brimtek "$@"
