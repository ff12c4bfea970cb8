#!/bin/sh
# Installs the Debian packages of the named sets (through sudo when not root); does nothing when
# they are all present. With --print, only prints the packages of the sets.
#
#   program   what building the game and running it need
#   display   a virtual display, for running the game where there is none
#   tests     what the tests and benchmarks need on top of the program's set
#
#   install-deps.sh [--print] SET...
set -eu

print=false
if [ "${1:-}" = "--print" ]; then
  print=true
  shift
fi
[ $# -gt 0 ] || { echo "usage: $0 [--print] program|display|tests..." >&2; exit 2; }

packages=""
for set in "$@"; do
  case "$set" in
    program) packages="$packages build-essential cmake ninja-build pkg-config
      qt6-base-dev libgl-dev libboost-context-dev libsdl2-mixer-dev libasound2-dev libxcb1-dev
      fonts-noto-cjk qt6-wayland" ;;
    display) packages="$packages xvfb xauth" ;;
    tests) packages="$packages libgtest-dev libgmock-dev libbenchmark-dev libx11-dev libxfixes-dev
      desktop-file-utils xvfb xauth xdotool imagemagick x11-utils openbox dbus-daemon weston
      pulseaudio pulseaudio-utils strace gdb attr e2fsprogs xfsprogs rsync git bindfs fuse3" ;;
    *) echo "$0: no set named $set" >&2; exit 2 ;;
  esac
done

if $print; then
  # shellcheck disable=SC2086
  printf '%s\n' $packages
  exit 0
fi

missing=""
for p in $packages; do
  case " $missing " in *" $p "*) continue ;; esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "Installing:$missing"
$sudo apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
