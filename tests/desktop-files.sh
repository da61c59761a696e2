#!/usr/bin/env bash
# Checks what the desktop reads from an install: the files land where
# desktops look, the menu and autostart entries and the AppStream data pass
# their validators, the icon's pictures have their sizes, and the manual
# page documents every option of --help.
#   tests/desktop-files.sh source-dir build-dir path/to/sonvane
set -euo pipefail
src=$1
build=$2
bin=$3
fail() { echo "FAIL: $*"; exit 1; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null

id=io.github.tarkel.sonvane
for f in usr/bin/sonvane usr/share/applications/sonvane.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/man/man1/sonvane.1.gz usr/share/icons/hicolor/scalable/apps/sonvane.svg \
         etc/xdg/autostart/sonvane.desktop usr/share/sonvane/cards/classic-codec.json \
         usr/share/doc/sonvane/copyright usr/share/doc/sonvane/changelog.gz; do
  [ -f "$root/$f" ] || fail "$f is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/sonvane.png
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  file "$png" | grep -q "PNG image data, $size x $size" || fail "$(file "$png")"
done

desktop-file-validate "$root/usr/share/applications/sonvane.desktop" "$root/etc/xdg/autostart/sonvane.desktop" \
  || fail "desktop-file-validate"
grep -qx 'Categories=AudioVideo;Audio;Mixer;Qt;' "$root/usr/share/applications/sonvane.desktop" || fail "categories"
grep -qx 'X-GNOME-Autostart-enabled=true' "$root/etc/xdg/autostart/sonvane.desktop" || fail "autostart switch"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"

# Every option of --help is in the manual page, and the page names the
# version that runs.
man=$(gzip -dc "$root/usr/share/man/man1/sonvane.1.gz" | sed 's/\\-/-/g')
for option in $("$bin" --help | grep -o -- '--[a-z-]*' | sort -u); do
  grep -q -- "$option" <<<"$man" || fail "the manual page lacks $option"
done
version=$("$bin" --version | awk '{print $2}')
grep -q "Sonvane $version" <<<"$man" || fail "the manual page is not of version $version"
echo "PASS: installed files"
