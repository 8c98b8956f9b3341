#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo account set on first use and starts Qarvo.
# Log in as admin with the password 888888.
# Account sets live in the user's data folder, never beside the program or among documents.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
BIN=build/bin
DATA="${XDG_DATA_HOME:-$HOME/.local/share}/Qarvo"
DEMO="$DATA/qarvo-demo.db"
mkdir -p "$DATA"
if [ ! -f "$DEMO" ]; then
  "$BIN/QarvoSetup" init --sqlite "$DEMO" --admin-password 888888 --demo --ini "$BIN/system.ini"
elif ! grep -q '^DatabaseName=.' "$BIN/system.ini" 2>/dev/null; then
  "$BIN/QarvoSetup" upgrade --sqlite "$DEMO" --ini "$BIN/system.ini"
elif grep -qF "DatabaseName=$DEMO" "$BIN/system.ini"; then
  # Bring the demo account set up to this build's schema.
  "$BIN/QarvoSetup" upgrade --sqlite "$DEMO" >/dev/null
fi
exec "$BIN/Qarvo" "$@"
