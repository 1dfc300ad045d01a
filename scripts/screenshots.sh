#!/usr/bin/env bash
# Makes every picture of docs/screens with build/tools/brimtek-screens: the message
# dialog, the grid, the start-up windows, the goods card, the customer editor, the
# goods picker, the main window and the report designer, in the languages they come
# in. Runs under Xvfb with a throw-away PostgreSQL for the windows that need an
# account set. Needs a build (scripts/build.sh).
#   scripts/screenshots.sh [-o FOLDER]    (default: docs/screens)
set -euo pipefail
cd "$(dirname "$0")/.."
out="$PWD/docs/screens"
if [ "${1:-}" = "-o" ] && [ -n "${2:-}" ]; then
  out=$(realpath -m "$2")
elif [ $# -gt 0 ]; then
  echo "usage: $0 [-o FOLDER]" >&2
  exit 2
fi
set --   # the server script reads its arguments as settings
source scripts/throwaway-server.sh
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" build/tools/brimtek-screens "$out"
