#!/usr/bin/env bash
# Plays the sanitizer build of the player (build-asan/rpgplay) under a private Xvfb with random
# keys (arrows, action, zoom, view and map keys) for MINUTES minutes: the demo first, for four
# tenths of the time, then every archive of the loader's and the inspector's fuzz corpora in
# turn, a few seconds each, for as long as the time lasts (ten minutes reach all of them).
#
# It fails on a sanitizer report, a crash (the player ending on its own), a hang (the window not
# drawn again within 5 seconds of being exposed) and on resident memory growing by more than 10%
# after a player's first minute. Liveness: once a second xrefresh paints the whole screen one
# colour and takes it away, so that the player's window is exposed and shows that colour until
# the player draws it again; a player whose main loop runs redraws it at once.
#
#     scripts/soak.sh [MINUTES]
#
# PLAYER and DEMO override the program and the demo archive, DEMO_SECONDS the demo's share;
# the logs stay in build-asan/soak/ (SOAK_DIR).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
minutes=${1:-10}
player=${PLAYER:-build-asan/rpgplay}
demo=${DEMO:-}
if [ -z "$demo" ]; then
  demo=build-asan/demo.rpg
  [ -f "$demo" ] || demo=build/demo.rpg
fi
for tool in Xvfb xdotool xrefresh xwd; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup.sh" >&2; exit 1; }
done
[ -x "$player" ] || { echo "no player at $player: build the asan preset first" >&2; exit 1; }
[ -f "$demo" ] || { echo "no demo archive at $demo" >&2; exit 1; }

work=${SOAK_DIR:-build-asan/soak}
rm -rf "$work" && mkdir -p "$work"
total=$((minutes * 60))
start=$SECONDS
deadline=$((start + total))
demo_seconds=${DEMO_SECONDS:-$((total * 4 / 10 > 20 ? total * 4 / 10 : 20))}
slot_seconds=5
hang_seconds=5
width=640
height=400
pixels=$((width * height))

# A display of our own, at a number well away from the ones other programs take first.
xvfb=
start_xvfb() {
  local n
  for _ in $(seq 50); do
    n=$((200 + RANDOM % 700))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
  done
  # -noreset: without it the server resets whenever its last client leaves, between two players,
  # and a player that connects in that moment finds no display.
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >> "$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.1
  done
  export DISPLAY=":$n"
}
start_xvfb
player_pid=
cleanup() {
  [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null && wait "$player_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 2' INT TERM
x_restarts=0

# The sanitizer keeps freed memory in quarantine to catch uses after free; its default 256 MB fill
# up over minutes and would read as growth, so the soak keeps the last 32 MB (QUARANTINE_MB).
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:quarantine_size_mb=${QUARANTINE_MB:-32}:log_path=$PWD/$work/sanitizer"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$PWD/$work/sanitizer"

keys=(Up Down Left Right Up Down Left Right Return space minus equal bracketleft bracketright
      i I n N p P)
failures=0
played=0
probes=0
slowest_ms=0
keys_sent=0

fail() {
  echo "soak: FAIL: $*" >&2
  failures=$((failures + 1))
}

sanitizer_report() {
  compgen -G "$work/sanitizer*" > /dev/null
}

rss_kb() {
  awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0
}

# How much of the window is still the colour xrefresh painted (32-bit pixels as xwd gives them).
colour_words() {
  local window=$1 word=$2
  xwd -silent -id "$window" 2>/dev/null | od -An -tx4 -v -w4 | grep -cx " $word" || true
}

# Exposes the window and waits for the player to draw it again; 0 when it does within the time.
alive() {
  local window=$1
  local begun=$(date +%s%N)
  for colour in "magenta ff00ff00" "cyan 00ffff00"; do
    set -- $colour
    xrefresh -solid "$1" 2>/dev/null || return 1
    while true; do
      local left
      left=$(colour_words "$window" "$2")
      if [ "$left" -lt $((pixels * 9 / 10)) ]; then
        local took=$((($(date +%s%N) - begun) / 1000000))
        [ "$took" -gt "$slowest_ms" ] && slowest_ms=$took
        return 0
      fi
      [ $(($(date +%s%N) - begun)) -gt $((hang_seconds * 1000000000)) ] && break
      sleep 0.05
    done
    # A game whose picture is that colour: the other colour tells.
    begun=$(date +%s%N)
  done
  return 1
}

# Whether the X server still takes clients. One that ended stays a zombie of this script, which
# kill -0 still finds, so it is asked.
x_reachable() {
  xdotool getdisplaygeometry > /dev/null 2>&1
}

# A new X server in place of one that ended or refused a player (not the player's doing), and
# the archive played again; more than three of them fail the soak.
replay_on_new_x() {
  local archive=$1 seconds=$2
  echo "soak: the X server ended or refused the player; starting another" >&2
  x_restarts=$((x_restarts + 1))
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  start_xvfb
  if [ "$x_restarts" -le 3 ]; then
    play "$archive" "$seconds"
  else
    fail "$(basename "$archive"): the X server ended $x_restarts times"
  fi
}

# Plays one archive for `seconds`; reports what went wrong.
play() {
  local archive=$1 seconds=$2 name
  name=$(basename "$archive")
  local log="$work/player-$played.log"
  "$player" "$archive" > "$log" 2>&1 &
  player_pid=$!
  local window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^GUI Test$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    kill -0 "$player_pid" 2>/dev/null || break
    sleep 0.2
  done
  if [ -z "$window" ]; then
    if ! x_reachable || grep -q "failed to open display" "$log"; then
      kill "$player_pid" 2>/dev/null || true
      wait "$player_pid" 2>/dev/null || true
      player_pid=
      replay_on_new_x "$archive" "$seconds"
      return
    fi
    fail "$name: the player opened no window"
    tail -n 5 "$log" >&2
    sanitizer_report && cat "$work"/sanitizer* >&2
    return
  fi
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  local began=$SECONDS rss_at_minute=0 rss_first rss_last peak=0
  rss_first=$(rss_kb "$player_pid")
  local ok=1 x_lost=0
  while [ $((SECONDS - began)) -lt "$seconds" ] && [ "$SECONDS" -lt "$deadline" ]; do
    local batch=()
    for _ in $(seq 8); do
      batch+=("${keys[RANDOM % ${#keys[@]}]}")
    done
    xdotool key --delay 30 "${batch[@]}" 2>/dev/null || true
    keys_sent=$((keys_sent + ${#batch[@]}))
    if ! kill -0 "$player_pid" 2>/dev/null; then
      wait "$player_pid" && status=0 || status=$?
      player_pid=
      if ! sanitizer_report && ! x_reachable; then
        x_lost=1
        break
      fi
      fail "$name: the player ended (status $status)"
      ok=0
      break
    fi
    if ! alive "$window"; then
      if ! sanitizer_report && ! x_reachable; then
        x_lost=1
        break
      fi
      fail "$name: no frame within ${hang_seconds}s of an expose"
      ok=0
      break
    fi
    probes=$((probes + 1))
    rss_last=$(rss_kb "$player_pid")
    [ "$rss_last" -gt "$peak" ] && peak=$rss_last
    if [ $((SECONDS - began)) -ge 60 ]; then
      if [ "$rss_at_minute" -eq 0 ]; then
        rss_at_minute=$rss_last
      elif [ "$rss_last" -gt $((rss_at_minute * 11 / 10)) ]; then
        fail "$name: resident memory grew from ${rss_at_minute} KB to ${rss_last} KB after the first minute"
        ok=0
        break
      fi
    fi
    if sanitizer_report; then
      ok=0
      break
    fi
  done
  if [ -n "$player_pid" ]; then
    kill "$player_pid" 2>/dev/null || true
    wait "$player_pid" 2>/dev/null || true
    player_pid=
  fi
  if [ "$x_lost" -eq 1 ]; then
    replay_on_new_x "$archive" "$seconds"
    return
  fi
  if sanitizer_report; then
    fail "$name: sanitizer report"
    cat "$work"/sanitizer* >&2
    ok=0
  fi
  played=$((played + 1))
  printf 'soak: %-40s %4ds  rss %6s KB at start, %6s KB at one minute, %6s KB peak%s\n' \
    "$name" "$((SECONDS - began))" "$rss_first" "$rss_at_minute" "$peak" \
    "$([ "$ok" -eq 1 ] || echo '  FAILED')"
}

play "$demo" "$demo_seconds"
corpus=(fuzz/corpus/loader/* fuzz/corpus/info/*)
next=0
while [ "$SECONDS" -lt "$deadline" ] && [ "$failures" -eq 0 ]; do
  play "${corpus[next]}" "$slot_seconds"
  next=$(((next + 1) % ${#corpus[@]}))
done
echo "soak: ${minutes} min, $played players, $keys_sent keys, $probes liveness probes" \
  "(slowest redraw after an expose ${slowest_ms} ms), $x_restarts X server restarts," \
  "$failures failures"
[ "$failures" -eq 0 ]
