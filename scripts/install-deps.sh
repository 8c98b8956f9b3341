#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Qarvo need, only when missing.
set -euo pipefail
PKGS=(
  cmake ninja-build ccache g++ lld pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  qt6-serialport-dev qt6-charts-dev libqt6opengl6-dev libqt6svg6-dev qt6-translations-l10n
  libsodium-dev libzint-dev libxlsxwriter-dev libsqlite3-dev libpq-dev
  fonts-noto-cjk postgresql sqlite3 xdg-utils
  dpkg-dev lintian
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
