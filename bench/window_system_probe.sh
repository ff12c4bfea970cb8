#!/bin/bash
# Start-up and idle processor load of the built program on each window system, on private
# servers of its own: natively on Wayland (Weston nested in Xvfb, as the end-to-end tests run it),
# on X11 (Xvfb), and on a session that names both, where the program chooses X11. Start-up is the time from the start of the process to the main window's
# first frame on the screen (Wayland: the first commit after the compositor's first configure,
# read from the protocol log; X11: the window viewable); idle load is the process's processor
# time over the given seconds with the game at rest, in per cent of one core.
#
#   bench/window_system_probe.sh [program] [idle-seconds] [runs]
set -eu
program=${1:-build/app/bin/mawarin}
seconds=${2:-20}
runs=${3:-5}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
idle_load() {  # pid
  local before after
  before=$(cpu_ticks "$1"); sleep "$seconds"; after=$(cpu_ticks "$1")
  echo "scale=2; 100 * ($after - $before) / $(getconf CLK_TCK) / $seconds" | bc
}
start_game() {  # log, then environment assignments
  local log=$1; shift
  rm -rf "$work/config"; mkdir -p "$work/config"
  env -u QT_QPA_PLATFORM "$@" XDG_CONFIG_HOME="$work/config" HOME="$work" "$program" > "$log" 2>&1 &
  game=$!
  pids+=("$game")
}
stop_game() { kill "$game" 2>/dev/null || true; wait "$game" 2>/dev/null || true; }

Xvfb -displayfd 3 -screen 0 1100x830x24 -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
pids+=($!)
while [ ! -s "$work/display" ]; do sleep 0.05; done
display=":$(head -1 "$work/display")"
dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" > /dev/null 2>&1 &
pids+=($!)
bus="unix:path=$work/bus"
mkdir -m 700 "$work/runtime"
DISPLAY=$display XDG_RUNTIME_DIR="$work/runtime" weston --backend=x11-backend.so --use-pixman --no-config \
  --idle-time=0 --socket=wayland-probe --width=1024 --height=768 > "$work/weston.log" 2>&1 &
pids+=($!)
while [ ! -S "$work/runtime/wayland-probe" ]; do sleep 0.05; done
sleep 1

wayland=(-u DISPLAY WAYLAND_DISPLAY=wayland-probe XDG_RUNTIME_DIR="$work/runtime" DBUS_SESSION_BUS_ADDRESS="$bus")
x11=(DISPLAY="$display" DBUS_SESSION_BUS_ADDRESS="$bus" XDG_RUNTIME_DIR="$work/runtime")
both=("${x11[@]}" WAYLAND_DISPLAY=wayland-probe)

x11_start_up() {  # label, environment
  local label=$1 t0; shift
  t0=$(now_ms)
  start_game "$work/x11.log" "$@"
  until DISPLAY=$display xdotool search --onlyvisible --name '^まわりん$' > /dev/null 2>&1; do sleep 0.005; done
  echo "$label start-up ms: $(( $(now_ms) - t0 ))"
  stop_game
}

for run in $(seq "$runs"); do
  t0=$(now_ms)
  start_game "$work/wayland.log" "${wayland[@]}" WAYLAND_DEBUG=client
  until sed -n '/ack_configure/,$p' "$work/wayland.log" 2> /dev/null | grep -q 'wl_surface@[0-9]*\.commit'; do sleep 0.005; done
  echo "wayland start-up ms: $(( $(now_ms) - t0 ))"
  stop_game
  x11_start_up x11 "${x11[@]}"
  x11_start_up "both, through x11" "${both[@]}"
done

start_game "$work/wayland.log" "${wayland[@]}"
sleep 5
echo "wayland idle %: $(idle_load "$game")"
stop_game
start_game "$work/x11.log" "${x11[@]}"
sleep 5
echo "x11 idle %: $(idle_load "$game")"
stop_game
