#!/usr/bin/env bash
# Drives the real corvatex in a real X window, as a person would with the keyboard.
# Runs inside xvfb-run (no window manager): starts corvatex in <workdir>, waits for
# the main window (which must not show before the 3 s splash is over), moves to the
# jacket list with Tab, picks with the arrow key <key> (Down or Up), moves to
# "Save skin" with Tab, presses it, types <out> into the save dialog and presses
# Return; then waits for the file and ends the editor.
# Usage: e2e_drive.sh <corvatex> <workdir> <key> <out>
set -euo pipefail
corvatex=$1 workdir=$2 key=$3 out=$4
# shellcheck source=../../test_support/x11_session.sh
. "$(dirname "$0")/../../test_support/x11_session.sh"

cd "$workdir"
started=$(date +%s%N)
"$corvatex" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

main=$(wait_window "$MAIN_TITLE_REGEX") || fail "the main window did not appear"
# The splash window stands for 3000 ms before the main window shows.
shown_ms=$(( ($(date +%s%N) - started) / 1000000 ))
[ "$shown_ms" -ge 2900 ] || fail "the main window showed after $shown_ms ms"
xdotool windowfocus --sync "$main"
# Each wait: what a key or a focus change started has been drawn.
wait_settled "$main" || fail "the main window did not settle"
xdotool key --delay 80 Tab "$key"        # com_face -> com_jacket, pick the next entry
wait_settled "$main" || fail "the main window did not settle after Tab $key"
xdotool key --delay 80 Tab Tab Tab Tab Tab Tab Tab space   # ... -> but_save, press it

dialog=$(wait_window '^Save As$') || fail "the save dialog did not appear"
xdotool windowfocus --sync "$dialog"
wait_settled "$dialog" || fail "the save dialog did not settle"
xdotool type --delay 20 "$out"
xdotool key Return

# A 24-bit 256 x 256 BMP is 196662 bytes.
for _ in $(seq 100); do
  [ -f "$out" ] && [ "$(stat -c %s "$out")" -eq 196662 ] && exit 0
  sleep 0.2
done
fail "$out was not written"
