#!/usr/bin/env bash
# Starts the windowed game many times under a virtual display, plays each run with real mouse
# events (taps on the menu, drags that fling the ball, taps anywhere), quits it the way the
# desktop does (SIGTERM becomes a quit event) and counts the runs that did not end cleanly.
#
#   scripts/windowed-soak.sh BINARY [RUNS] [DISPLAY] [SECONDS]
#
# Half the runs are first launches (the tutorial), half carry on one install (menu, levels).
# Needs Xvfb and xdotool. Prints one line per run and a summary; exits 1 when any run crashed.
set -uo pipefail

bin="$(realpath "$1")"
runs="${2:-200}"
display="${3:-:12}"
play_seconds="${4:-8}"
work="$(mktemp -d /tmp/tumbrix-soak.XXXXXX)"
install_dir="$work/install"
mkdir -p "$install_dir"
# The carried-on install starts past the tutorial, in the menu.
"$bin" --headless --autoplay 1 --seed 1 --data-dir "$install_dir" >"$work/install.log" 2>&1

Xvfb "$display" -screen 0 1080x1920x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null' EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Pointer actions inside the game window, in window pixels (the window is 540x960).
tap() { xdotool mousemove --window "$win" "$1" "$2" click 1 >/dev/null 2>&1; }
drag() {  # from (x1, y1) to (x2, y2) in steps, holding the button
  local x1=$1 y1=$2 x2=$3 y2=$4 i
  xdotool mousemove --window "$win" "$x1" "$y1" mousedown 1 >/dev/null 2>&1
  for i in 1 2 3 4 5 6; do
    xdotool mousemove --window "$win" $((x1 + (x2 - x1) * i / 6)) $((y1 + (y2 - y1) * i / 6)) \
      >/dev/null 2>&1
    sleep 0.03
  done
  xdotool mouseup 1 >/dev/null 2>&1
}

crashes=0
clean=0
for run in $(seq 1 "$runs"); do
  RANDOM=$run
  if ((run % 2)); then
    dir="$work/first-$run"
    mkdir -p "$dir"
  else
    dir="$install_dir"
  fi
  log="$work/run-$run.log"
  "$bin" --data-dir "$dir" --seed "$run" >"$log" 2>&1 &
  pid=$!
  win="$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -1)"
  if [ -n "$win" ]; then
    sleep 2.5  # the loading screen
    end=$((SECONDS + play_seconds))
    tap 270 735  # START on the menu (nothing there in the tutorial)
    while ((SECONDS < end)) && kill -0 "$pid" 2>/dev/null; do
      case $((RANDOM % 4)) in
        0 | 1) drag $((150 + RANDOM % 240)) $((560 + RANDOM % 200)) \
             $((60 + RANDOM % 420)) $((620 + RANDOM % 320)) ;;
        2) tap $((20 + RANDOM % 500)) $((20 + RANDOM % 920)) ;;
        3) tap 270 735 ;;
      esac
      sleep 0.2
    done
  fi
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  rc=$?
  if [ -z "$win" ]; then
    verdict="no window"
  elif [ "$rc" -ne 0 ] || grep -qE "corrupted|double free|Segmentation|AddressSanitizer|terminate called" "$log"; then
    verdict="CRASH rc=$rc"
  else
    verdict="ok"
  fi
  if [ "$verdict" = ok ]; then clean=$((clean + 1)); else crashes=$((crashes + 1)); fi
  echo "run $run: $verdict"
  [ "$verdict" = ok ] || tail -5 "$log" | sed 's/^/    /'
done

echo "soak: $runs runs, $clean clean, $crashes not clean (logs in $work)"
((crashes == 0))
