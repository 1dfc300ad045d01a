#!/usr/bin/env bash
# Pictures of the goods card (Chinese, with demonstration data), under Xvfb, into
# docs/screens/. Needs a build (scripts/build.sh); starts a throw-away PostgreSQL like
# scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
set --   # the server script reads its arguments as settings
source scripts/throwaway-server.sh
BRIMTEK_TEST_SERVER="$WORK" BRIMTEK_TEST_USER=postgres BRIMTEK_SCREENS_DIR="$PWD/docs/screens" \
  QT_QPA_PLATFORM=xcb xvfb-run -a build/bin/basedata_tests test_goodsedit --gtest_filter='*Screenshots'
