#!/usr/bin/env bash
# Builds the Debian package into build-pkg/ (or the folder given as $1) with
# Debian's hardening flags, and checks it with lintian: any error fails.
#   scripts/package.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-pkg}
scripts/install-deps.sh
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
rm -f "$dir"/sonvane_*.deb
scripts/build.sh "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONVANE_TESTS=OFF -DSONVANE_BENCH=OFF
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/sonvane_*.deb)
# Errors fail the build; the warnings that stay are explained in the README.
lintian --fail-on error --info "$deb"
echo "$deb"
