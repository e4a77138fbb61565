#!/usr/bin/env bash
# The real game on a private X server, meeting the faults a user's machine meets:
#   1. killed (SIGKILL) at a random moment 0 to 45 ms after its quit button is clicked, around
#      the save at exit: the store must be byte for byte the old one or the new one, and the
#      next start must leave no temporary file;
#   2. two copies started at the same instant: exactly one game window each time;
#   3. no display: a non-zero exit with one line on standard error.
# Usage: tests/shell/game_faults.sh <build folder> [kills] [double starts]
set -euo pipefail
build="$(cd "${1:?build folder}" && pwd)"
kills="${2:-30}"
doubles="${3:-10}"
game_dir="$build/disc/DAT2"
[ -x "$game_dir/ZAVO95.EXE" ] || { echo "no game in $game_dir" >&2; exit 2; }
export LSAN_OPTIONS="detect_leaks=0"

work="$(mktemp -d /tmp/zavo_faults_XXXXXX)"
display=":$((300 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY="$display" ZAVO_WINDOWED=1 SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"

start_game() {  # cfg-folder log; prints the pid
  (cd "$game_dir" && ZAVO_CONFIG_DIR="$1" exec ./ZAVO95.EXE >>"$2" 2>&1) &
  echo $!
}
game_windows() { xdotool search --name '^ZAVO for Windows95$' 2>/dev/null || true; }
wait_window() {  # prints the window once there (up to 30 s)
  for _ in $(seq 300); do
    w="$(game_windows | head -n1)"
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
wait_gone() {  # pid; up to 30 s
  for _ in $(seq 300); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}
quit_game() {  # pid window: the quit button, clicked until the game has gone (its title may
               # still be fading in, when the toolbar does not answer yet)
  for _ in $(seq 60); do
    # A move first: the button is found by the pointer's motion, not by the click.
    xdotool mousemove --window "$2" 300 150 sleep 0.05 mousemove --window "$2" 512 455 sleep 0.05 click 1 2>/dev/null || true
    for _ in $(seq 5); do kill -0 "$1" 2>/dev/null || { wait "$1" 2>/dev/null || true; return 0; }; sleep 0.1; done
  done
  return 1
}

# The old store: every option outside its range, so that the values the game writes back
# (its defaults) differ from every one of them.
old="$work/old.reg"
cat >"$old" <<'EOF'
REGEDIT4

[HKEY_LOCAL_MACHINE\SOFTWARE\DWERN\ZAVO95]
; class: OPTION
"CLEARQUESTION"=dword:00000063
"COMLEVEL"=dword:00000007
"REVERSE"=dword:00000005
"ENABLE10KEY"=dword:00000009
"ENABLEBGM"=dword:00000009
"ENABLESOUND"=dword:00000009
"ENABLEMOUSE"=dword:00000009

EOF

# The new store, from one run that is not killed.
cfg="$work/cfg"
mkdir -p "$cfg"
cp "$old" "$cfg/settings.reg"
pid="$(start_game "$cfg" "$work/game.log")"
win="$(wait_window)"
quit_game "$pid" "$win"
new="$work/new.reg"
cp "$cfg/settings.reg" "$new"
cmp -s "$old" "$new" && { echo "the save did not change the store" >&2; exit 1; }

old_n=0 new_n=0 mixed=0 tmp_left=0 tmp_after_start=0
for i in $(seq "$kills"); do
  cp "$old" "$cfg/settings.reg"
  pid="$(start_game "$cfg" "$work/game.log")"
  win="$(wait_window)"
  sleep 3  # past the title's fade-in, so that the click meets a toolbar that answers
  delay_ms=$((RANDOM % 46))
  xdotool mousemove --window "$win" 300 150 sleep 0.05 mousemove --window "$win" 512 455 sleep 0.05
  xdotool click 1
  sleep "$(printf '0.%03d' "$delay_ms")"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if cmp -s "$cfg/settings.reg" "$old"; then
    old_n=$((old_n + 1))
  elif cmp -s "$cfg/settings.reg" "$new"; then
    new_n=$((new_n + 1))
  else
    mixed=$((mixed + 1))
    echo "trial $i ($delay_ms ms): a store that is neither" >&2
  fi
  ls "$cfg" | grep -q 'tmp' && tmp_left=$((tmp_left + 1))
  # The next start removes what a cut-short save left.
  pid="$(start_game "$cfg" "$work/game.log")"
  win="$(wait_window)"
  ls "$cfg" | grep -q 'tmp' && tmp_after_start=$((tmp_after_start + 1))
  quit_game "$pid" "$win"
done
echo "kills around the exit save: $kills; old store $old_n, new store $new_n, mixed $mixed;" \
     "a temporary file left by $tmp_left, after the next start by $tmp_after_start"

one_each=0
for i in $(seq "$doubles"); do
  cfg2="$work/cfg2"
  rm -rf "$cfg2"
  mkdir -p "$cfg2"
  a="$(start_game "$cfg2" "$work/double.log")"
  b="$(start_game "$cfg2" "$work/double.log")"
  # One of them ends (it finds the other); the other shows its window.
  for _ in $(seq 300); do
    kill -0 "$a" 2>/dev/null && kill -0 "$b" 2>/dev/null || break
    sleep 0.1
  done
  alive=0
  for p in "$a" "$b"; do kill -0 "$p" 2>/dev/null && { alive=$((alive + 1)); survivor=$p; }; done
  win="$(wait_window)"
  windows="$(game_windows | wc -l)"
  if [ "$alive" = 1 ] && [ "$windows" = 1 ]; then one_each=$((one_each + 1)); else
    echo "double start $i: $alive running, $windows windows" >&2
  fi
  quit_game "$survivor" "$win" || kill -KILL "$survivor"
  for p in "$a" "$b"; do wait "$p" 2>/dev/null || true; done
done
echo "double starts: $doubles; one game each time in $one_each"

set +e
(cd "$game_dir" && DISPLAY=:4999 ZAVO_CONFIG_DIR="$work/cfg3" ./ZAVO95.EXE >"$work/nodisplay.out" 2>"$work/nodisplay.err")
code=$?
set -e
echo "no display: exit status $code, standard error: $(cat "$work/nodisplay.err")"
[ "$mixed" = 0 ] && [ "$tmp_after_start" = 0 ] && [ "$one_each" = "$doubles" ] && [ "$code" != 0 ]
