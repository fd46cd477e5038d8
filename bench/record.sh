#!/usr/bin/env bash
# The performance record: runs every benchmark and prints one table, each
# figure beside its peer measured in the same run.
#
#   bash bench/record.sh [BUILD_DIR]      (default: build/)
#
# What it builds: the release build's `quorvane` and `quorvane_bench` targets
# in BUILD_DIR (configured as Release if the directory holds no build yet;
# cmake rebuilds only what changed), and two small C programs compiled with cc
# into BUILD_DIR/peers: bench/glutwindow.c (the start-up peer: a GLUT window of
# the game's size, cleared and shown) and bench/firstframe.c (times a program
# from launch to its first drawn frame, read from the X display).  It needs
# sox (tools/install-deps.sh installs it) and starts its own Xvfb.
#
# RECORD_RUNS (default 5) start-ups are timed for the game and for the peer
# each, alternately; the table shows the median.  RECORD_MIN_TIME (default
# 1) is Google Benchmark's minimum time per benchmark, in seconds.
set -euo pipefail
# The figures are worked out with awk and printf, and read back by them:
# decimals with a point, whatever the caller's locale.
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
runs=${RECORD_RUNS:-5}
mintime=${RECORD_MIN_TIME:-1}
work=$(mktemp -d)

# --- Build -------------------------------------------------------------------
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j3 --target quorvane quorvane_bench >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; exit 1; }
mkdir -p "$build/peers"
for peer in glutwindow firstframe; do
    if [ ! -x "$build/peers/$peer" ] || [ "$root/bench/$peer.c" -nt "$build/peers/$peer" ]; then
        libs=(-lX11)
        [ $peer = glutwindow ] && libs=(-lglut -lGL)
        cc -O2 -Wall -Wextra "$root/bench/$peer.c" "${libs[@]}" -o "$build/peers/$peer"
    fi
done
command -v sox >/dev/null || { echo "sox is missing: run tools/install-deps.sh" >&2; exit 1; }

# shellcheck source=tests/support/xvfb.sh
source "$root/tests/support/xvfb.sh"
game_pid=
finish() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    stop_private_xvfb
    rm -rf "$work"
}
trap finish EXIT
start_private_xvfb 640x480x24
export ALSOFT_DRIVERS=null ALSOFT_LOGLEVEL=0
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# --- Google Benchmark: synthesiser, mission frame, drawing -------------------
"$build/quorvane_bench" --benchmark_min_time="$mintime" --benchmark_format=json \
    >"$work/bench.json" 2>"$work/bench.err" || { cat "$work/bench.err" >&2; exit 1; }

# A figure of the benchmark whose name starts with $1: $2 is its key in the
# library's JSON report, e.g. cpu_time, time_unit or a counter's name.
bench_value() {
    awk -v name="$1" -v key="$2" '
        /"name":/ { split($0, q, "\""); current = q[4] }
        index(current, name) == 1 && index($0, "\"" key "\":") {
            sub(/^[^:]*: */, ""); gsub(/[",]/, ""); print; exit }' "$work/bench.json"
}

# --- sox rendering the benchmark score's channels ---------------------------
# The same eight voices as bench/audio_bench.cpp's score (pulse, triangle,
# noise, sine, triangle, pulse ringed with a sine, sine, triangle), with its
# pitch sweeps and tremolo, mixed to 16-bit stereo at 44.1 kHz, 60 s, written
# to nowhere.  Timed as CPU time, as the benchmark's real-time factor is.
TIMEFORMAT='%U %S'
sox_cpu=$({ time sox -n -r 44100 -b 16 -c 2 -t raw /dev/null synth 60 \
    square 262 25 triangle 65 whitenoise sine 330 triangle 523:1046 square 131 \
    sine 330 triangle 392-196 remix 1,3,5,7 2,4,6,8 tremolo 6 40 gain -n >/dev/null 2>&1; } 2>&1)
sox_factor=$(awk -v t="$sox_cpu" 'BEGIN { split(t, a, " "); printf "%.0f", 60 / (a[1] + a[2]) }')

# --- Start-up: launch to first drawn frame -----------------------------------
# The game runs from the source tree, on the full data/; the peer only opens
# its window.  Each line of firstframe: ms to the window, ms to the first
# frame, peak resident kB then, CPU ms spent by then (all threads: the
# software renderer compiles its shaders on threads of its own).
for ((i = 0; i < runs; i++)); do
    (cd "$root" && "$build/peers/firstframe" Quorvane sh -c "exec '$build/quorvane' >/dev/null 2>&1") \
        >>"$work/game-startup.txt"
    "$build/peers/firstframe" glutwindow "$build/peers/glutwindow" >>"$work/peer-startup.txt"
done
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
game_startup=$(awk '{ print $2 }' "$work/game-startup.txt" | median)
peer_startup=$(awk '{ print $2 }' "$work/peer-startup.txt" | median)
peer_peak=$(awk '{ print $3 }' "$work/peer-startup.txt" | median)
game_startcpu=$(awk '{ print $4 }' "$work/game-startup.txt" | median)
peer_startcpu=$(awk '{ print $4 }' "$work/peer-startup.txt" | median)

# --- Peak resident memory: a mission flown -----------------------------------
# A new campaign (the first ship bought), its first mission launched and
# flown ten seconds with the guns firing and the ship sweeping; the peak
# resident memory (VmHWM) of the whole run.  The game runs on a copy of
# data/ so that nothing in the source tree changes.
cp -r "$root/data" "$work/data"
(cd "$work" && exec "$build/quorvane" >"$work/console.txt" 2>&1) &
game_pid=$!
wid=$(timeout 20 xdotool search --sync --name '^Quorvane$' | head -n 1)
xdotool windowfocus --sync "$wid" 2>/dev/null || true
for ((i = 0; i < 100; i++)); do
    grep -q "loaded test music" "$work/console.txt" && break
    sleep 0.1
done
sleep 2
for ((i = 0; i < 6; i++)); do
    xdotool keydown --window "$wid" z sleep 0.15 keyup --window "$wid" z
    sleep 0.35
done
for ((i = 0; i < 5; i++)); do
    xdotool keydown --window "$wid" k sleep 0.1 keyup --window "$wid" k 2>/dev/null
    xdotool keydown --window "$wid" a sleep 1 keyup --window "$wid" a
    xdotool keydown --window "$wid" d sleep 1 keyup --window "$wid" d
    xdotool keydown --window "$wid" k sleep 0.1 keyup --window "$wid" k 2>/dev/null
done
game_peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$game_pid/status")
kill -9 "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=

# --- The table ---------------------------------------------------------------
ms() { awk -v v="$1" -v u="$2" 'BEGIN { f = u == "us" ? 1e-3 : u == "ns" ? 1e-6 : 1; printf "%.3f", v * f }'; }
synth=$(bench_value BM_RenderMinute realtime)
frame=$(ms "$(bench_value BM_MissionFrame cpu_time)" "$(bench_value BM_MissionFrame time_unit)")
fps() { awk -v v="$(bench_value "BM_DrawMission/level:$1/ships:$2/" fps)" 'BEGIN { printf "%.1f", v }'; }

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
echo
echo "Machine: $cpu, $(nproc) cores; load average before the run $load_before," \
    "after $(cut -d' ' -f1-3 /proc/loadavg)"
echo
printf '| %-46s | %-14s | %-24s | %-12s |\n' "figure" "Quorvane" "peer (same run)" "target"
printf '|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..48})" "$(printf -- '-%.0s' {1..16})" \
    "$(printf -- '-%.0s' {1..26})" "$(printf -- '-%.0s' {1..14})"
row() { printf '| %-46s | %-14s | %-24s | %-12s |\n' "$@"; }
row "synthesiser, 8 channels, x real time (CPU)" "$(printf '%.0f' "$synth")" "sox: $sox_factor" ">= 1000, > sox"
row "mission frame, heavy load (ms, CPU)" "$frame" "-" "<= 0.5"
for level in 0 1 2; do
    row "fps, level $level, typical scene (40/300/500)" "$(fps $level 40)" "-" \
        "$([ $level = 2 ] && echo ">= 111" || echo "-")"
    row "fps, level $level, heavy scene (100/3000/3000)" "$(fps $level 100)" "-" "-"
done
seconds() { awk -v v="$1" 'BEGIN { printf "%.3f", v / 1000 }'; }
row "start-up to first frame, full data/ (s)" "$(seconds "$game_startup")" \
    "GLUT window: $(seconds "$peer_startup")" "< 0.5"
row "  CPU time spent by the first frame (s)" "$(seconds "$game_startcpu")" \
    "GLUT window: $(seconds "$peer_startcpu")" "-"
row "peak resident memory, mission flown (MB)" "$((game_peak / 1024))" \
    "GLUT window: $((peer_peak / 1024))" "< 150"
echo
echo "Start-up: median of $runs launches each; the game took" \
    "$(awk '{ printf "%s%.0f", (NR > 1 ? ", " : ""), $2 }' "$work/game-startup.txt") ms," \
    "the GLUT window $(awk '{ printf "%s%.0f", (NR > 1 ? ", " : ""), $2 }' "$work/peer-startup.txt") ms."
