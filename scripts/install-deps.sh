#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need.
set -euo pipefail
PACKAGES=(cmake ninja-build ccache g++ pkgconf libgtest-dev qt6-base-dev libqt6opengl6-dev qt6-charts-dev
  libqt6sql6-psql qt6-qpa-plugins libxlsxwriter-dev libzip-dev libfreexl-dev mdbtools-dev libzint-dev
  postgresql-15 xvfb xauth fonts-wqy-microhei poppler-utils libsqlite3-dev qt6-translations-l10n lld
  libreoffice-calc-nogui)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y --no-install-recommends "${PACKAGES[@]}"
fi
