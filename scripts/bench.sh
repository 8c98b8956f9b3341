#!/usr/bin/env bash
# Builds and runs the benchmarks on the generated large shop (bench/LargeShop.h): on SQLite,
# then on a throwaway local PostgreSQL server. They print figures (p50/p95); nothing passes
# or fails. bench_paths prints the table of every interactive path with its target.
#   scripts/bench.sh [bench_paths ...] [-- LargeShop options, e.g. --scale 0.05]
set -euo pipefail
cd "$(dirname "$0")/.."
benches=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do benches+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
if [ ${#benches[@]} -eq 0 ]; then
  scripts/build.sh
else
  ninja -C build -j"${QARVO_JOBS:-$(nproc)}" "${benches[@]}"
fi
export QT_QPA_PLATFORM=offscreen
cd build/bin
[ ${#benches[@]} -eq 0 ] && benches=($(ls bench_* 2>/dev/null))
for b in "${benches[@]}"; do
  echo "=== $b on SQLite ==="
  ./"$b" "$@" 2>&1 | grep -v propagateSizeHints
  # The grid benchmark measures the widget alone.
  [ "$b" = bench_grid ] && continue
  echo "=== $b on PostgreSQL ==="
  ../../scripts/with-postgres.sh bash -c "./$b --pg \"\$QARVO_TEST_PG\" $*" 2>&1 | grep -v propagateSizeHints
done
