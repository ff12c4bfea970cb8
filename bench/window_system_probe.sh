#!/bin/bash
# Start-up and load at rest of the built program on each window system, on private servers of
# its own: natively on Wayland (Weston nested in Xvfb, as the end-to-end tests run it), on X11
# (Xvfb), and on a session that names both, where the program chooses X11; its sounds go to a
# private PulseAudio server, as on a player's desktop. Start-up is the time from the start of the
# process to the main window's first frame on the screen (Wayland: the first commit after the
# compositor's first configure, read from the protocol log; X11: the window viewable).
#
# At rest (the game open, no game running), for each program given and each window system, one
# line per run, the programs taking turns so that the machine's load falls on all alike:
#   idle x11 program=P game_cpu_%=X main_thread_%=X xvfb_cpu_%=X x_writes_per_s=X resident_mb=M
#        load=L
#   idle wayland program=P game_cpu_%=X main_thread_%=X weston_cpu_%=X xvfb_cpu_%=X requests_per_s=X
#        commits_per_s=X resident_mb=M load=L
# CPU is per cent of one core over the idle seconds: the game's in all, and its main thread's (the
# game clock and the windows; the rest is mostly its sound output). resident_mb is the game's
# resident memory at the end of those seconds. x_writes_per_s counts the
# writes of the main thread to the X server (each a flush of requests) over 10 s after that, in
# the same process; requests_per_s and commits_per_s (wl_surface.commit) are read from the
# protocol log of a second start over 10 s, since the log itself costs time. load is the machine's
# load average (1, 5 and 15 minutes) when the line's figures were taken.
#
#   bench/window_system_probe.sh [program] [idle-seconds] [runs] [other programs at rest...]
set -eu
program=${1:-build/app/bin/mawarin}
seconds=${2:-20}
runs=${3:-5}
programs=("$program" "${@:4}")
count_seconds=10
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
main_ticks() { cpu_ticks "$1/task/$1"; }
percent() {  # clock ticks before, after
  echo "scale=2; 100 * ($2 - $1) / $(getconf CLK_TCK) / $seconds" | bc
}
load() { cut -d' ' -f1-3 /proc/loadavg | tr ' ' /; }
resident_mb() { awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
start_game() {  # log, then environment assignments
  local log=$1; shift
  rm -rf "$work/config"; mkdir -p "$work/config"
  env -u QT_QPA_PLATFORM "$@" "${audio[@]}" XDG_CONFIG_HOME="$work/config" HOME="$work" "$program" > "$log" 2>&1 &
  game=$!
  pids+=("$game")
}
stop_game() { kill "$game" 2>/dev/null || true; wait "$game" 2>/dev/null || true; }

Xvfb -displayfd 3 -screen 0 1100x830x24 -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
xvfb_pid=$!
pids+=($!)
while [ ! -s "$work/display" ]; do sleep 0.05; done
display=":$(head -1 "$work/display")"
dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" > /dev/null 2>&1 &
pids+=($!)
bus="unix:path=$work/bus"
mkdir -m 700 "$work/runtime"
DISPLAY=$display XDG_RUNTIME_DIR="$work/runtime" weston --backend=x11-backend.so --use-pixman --no-config \
  --idle-time=0 --socket=wayland-probe --width=1024 --height=768 > "$work/weston.log" 2>&1 &
weston_pid=$!
pids+=($!)
while [ ! -S "$work/runtime/wayland-probe" ]; do sleep 0.05; done
mkdir -m 700 "$work/pulse"
env -u DISPLAY -u PULSE_SERVER XDG_RUNTIME_DIR="$work/pulse" HOME="$work/pulse" XDG_CONFIG_HOME="$work/pulse" \
  DBUS_SESSION_BUS_ADDRESS=disabled: pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" -L module-null-sink \
  > "$work/pulse.log" 2>&1 &
pids+=($!)
while [ ! -S "$work/pulse/native" ]; do sleep 0.05; done
audio=(PULSE_SERVER="unix:$work/pulse/native")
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

x11_idle() {
  start_game "$work/x11.log" "${x11[@]}"
  until DISPLAY=$display xdotool search --onlyvisible --name '^まわりん$' > /dev/null 2>&1; do sleep 0.05; done
  sleep 5
  local game0 main0 xvfb0 game1 main1 xvfb1 writes
  game0=$(cpu_ticks "$game"); main0=$(main_ticks "$game"); xvfb0=$(cpu_ticks "$xvfb_pid")
  sleep "$seconds"
  game1=$(cpu_ticks "$game"); main1=$(main_ticks "$game"); xvfb1=$(cpu_ticks "$xvfb_pid")
  local at=$(load) resident=$(resident_mb "$game")
  # The main thread alone: the X connection's requests leave from it.
  timeout "$count_seconds" strace -yy -e trace=write,writev,sendmsg -o "$work/strace.txt" -p "$game" 2> /dev/null || true
  writes=$(grep -c '^[a-z]*([0-9]*<UNIX-STREAM' "$work/strace.txt" || true)
  echo "idle x11 program=$program game_cpu_%=$(percent "$game0" "$game1") main_thread_%=$(percent "$main0" "$main1")" \
    "xvfb_cpu_%=$(percent "$xvfb0" "$xvfb1")" \
    "x_writes_per_s=$(echo "scale=1; $writes / $count_seconds" | bc) resident_mb=$resident load=$at"
  stop_game
}

wayland_idle() {
  start_game "$work/wayland.log" "${wayland[@]}"
  sleep 5
  local game0 main0 weston0 xvfb0 game1 main1 weston1 xvfb1 at resident before after requests commits
  game0=$(cpu_ticks "$game"); main0=$(main_ticks "$game")
  weston0=$(cpu_ticks "$weston_pid"); xvfb0=$(cpu_ticks "$xvfb_pid")
  sleep "$seconds"
  game1=$(cpu_ticks "$game"); main1=$(main_ticks "$game")
  weston1=$(cpu_ticks "$weston_pid"); xvfb1=$(cpu_ticks "$xvfb_pid")
  at=$(load)
  resident=$(resident_mb "$game")
  stop_game
  start_game "$work/wayland.log" "${wayland[@]}" WAYLAND_DEBUG=client
  sleep 5
  before=$(wc -l < "$work/wayland.log")
  sleep "$count_seconds"
  after=$(wc -l < "$work/wayland.log")
  stop_game
  requests=$(sed -n "$((before + 1)),${after}p" "$work/wayland.log" | grep -c ' -> ' || true)
  commits=$(sed -n "$((before + 1)),${after}p" "$work/wayland.log" | grep -c -- '-> wl_surface@[0-9]*\.commit' || true)
  echo "idle wayland program=$program game_cpu_%=$(percent "$game0" "$game1") main_thread_%=$(percent "$main0" "$main1")" \
    "weston_cpu_%=$(percent "$weston0" "$weston1") xvfb_cpu_%=$(percent "$xvfb0" "$xvfb1")" \
    "requests_per_s=$(echo "scale=1; $requests / $count_seconds" | bc)" \
    "commits_per_s=$(echo "scale=1; $commits / $count_seconds" | bc) resident_mb=$resident load=$at"
}

for run in $(seq "$runs"); do
  for program in "${programs[@]}"; do
    x11_idle
    wayland_idle
  done
done
