#!/usr/bin/env bash
# Builds the Debian package rpgplay_VERSION_ARCH.deb: installs what it needs (scripts/setup.sh),
# makes an optimised build in build-package/ (BUILD_DIR overrides), packs it with CPack and checks
# it with lintian. The package's path is the last line printed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh
build=${BUILD_DIR:-build-package}
# Debian's own compiler and linker flags, with every hardening feature on.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRPGPLAY_TESTS=OFF \
  -DRPGPLAY_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j "${RPGPLAY_JOBS:-$(nproc)}"
rm -f "$build"/rpgplay_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/rpgplay_*.deb)
# Errors fail the build; warnings are printed for a person to read.
lintian --fail-on error "$package"
echo "$package"
