#!/usr/bin/env bash
# The Debian package as a shop gets it: built from the build tree (stripped), its file list
# checked, unpacked into a temporary root; there the installed QarvoSetup makes the demo shop
# in a fresh home and the installed Qarvo starts, offscreen, to its login dialog.
#   tst_package.sh <source dir> <build dir>
set -euo pipefail
SRC=$1
BUILD=$2
if [ -n "${QARVO_TEST_PG:-}" ]; then
  echo "the package is tested once, in the SQLite half of the run"
  exit 77
fi
WORK=$(mktemp -d /tmp/qarvo-package.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

deb=$(QARVO_SKIP_DEPS=1 QARVO_PACKAGE_BUILD_DIR="$BUILD" QARVO_PACKAGE_OUT="$WORK/out" QARVO_JOBS=1 "$SRC/scripts/package.sh")
[ -f "$deb" ] || fail "no package was built"
echo "package: $(basename "$deb") ($(du -h "$deb" | cut -f1))"

# The package's control data and file list.
control=$(dpkg-deb --field "$deb")
echo "$control" | grep -q '^Package: qarvo$' || fail "package name"
depends=$(echo "$control" | sed -n 's/^Depends: //p')
for d in libqt6core6 libqt6widgets6 libsodium libqt6sql6-sqlite libqt6sql6-psql fonts-noto-cjk; do
  echo "$depends" | grep -q "$d" || fail "Depends lacks $d: $depends"
done
files=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for f in ./usr/bin/Qarvo ./usr/bin/pos ./usr/bin/QarvoSetup \
         ./usr/share/qarvo/help/index.html ./usr/share/qarvo/templates/list.json ./usr/share/qarvo/templates/receipt.json \
         ./usr/share/qarvo/system.ini ./usr/share/applications/qarvo.desktop ./usr/share/applications/qarvo-pos.desktop \
         ./usr/share/applications/qarvo-setup.desktop ./usr/share/icons/hicolor/scalable/apps/qarvo.svg \
         ./usr/share/doc/qarvo/copyright ./usr/share/man/man1/QarvoSetup.1.gz; do
  echo "$files" | grep -qx "$f" || fail "the package lacks $f"
done
echo "$files" | grep -q '^./usr/bin/tst_' && fail "a test program is in the package"

ROOT="$WORK/root"
dpkg-deb -x "$deb" "$ROOT"
for entry in qarvo:澄序汽车美容维修管理系统:Qarvo qarvo-pos:前台收银:pos qarvo-setup:帐套设置:QarvoSetup; do
  IFS=: read -r file name exec <<<"$entry"
  desktop="$ROOT/usr/share/applications/$file.desktop"
  grep -qx "Name=$name" "$desktop" || fail "$file.desktop is not named $name"
  grep -qx "Exec=$exec" "$desktop" || fail "$file.desktop does not start $exec"
  grep -q '^Categories=Office;' "$desktop" || fail "$file.desktop is not in the office menu"
  [ -x "$ROOT/usr/bin/$exec" ] || fail "$exec is not a program"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$ROOT"/usr/share/applications/*.desktop
fi

# A fresh user of the installed programs.
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share"
mkdir -p "$HOME"
unset QARVO_INI
"$ROOT/usr/bin/QarvoSetup" --help | grep -q copy || fail "QarvoSetup --help"
demo="$XDG_DATA_HOME/Qarvo/qarvo-demo.db"
"$ROOT/usr/bin/QarvoSetup" init --sqlite "$demo" --admin-password 888888 --demo --ini "$XDG_CONFIG_HOME/Qarvo/system.ini"
"$ROOT/usr/bin/QarvoSetup" check --sqlite "$demo"
grep -q "^DatabaseName=$demo" "$XDG_CONFIG_HOME/Qarvo/system.ini" || fail "system.ini in the user's configuration folder"
out=$(QARVO_SMOKE_LOGIN=1 timeout 120 "$ROOT/usr/bin/Qarvo" 2>&1) || fail "Qarvo did not reach its login: $out"
echo "$out" | grep -q "^login dialog: 登 录" || fail "Qarvo did not show its login dialog: $out"
out=$(QARVO_SMOKE_LOGIN=1 timeout 120 "$ROOT/usr/bin/pos" 2>&1) || fail "pos did not reach its login: $out"
echo "$out" | grep -q "^login dialog: 登 录" || fail "pos did not show its login dialog: $out"
echo "PASS"
