#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite on SQLite and then on a
# throwaway local PostgreSQL server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build
echo "=== Tests on SQLite ==="
env -u QARVO_TEST_PG ctest --output-on-failure -j"$(nproc)"
echo "=== Tests on PostgreSQL ==="
../scripts/with-postgres.sh ctest --output-on-failure -j"$(nproc)"
