#!/usr/bin/env bash
# Builds and runs the benchmarks on a generated large shop: on SQLite, then on a throwaway
# local PostgreSQL server. They print figures (p50/p95); nothing passes or fails.
#   scripts/bench.sh [bench_purchase ...]   (default: every bench_* program)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build/bin
benches=("$@")
[ ${#benches[@]} -eq 0 ] && benches=($(ls bench_* 2>/dev/null))
for b in "${benches[@]}"; do
  echo "=== $b on SQLite ==="
  ./"$b" 2>&1 | grep -v propagateSizeHints
  # The grid benchmark measures the widget alone.
  [ "$b" = bench_grid ] && continue
  echo "=== $b on PostgreSQL ==="
  ../../scripts/with-postgres.sh bash -c "./$b --pg \"\$QARVO_TEST_PG\"" 2>&1 | grep -v propagateSizeHints
done
