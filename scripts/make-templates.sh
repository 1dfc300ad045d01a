#!/usr/bin/env bash
# Writes the shipped account-set templates as pg_dump -Fc files:
#   Kavro.dat  an empty account set (sql/account)
#   yszt.dat   the demonstration set (sql/account, then sql/demo)
# and, when UPGRADE_FILE is given, the upgrade package made from the empty set,
# on a throw-away PostgreSQL with a private socket. The build runs it (sql/CMakeLists.txt).
# Usage: make-templates.sh MAKETEMPLATES_TOOL SQL_FOLDER OUTPUT_FOLDER [UPGRADE_FILE]
set -euo pipefail
TOOL=$1; SQL=$2; OUT=$3; UPGRADE=${4:-}
set --   # the server script reads its arguments as settings
source "$(dirname "$0")/throwaway-server.sh"

mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$WORK" "$TOOL" --server "$WORK" --user "$BRIMTEK_TEST_USER" --sql "$SQL" --out "$OUT" \
  ${UPGRADE:+--upgrade "$UPGRADE"}
