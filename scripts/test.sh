#!/usr/bin/env bash
# Installs, builds, starts a throw-away PostgreSQL on a private socket and runs
# every test through ctest. The server is stopped and removed on exit. A run that
# finds no test fails; tests that were skipped are listed at the end with the reason.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

source scripts/throwaway-server.sh "max_connections = 300" "full_page_writes = off" "shared_buffers = 256MB"

export QT_QPA_PLATFORM=offscreen
# Each test program writes the tests it skipped, and why, into this folder.
BRIMTEK_TEST_SKIPS=$(mktemp -d /tmp/brimtek-skips.XXXXXX)
export BRIMTEK_TEST_SKIPS
status=0
ctest --test-dir build --output-on-failure --no-tests=error -j "${BRIMTEK_JOBS:-$(nproc)}" "$@" || status=$?
shopt -s nullglob
skipped=()
for f in "$BRIMTEK_TEST_SKIPS"/*.skipped; do
  # A program that skipped nothing may leave an empty file.
  if [ -s "$f" ]; then skipped+=("$f"); fi
done
echo
if [ ${#skipped[@]} -gt 0 ]; then
  echo "Skipped tests (test file: test: reason):"
  for f in "${skipped[@]}"; do
    sed "s|^|  $(basename "$f" .skipped): |" "$f"
  done
else
  echo "Skipped tests: none"
fi
rm -rf "$BRIMTEK_TEST_SKIPS"
exit "$status"
