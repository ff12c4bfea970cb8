#!/bin/sh
# Installs the Debian packages that building, running and testing need (through sudo when not
# root). Does nothing when they are all present.
set -eu

packages="build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libboost-context-dev libsdl2-mixer-dev libasound2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk desktop-file-utils
  xvfb xauth xdotool imagemagick x11-utils openbox dbus-daemon pulseaudio pulseaudio-utils
  strace gdb attr e2fsprogs xfsprogs rsync git libx11-dev libxfixes-dev libxcb1-dev
  weston qt6-wayland"

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "Installing:$missing"
$sudo apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
