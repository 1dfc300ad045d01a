#!/usr/bin/env bash
# Configures and builds into build/ (Ninja, ccache). Under CI (CI set) the build carries
# no debug information and also builds the benchmarks, so that they cannot rot unseen.
set -euo pipefail
cd "$(dirname "$0")/.."
debug_info=ON
targets=(all)
case "${CI:-}" in
  ""|0|false|FALSE|no|off) ;;
  *) debug_info=OFF; targets+=(benchmarks) ;;
esac
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DBRIMTEK_DEBUG_INFO="$debug_info" >/dev/null
cmake --build build --parallel "${BRIMTEK_JOBS:-$(nproc)}" --target "${targets[@]}"
