#!/usr/bin/env bash
# Installs, builds, starts a throw-away PostgreSQL on a private socket and runs
# every test through ctest. The server is stopped and removed on exit.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

source scripts/throwaway-server.sh "max_connections = 300" "full_page_writes = off" "shared_buffers = 256MB"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
