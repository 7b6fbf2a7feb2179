#!/usr/bin/env bash
# package_test.sh BUILD_DIR VERSION: packs BUILD_DIR with CPack into a temporary folder, unpacks
# the package into a temporary root and runs what it holds.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not make the package"; }
package=$(ls "$work"/out/rpgplay_*.deb)
dpkg-deb -x "$package" "$work/root"
echo "unpacked $(basename "$package")"

bin="$work/root/usr/bin"
programs=(rpgplay rpgplay-info rpgplay-build rpgplay-sample)
for extra in rpgplay-export rpgplay-render rpgplay-replay; do
  [ -e "$build/tools/${extra#rpgplay-}/$extra" ] && programs+=("$extra")
done
for program in "${programs[@]}"; do
  [ -x "$bin/$program" ] || fail "$program is not in /usr/bin of the package"
  # Neither answer may need a display or an archive.
  help=$(env -u DISPLAY "$bin/$program" --help) || fail "$program --help exits with $?"
  grep -qi "usage" <<<"$help" || fail "$program --help prints no usage: $help"
  shown=$(env -u DISPLAY "$bin/$program" --version) || fail "$program --version exits with $?"
  grep -qF "$version" <<<"$shown" || fail "$program --version does not say $version: $shown"
  echo "$program: --help and --version answer"
done
for program in "${programs[@]}"; do
  ls "$work/root/usr/share/man/"man[16]/"$program".[16].gz >/dev/null 2>&1 ||
    fail "no manual page for $program"
done
[ -s "$work/root/usr/share/man/man5/rpgplay-build.5.gz" ] || fail "no manual page of the source format"
if [[ " ${programs[*]} " == *" rpgplay-render "* ]]; then
  [ -s "$work/root/usr/share/rpgplay/screenshots/demo-village.png" ] ||
    fail "no screenshot of the demo"
fi
[ -s "$work/root/usr/share/doc/rpgplay/copyright" ] || fail "no copyright file"
demo="$work/root/usr/share/rpgplay/demo.rpg"
"$bin/rpgplay-info" "$demo" >"$work/info.txt" || fail "rpgplay-info finds problems in the packed demo"
echo "rpgplay-info passes the packed demo"

share="$work/root/usr/share"
entry="$share/applications/io.github.rpgplay.rpgplay.desktop"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the desktop entry does not validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$share/metainfo/io.github.rpgplay.rpgplay.metainfo.xml" \
    >"$work/appstream.log" || { cat "$work/appstream.log" >&2; fail "the AppStream data does not validate"; }
fi
if command -v update-mime-database >/dev/null; then
  mkdir -p "$work/mime/packages"
  cp "$share/mime/packages/rpgplay.xml" "$work/mime/packages/"
  update-mime-database "$work/mime" >"$work/mime.log" 2>&1 || fail "update-mime-database refuses the MIME type"
  grep -q "ARCHINYM.LMP" "$work/mime/magic" || fail "the MIME type has no magic"
  grep -q "x-rpgplay-archive:\*.rpg" "$work/mime/globs" || fail "the MIME type has no *.rpg glob"
fi
# The launcher the desktop entry starts names the player and the demo of the same install.
launcher="$work/root/usr/libexec/rpgplay/rpgplay-desktop"
grep -q "^Exec=/usr/libexec/rpgplay/rpgplay-desktop %f$" "$entry" || fail "unexpected Exec line"
grep -q '"/usr/share/rpgplay/demo.rpg"' "$launcher" || fail "the launcher does not name the demo"
grep -q '"/usr/bin/rpgplay"' "$launcher" || fail "the launcher does not name the player"
echo "desktop entry, AppStream data and MIME type check out"
