#!/usr/bin/env bash
# Builds the Debian package: an optimised build in build-package/, then CPack (install rules
# and package settings in packaging/), then lintian. Prints the package's path.
#   scripts/package.sh
#   sudo apt install ./build-package/package/qarvo_<version>_<arch>.deb
# QARVO_PACKAGE_BUILD_DIR=build packages an existing build instead (the package test does, to
# stay quick); QARVO_PACKAGE_OUT sets where the package goes.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -n "${QARVO_SKIP_DEPS:-}" ] || scripts/install-deps.sh
BUILD_DIR=${QARVO_PACKAGE_BUILD_DIR:-build-package}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
ninja -C "$BUILD_DIR" -j"${QARVO_JOBS:-$(nproc)}" Qarvo pos QarvoSetup qarvo_package_docs >&2
OUT=$(realpath -m "${QARVO_PACKAGE_OUT:-$BUILD_DIR/package}")
mkdir -p "$OUT"
(cd "$BUILD_DIR" && cpack -G DEB -B "$OUT" >&2)
rm -rf "$OUT/_CPack_Packages"
deb=$(ls -t "$OUT"/qarvo_*.deb | head -1)
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" >&2
else
  echo "note: lintian is not installed; the package was not checked" >&2
fi
echo "$deb"
