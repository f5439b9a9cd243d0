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
#   undo        the main window after Down in the face list (picked.png), then after
#               Ctrl+Z (undone.png), Ctrl+Shift+Z (redone.png), Ctrl+Z and Ctrl+Y
#               (redone-y.png); before.png first.
#   clipboard   Ctrl+C with the preview focused, the clipboard's PNG read with xclip
#               (copied.png); <workdir>/paste.png put on the clipboard with xclip and
#               Ctrl+V (pasted.png); then the text "red" on the clipboard, Ctrl+A and
#               Ctrl+V in the face list (pasted-text.png).
#   drop        <workdir>/drop.bmp dragged from a drag_source window ($DRAG_SOURCE)
#               onto the preview (dropped.png, drop1.result: how the drop was
#               answered), then drop.bmp and paste.png together (two.png,
#               drop2.result).
#   zoom        a double-click on the preview opens "Skin zoom" (zoom-2x.png, its
#               client area); G (zoom-outlines.png, and zoom-status.png with the
#               pointer on skin pixel 130, 40); "Generate random" clicked in the
#               main window (main-random.png, zoom-random.png); + in the zoom window
#               (zoom-3x.png).
#   hidpi       the main window (main.png) and, after Ctrl+I, the import dialog
#               (import.png), as the screen shows them (run with QT_SCALE_FACTOR).
#   zoom-place  a double-click on the preview opens "Skin zoom" at the factor kept in
#               the settings; the frame rectangles ("x y width height") of the main
#               window (main.frame) and of the zoom window (zoom-first.frame); then
#               - three times, Escape, and the zoom window opened again
#               (zoom-again.frame).
set -euo pipefail
scenario=$1 corvatex=$2 workdir=$3 out=$4
mkdir -p "$out"
# shellcheck source=../../test_support/x11_session.sh
. "$(dirname "$0")/../../test_support/x11_session.sh"

# Waits for a visible window of corvatex (find_window's arguments); prints its id.
editor_window() { wait_window --class corvatex "$@"; }

# Presses <keys>, waits until window <id> shows a change, and writes it to <file>
# as shot does.
key_then_shot() {
  local window=$1 file=$2 before
  shift 2
  before=$(screen_sum "$window")
  xdotool key "$@"
  wait_changed "$window" "$before" || fail "$* changed nothing in the window"
  shot "$window" "$file"
}

# Waits up to 30 s until the clipboard offers type <type>.
wait_clipboard() {
  for _ in $(seq 150); do
    xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx "$1" && return 0
    sleep 0.2
  done
  return 1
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
preview="$((176 + 8 + 1 + 128)) $((8 + 16 + 1 + 128))"
face_list="$((8 + 16 + 40)) $((8 + 40 + 10))"

case $scenario in
completion)
  main=$(editor_window "$MAIN_TITLE_REGEX") || fail "the main window did not appear"
  focus "$main"
  click "$main" $load_button
  dialog=$(editor_window '^Open$') || fail "the open dialog did not appear"
  focus "$dialog"
  name=$(cd "$workdir" && ls -- *.bmp | head -1)
  xdotool type --delay 60 "$name"
  # The name completion lists what it found in a window of its own.
  for _ in $(seq 50); do
    [ "$(xdotool search --onlyvisible --class corvatex 2>/dev/null | wc -l)" -gt 2 ] && break
    sleep 0.2
  done
  xdotool key Return
  wait_gone "$dialog" || fail "the open dialog did not close"
  click "$main" $save_button
  editor_window '^Save As$' >/dev/null || fail "the save dialog did not open"
  ;;
look)
  splash=$(editor_window --size 454x342 '') || fail "the splash window did not appear"
  wait_settled "$splash" || fail "the splash window did not settle"
  hints "$splash" >"$out/splash.hints"
  shot "$splash" "$out/splash.png"
  main=$(editor_window "$MAIN_TITLE_REGEX") || fail "the main window did not appear"
  focus "$main"
  shot "$main" "$out/main-before.png"
  click "$main" $about_picture
  about=$(editor_window --size 299x219 '') || fail "the about window did not appear"
  wait_settled "$about" || fail "the about window did not settle"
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
undo)
  main=$(editor_window "$MAIN_TITLE_REGEX") || fail "the main window did not appear"
  focus "$main"
  shot "$main" "$out/before.png"
  # The face list has the focus: Down picks the face after "normal".
  key_then_shot "$main" "$out/picked.png" Down
  key_then_shot "$main" "$out/undone.png" ctrl+z
  key_then_shot "$main" "$out/redone.png" ctrl+shift+z
  xdotool key ctrl+z ctrl+y
  shot "$main" "$out/redone-y.png"
  ;;
clipboard)
  main=$(editor_window "$MAIN_TITLE_REGEX") || fail "the main window did not appear"
  focus "$main"
  click "$main" $preview
  xdotool key ctrl+c
  wait_clipboard image/png || fail "no image on the clipboard"
  xclip -selection clipboard -t image/png -o >"$out/copied.png" || fail "the clipboard's image could not be read"
  xclip -selection clipboard -t image/png -i "$workdir/paste.png"
  wait_clipboard image/png || fail "xclip did not take the clipboard"
  key_then_shot "$main" "$out/pasted.png" ctrl+v
  printf red | xclip -selection clipboard -i
  wait_clipboard UTF8_STRING || fail "xclip did not take the clipboard's text"
  click "$main" $face_list
  xdotool key ctrl+a ctrl+v
  shot "$main" "$out/pasted-text.png"
  ;;
drop)
  main=$(editor_window "$MAIN_TITLE_REGEX") || fail "the main window did not appear"
  before=$(screen_sum "$main")
  "$DRAG_SOURCE" 860 40 "$workdir/drop.bmp" >"$out/drop1.result" 2>>"$out/drag_source.log" &
  source=$(wait_titled 'drag source') || fail "the drag source did not appear"
  drag "$source" "$main" $preview
  wait_gone "$source" || fail "the first drag did not end"
  wait_changed "$main" "$before" || fail "the drop changed nothing in the window"
  shot "$main" "$out/dropped.png"
  "$DRAG_SOURCE" 860 40 "$workdir/drop.bmp" "$workdir/paste.png" >"$out/drop2.result" 2>>"$out/drag_source.log" &
  source=$(wait_titled 'drag source') || fail "the second drag source did not appear"
  drag "$source" "$main" $preview
  wait_gone "$source" || fail "the second drag did not end"
  shot "$main" "$out/two.png"
  ;;
zoom)
  main=$(editor_window "$MAIN_TITLE_REGEX") || fail "the main window did not appear"
  focus "$main"
  read -r x y _ _ < <(client_rect "$main")
  set -- $preview
  xdotool mousemove --sync $((x + $1)) $((y + $2)) click --repeat 2 --delay 80 1
  zoom=$(editor_window '^Skin zoom$') || fail "the zoom window did not appear"
  wait_settled "$zoom" || fail "the zoom window did not settle"
  focus "$zoom"
  shot "$zoom" "$out/zoom-2x.png"
  xdotool key g
  shot "$zoom" "$out/zoom-outlines.png"
  # The pointer on skin pixel (130, 40) of the picture, which fills the window's
  # client area down to the status line.
  read -r zx zy _ _ < <(client_rect "$zoom")
  before=$(screen_sum "$zoom")
  xdotool mousemove --sync $((zx + 130 * 2 + 1)) $((zy + 40 * 2 + 1))
  wait_changed "$zoom" "$before" || fail "the status line did not follow the pointer"
  picture "$zoom" "$out/zoom-status.png"
  click "$main" $random_button
  shot "$main" "$out/main-random.png"
  shot "$zoom" "$out/zoom-random.png"
  focus "$zoom"
  xdotool key plus
  shot "$zoom" "$out/zoom-3x.png"
  ;;
zoom-place)
  main=$(editor_window "$MAIN_TITLE_REGEX") || fail "the main window did not appear"
  focus "$main"
  read -r x y _ _ < <(client_rect "$main")
  set -- $preview
  xdotool mousemove --sync $((x + $1)) $((y + $2)) click --repeat 2 --delay 80 1
  zoom=$(editor_window '^Skin zoom$') || fail "the zoom window did not appear"
  wait_settled "$zoom" || fail "the zoom window was not framed and placed"
  frame_rect "$main" >"$out/main.frame"
  frame_rect "$zoom" >"$out/zoom-first.frame"
  focus "$zoom"
  xdotool key minus minus minus Escape
  wait_gone "$zoom" || fail "Escape did not close the zoom window"
  focus "$main"
  xdotool mousemove --sync $((x + $1)) $((y + $2)) click --repeat 2 --delay 80 1
  zoom=$(editor_window '^Skin zoom$') || fail "the zoom window did not appear again"
  wait_settled "$zoom" || fail "the zoom window was not framed and placed again"
  frame_rect "$zoom" >"$out/zoom-again.frame"
  ;;
hidpi)
  main=$(editor_window "$MAIN_TITLE_REGEX") || fail "the main window did not appear"
  focus "$main"
  shot "$main" "$out/main.png"
  xdotool key ctrl+i
  dialog=$(editor_window '^Import skin parts$') || fail "the import dialog did not appear"
  wait_settled "$dialog" || fail "the import dialog did not settle"
  shot "$dialog" "$out/import.png"
  ;;
*)
  fail "unknown scenario $scenario"
  ;;
esac
