#!/usr/bin/env bash
# Builds the Debian package into build-pkg/ (or the folder given as $1) with
# Debian's hardening flags, and checks it with lintian: any error or
# warning fails.
#   scripts/package.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-pkg}
scripts/install-deps.sh
# Every hardening feature Debian has, immediate binding included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
rm -f "$dir"/sonvane_*.deb
scripts/build.sh "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONVANE_TESTS=OFF -DSONVANE_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/sonvane_*.deb)
# Errors and warnings fail; what remains is informational (see the README).
lintian --fail-on error,warning --info "$deb"
echo "$deb"
