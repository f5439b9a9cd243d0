# shellcheck shell=bash
# Helpers for the scripts that drive real windows with xdotool on an X server
# (Xvfb, with or without a window manager; Wine's windows as well). Sourced, never
# run, from a script under `set -euo pipefail`:
#
#   . "$(dirname "$0")/../../test_support/x11_session.sh"
#
# Start the X server with -noreset (xvfb-run -s -noreset): a server that resets
# when its last client goes can turn away a program started in that moment.
#
# Settings (environment, all optional):
#   X11_SESSION_NAME   the name that starts fail's message (default: the running
#                      script's file name without .sh)
#   X11_WAIT_SECONDS   how long each wait below waits (default 30)
#   X11_FAILURE_SHOT   a PNG file that fail writes the whole screen to
#   WINDOW_MANAGER     set when a window manager runs: windows are framed, and
#                      focus goes through it
#   CVX_VERSION_SHORT  the version the main window's title names ("1.40"); the
#                      tests pass the build's; by default read from
#                      cmake/Version.cmake
#
# Defines MAIN_TITLE_REGEX, an extended regular expression that matches the
# editor's main window's title and nothing else.
#
# A window is named by its X id, or "root" for the whole screen. Places are in
# pixels; "x y width height" is printed as four numbers on one line.
#
#   fail MESSAGE...          prints "<name>: MESSAGE" and every visible window (id,
#                            title, client rectangle) on standard error, writes
#                            X11_FAILURE_SHOT when set, and exits with status 1
#   client_rect ID           prints the client area's "x y width height" on the screen
#   frame_rect ID            prints the same with the window manager's frame around
#                            it (_NET_FRAME_EXTENTS; the client area without one)
#   find_window [--class C] [--size WxH] REGEX
#                            prints the id of a visible window whose title matches
#                            REGEX (of program class C, with a client area of W x H,
#                            when given); returns 1 when there is none
#   wait_window [--class C] [--size WxH] REGEX
#                            waits for such a window and prints its id; returns 1
#                            when none showed in time
#   wait_titled TITLE        waits for a visible window of any program titled
#                            exactly TITLE (no pattern) and prints its id; returns 1
#                            when none showed in time
#   window_shown ID          returns 0 while the window is mapped and viewable
#   wait_gone ID             waits until the window is no longer shown; returns 1
#                            when it still is
#   screen_sum ID            prints a checksum of what the screen shows in the
#                            window's client area
#   wait_changed ID SUM      waits until that checksum differs from SUM; returns 1
#                            when it does not in time (on a busy machine a window
#                            can take far longer than usual to show a change)
#   wait_settled ID          waits until the window has settled: framed when a
#                            window manager runs, and neither its place and size nor
#                            what it shows changed between two looks 0.2 s apart;
#                            returns 1 when it does not in time
#   picture ID FILE          once the window has settled (else fail), writes its
#                            client area as the screen shows it to FILE (PNG)
#   shot ID FILE             the same with the pointer moved off to 0 0 first, so
#                            that nothing shows it hovering
#   click ID X Y             clicks the left button at X Y of the client area
#   drag FROM TO X Y         drags from the middle of window FROM to X Y of window
#                            TO's client area in small steps, as a hand does, and
#                            lets go
#   focus ID                 gives the window the keyboard focus

x11_session_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
: "${X11_SESSION_NAME:=$(basename "$0" .sh)}"

if [ -z "${CVX_VERSION_SHORT:-}" ]; then
  CVX_VERSION_SHORT=$(sed -n 's/^set(CVX_VERSION \([0-9]*\.[0-9]*\)[.)].*/\1/p' \
    "$x11_session_dir/../cmake/Version.cmake")
  [ -n "$CVX_VERSION_SHORT" ] || {
    echo "x11_session.sh: no version in $x11_session_dir/../cmake/Version.cmake" >&2
    exit 1
  }
fi
# shellcheck disable=SC2034  # (for the scripts that source this file)
MAIN_TITLE_REGEX="^Corvatex v${CVX_VERSION_SHORT//./\\.}    by the Corvatex team\$"

# One line per look of the waits: X11_WAIT_SECONDS at five looks a second.
x11_looks() { seq $((${X11_WAIT_SECONDS:-30} * 5)); }

fail() {
  echo "$X11_SESSION_NAME: $*" >&2
  if [ -n "${DISPLAY:-}" ]; then
    echo "visible windows:" >&2
    local w
    for w in $(xdotool search --onlyvisible --name '' 2>/dev/null || true); do
      echo "  $w '$(xdotool getwindowname "$w" 2>/dev/null || true)' $(client_rect "$w" 2>/dev/null || true)" >&2
    done
    if [ -n "${X11_FAILURE_SHOT:-}" ]; then
      import -window root "png:$X11_FAILURE_SHOT" 2>/dev/null || true
    fi
  fi
  exit 1
}

client_rect() {
  local info
  if [ "$1" = root ]; then info=$(xwininfo -root); else info=$(xwininfo -id "$1"); fi
  awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
       /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}' <<<"$info"
}

frame_rect() {
  local x y w h l=0 r=0 t=0 b=0
  read -r x y w h < <(client_rect "$1")
  if [ -n "${WINDOW_MANAGER:-}" ] && [ "$1" != root ]; then
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
  fi
  echo $((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))
}

find_window() {
  local class="" size="" windows w name cw ch
  while [ $# -gt 1 ]; do
    case $1 in
    --class) class=$2 ;;
    --size) size=$2 ;;
    *) break ;;
    esac
    shift 2
  done
  local regex=${1-}
  if [ -n "$class" ]; then
    windows=$(xdotool search --onlyvisible --class "$class" 2>/dev/null || true)
  else
    windows=$(xdotool search --onlyvisible --name '' 2>/dev/null || true)
  fi
  for w in $windows; do
    name=$(xdotool getwindowname "$w" 2>/dev/null) || continue
    grep -Eq -- "$regex" <<<"$name" || continue
    if [ -n "$size" ]; then
      read -r _ _ cw ch < <(client_rect "$w" 2>/dev/null || echo 0 0 0 0)
      [ "${cw}x${ch}" = "$size" ] || continue
    fi
    echo "$w"
    return 0
  done
  return 1
}

wait_window() {
  for _ in $(x11_looks); do
    find_window "$@" && return 0
    sleep 0.2
  done
  return 1
}

wait_titled() {
  wait_window "^$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$"
}

window_shown() {
  [[ $(xwininfo -id "$1" 2>/dev/null || true) == *"Map State: IsViewable"* ]]
}

wait_gone() {
  for _ in $(x11_looks); do
    window_shown "$1" || return 0
    sleep 0.2
  done
  return 1
}

screen_sum() {
  local x y w h
  read -r x y w h < <(client_rect "$1")
  import -window root -crop "${w}x${h}+${x}+${y}" +repage rgb:- | md5sum
}

wait_changed() {
  for _ in $(x11_looks); do
    [ "$(screen_sum "$1")" != "$2" ] && return 0
    sleep 0.2
  done
  return 1
}

wait_settled() {
  local last="" now
  for _ in $(x11_looks); do
    if [ -n "${WINDOW_MANAGER:-}" ] && [ "$1" != root ] &&
      [[ $(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null || true) != *=* ]]; then
      sleep 0.2
      continue
    fi
    now="$(frame_rect "$1") $(screen_sum "$1")"
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.2
  done
  return 1
}

picture() {
  local x y w h
  wait_settled "$1" || fail "window $1 did not settle"
  read -r x y w h < <(client_rect "$1")
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "png:$2"
}

shot() {
  xdotool mousemove 0 0 # (--sync would wait for a move when it is there already)
  picture "$@"
}

click() {
  local x y _w _h
  read -r x y _w _h < <(client_rect "$1")
  xdotool mousemove --sync $((x + $2)) $((y + $3)) click 1
}

drag() {
  local fx fy fw fh tx ty _w _h i
  read -r fx fy fw fh < <(client_rect "$1")
  read -r tx ty _w _h < <(client_rect "$2")
  fx=$((fx + fw / 2)) fy=$((fy + fh / 2)) tx=$((tx + $3)) ty=$((ty + $4))
  xdotool mousemove --sync "$fx" "$fy" mousedown 1
  for i in $(seq 1 20); do
    xdotool mousemove $((fx + (tx - fx) * i / 20)) $((fy + (ty - fy) * i / 20))
    sleep 0.05
  done
  sleep 0.3
  xdotool mouseup 1
}

focus() {
  if [ -n "${WINDOW_MANAGER:-}" ]; then
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  else
    xdotool windowfocus --sync "$1"
  fi
}
