#!/usr/bin/env bash
# The long forms of the reliability tests: a minute of concurrent workstations, 50 kills in the
# middle of saves, thousands of random operations; on SQLite, then on a throwaway PostgreSQL.
# The test command runs the same tests in their short form.
#   QARVO_SEED=N scripts/stress.sh   replays one seed of the random sequences
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen QARVO_LONG_TESTS=1
cd build
tests='tst_concurrency|tst_crash|tst_randomops|tst_badinput'
echo "=== Long reliability tests on SQLite ==="
env -u QARVO_TEST_PG ctest --output-on-failure -V -R "$tests" | grep -E "QINFO|PASS|FAIL|tests passed"
echo "=== Long reliability tests on PostgreSQL ==="
../scripts/with-postgres.sh ctest --output-on-failure -V -R "$tests" | grep -E "QINFO|PASS|FAIL|tests passed"
