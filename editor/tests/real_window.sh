#!/usr/bin/env bash
# Drives the real corvatex in real X windows, as a person would with the mouse and
# the keyboard, and records what the screen shows. Runs inside xvfb-run; with
# WINDOW_MANAGER=openbox it starts that window manager first, otherwise the windows
# stand on the bare X server (no frames, windows where they are placed).
#
# Usage: real_window.sh <scenario> <corvatex> <workdir> <outdir>
#
# Scenarios (corvatex is started in <workdir>, which holds a catalogue):
#   completion  "Load skin", type the name of a file of <workdir>, Return, then
#               click "Save skin": succeeds when the save dialog opens.
#   look        records into <outdir>: splash.png (the splash window as shown),
#               splash.hints and about.hints (the frame hints and, with a window
#               manager, the frame extents of the splash and the about window),
#               main-before.png, main-during.png (the main window's client area
#               before and while the about window is open; about.geometry gives
#               the about window's frame rectangle in the main window's client
#               coordinates), and main-after.png after a click on "Generate random"
#               while the about window was open and a click on its OK.
set -euo pipefail
scenario=$1 corvatex=$2 workdir=$3 out=$4
mkdir -p "$out"

fail() {
  echo "real_window: $*" >&2
  echo "visible windows:" >&2
  for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    echo "  $w '$(xdotool getwindowname "$w" 2>/dev/null)' $(client_rect "$w" 2>/dev/null)" >&2
  done
  exit 1
}

# "x y width height" of a window's client area on the screen.
client_rect() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                           /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}

# Waits up to 30 s for a visible window of corvatex whose title matches <regex>
# (and, when given, whose client area is <width> x <height>); prints its id.
wait_window() {
  local regex=$1 size=${2:-}
  for _ in $(seq 150); do
    for w in $(xdotool search --onlyvisible --class corvatex 2>/dev/null); do
      xdotool getwindowname "$w" 2>/dev/null | grep -Eq "$regex" || continue
      if [ -n "$size" ]; then
        read -r _ _ cw ch < <(client_rect "$w" 2>/dev/null || echo 0 0 0 0)
        [ "${cw}x${ch}" = "$size" ] || continue
      fi
      echo "$w"
      return 0
    done
    sleep 0.2
  done
  return 1
}

# Waits up to 30 s until window <id> is no longer visible.
wait_gone() {
  for _ in $(seq 150); do
    xdotool search --onlyvisible --class corvatex 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.2
  done
  return 1
}

# Clicks the left button at <x> <y> of window <id>'s client area.
click() {
  local x y _w _h
  read -r x y _w _h < <(client_rect "$1")
  xdotool mousemove --sync $((x + $2)) $((y + $3)) click 1
}

# Gives window <id> the keyboard focus (through the window manager when one runs).
focus() {
  if [ -n "${WINDOW_MANAGER:-}" ]; then
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  else
    xdotool windowfocus --sync "$1"
  fi
}

# Writes window <id>'s client area, as the screen shows it, to <file> (PNG), with
# the mouse pointer moved off every window (so nothing shows it lit up).
shot() {
  local x y w h
  xdotool mousemove 0 0  # (--sync would wait for a move when it is there already)
  sleep 0.3              # repainted
  read -r x y w h < <(client_rect "$1")
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "png:$2"
}

# The frame hints of window <id> and, with a window manager, its frame extents.
hints() {
  xprop -id "$1" _MOTIF_WM_HINTS
  [ -z "${WINDOW_MANAGER:-}" ] || xprop -id "$1" _NET_FRAME_EXTENTS
}

if [ "${WINDOW_MANAGER:-}" = openbox ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  for _ in $(seq 150); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.2
  done
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"
fi

cd "$workdir"
"$corvatex" >"$out/corvatex.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

# Client-area positions of the main window's controls (frame position + control).
load_button="$((176 + 16 + 56)) $((296 + 24 + 12))"
save_button="$((176 + 144 + 56)) $((296 + 24 + 12))"
random_button="$((8 + 16 + 16)) $((8 + 368 + 12))"
about_picture="$((176 + 24 + 16)) $((296 + 56 + 16))"
about_ok="$((8 + 44)) $((192 + 12))"

case $scenario in
completion)
  main=$(wait_window '^Corvatex v1\.40') || fail "the main window did not appear"
  focus "$main"
  click "$main" $load_button
  dialog=$(wait_window '^Open$') || fail "the open dialog did not appear"
  focus "$dialog"
  name=$(cd "$workdir" && ls -- *.bmp | head -1)
  xdotool type --delay 60 "$name"
  sleep 0.5  # the name completion lists what it found
  xdotool key Return
  wait_gone "$dialog" || fail "the open dialog did not close"
  click "$main" $save_button
  wait_window '^Save As$' >/dev/null || fail "the save dialog did not open"
  ;;
look)
  splash=$(wait_window '' 454x342) || fail "the splash window did not appear"
  sleep 0.3  # framed
  hints "$splash" >"$out/splash.hints"
  shot "$splash" "$out/splash.png"
  main=$(wait_window '^Corvatex v1\.40') || fail "the main window did not appear"
  focus "$main"
  shot "$main" "$out/main-before.png"
  click "$main" $about_picture
  about=$(wait_window '' 299x219) || fail "the about window did not appear"
  sleep 0.3  # framed
  hints "$about" >"$out/about.hints"
  read -r mx my _ _ < <(client_rect "$main")
  read -r ax ay aw ah < <(client_rect "$about")
  read -r left right top bottom < <(xprop -id "$about" _NET_FRAME_EXTENTS 2>/dev/null |
    grep -o '[0-9]\+, [0-9]\+, [0-9]\+, [0-9]\+' | tr -d , || echo 0 0 0 0)
  echo "$((ax - mx - ${left:-0})) $((ay - my - ${top:-0}))" \
       "$((aw + ${left:-0} + ${right:-0})) $((ah + ${top:-0} + ${bottom:-0}))" >"$out/about.geometry"
  shot "$main" "$out/main-during.png"
  click "$main" $random_button
  click "$about" $about_ok
  wait_gone "$about" || fail "the about window did not close"
  shot "$main" "$out/main-after.png"
  ;;
*)
  fail "unknown scenario $scenario"
  ;;
esac
