#!/usr/bin/env bash
# Builds the benchmarks optimised (Release, in build-bench/, as the shop runs them) and runs
# them on the generated large shop (bench/LargeShop.h): on SQLite, then on one throwaway local
# PostgreSQL server that keeps the generated shop for every benchmark of the run. They print
# figures (p50/p95); nothing passes or fails. bench_paths prints the table of every
# interactive path with its target.
#   scripts/bench.sh [bench_paths ...] [-- LargeShop options, e.g. --scale 0.05]
# QARVO_BENCH_PG="host=… dbname=…" runs the PostgreSQL part on that server instead (the
# generated shop stays there as a database of its own between runs).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
benches=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do benches+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
BUILD_DIR=${QARVO_BENCH_BUILD_DIR:-build-bench}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
if [ ${#benches[@]} -eq 0 ]; then
  benches=($(ls bench/ | sed -n 's/^\(bench_[a-z_]*\)\.cpp$/\1/p'))
fi
ninja -C "$BUILD_DIR" -j"${QARVO_JOBS:-$(nproc)}" "${benches[@]}"
export QT_QPA_PLATFORM=offscreen
export QARVO_BENCH_CACHE=${QARVO_BENCH_CACHE:-$ROOT/$BUILD_DIR/bench-cache}
cd "$BUILD_DIR/bin"
for b in "${benches[@]}"; do
  echo "=== $b on SQLite ==="
  ./"$b" "$@" 2>&1 | grep -v propagateSizeHints
done
pg_part() {
  for b in "${benches[@]}"; do
    # The grid benchmark measures the widget alone.
    [ "$b" = bench_grid ] && continue
    echo "=== $b on PostgreSQL ==="
    ./"$b" --pg "$QARVO_BENCH_PG" "$@" 2>&1 | grep -v propagateSizeHints
  done
}
if [ -n "${QARVO_BENCH_PG:-}" ]; then
  pg_part "$@"
else
  export -f pg_part
  export BENCH_LIST="${benches[*]}"
  # A shop's server keeps its working set in memory: room for the whole large shop, in huge
  # pages (docs/benchmarks.md): with 4 KB pages every new session faults on each page of
  # the buffers it first reads, and a program's first large window pays for it. As root the
  # run reserves the pages it needs and gives them back at the end; otherwise the server
  # takes them when the machine has them reserved, or runs without.
  HUGE=/proc/sys/vm/nr_hugepages
  WANT=700
  if [ "$(id -u)" = 0 ] && [ -w "$HUGE" ] && [ "$(cat "$HUGE")" -lt "$WANT" ]; then
    OLD_HUGE=$(cat "$HUGE")
    trap 'echo "$OLD_HUGE" > "$HUGE"' EXIT
    echo "$WANT" > "$HUGE" || true
  fi
  [ "$(cat "$HUGE" 2>/dev/null || echo 0)" -ge 600 ] || echo "note: no huge pages reserved (vm.nr_hugepages); PostgreSQL runs with 4 KB pages"
  export QARVO_PG_SERVER_OPTIONS="-c shared_buffers=1GB -c huge_pages=try"
  "$ROOT/scripts/with-postgres.sh" bash -c 'benches=($BENCH_LIST); QARVO_BENCH_PG="$QARVO_TEST_PG"; pg_part "$@"' pg "$@"
fi
