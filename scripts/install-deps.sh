#!/usr/bin/env bash
# Installs the Debian packages Sonvane needs to build, run and test, when
# any of them is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  libgl-dev libasound2-dev libxcb1-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth openbox trayer xdotool fonts-liberation2 x11-utils imagemagick python3
  pulseaudio pulseaudio-utils libasound2-plugins alsa-utils
  clang libclang-rt-14-dev
  dbus librsvg2-bin desktop-file-utils appstream dpkg-dev file lintian qt6-qpa-plugins
  libpulse-dev pipewire pipewire-pulse wireplumber dbus-daemon sox pavucontrol volumeicon-alsa
  mutter xwayland qt6-wayland stress-ng sway grim
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Run as root or install sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
