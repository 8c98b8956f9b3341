#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo account set on first use and starts Qarvo.
# Log in as admin with the password 888888.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
BIN=build/bin
if [ ! -f "$BIN/qarvo-demo.db" ]; then
  "$BIN/QarvoSetup" init --sqlite "$BIN/qarvo-demo.db" --admin-password 888888 --demo --ini "$BIN/system.ini"
elif ! grep -q '^DatabaseName=.' "$BIN/system.ini" 2>/dev/null; then
  "$BIN/QarvoSetup" upgrade --sqlite "$BIN/qarvo-demo.db" --ini "$BIN/system.ini"
else
  # Bring an older demo account set up to this build's schema.
  if grep -q '^Driver=SQLite' "$BIN/system.ini"; then
    "$BIN/QarvoSetup" upgrade --sqlite "$BIN/qarvo-demo.db" >/dev/null
  fi
fi
exec "$BIN/Qarvo" "$@"
