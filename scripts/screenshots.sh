#!/usr/bin/env bash
# Pictures of the message dialog, every kind in Chinese and English, under Xvfb,
# into docs/screens/. Needs a build (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
BRIMTEK_SCREENSHOT_DIR="$PWD/docs/screens" QT_QPA_PLATFORM=xcb xvfb-run -a build/bin/core_qtests tst_messagebox screenshots
# The customer editor needs an account set: a throw-away server for that run.
source scripts/throwaway-server.sh
BRIMTEK_SCREENSHOT_DIR="$PWD/docs/screens" QT_QPA_PLATFORM=xcb xvfb-run -a build/bin/basedata_tests test_partners \
  --gtest_filter='Partners.Screenshot'
