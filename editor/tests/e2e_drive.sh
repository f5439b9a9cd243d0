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

cd "$workdir"
started=$(date +%s%N)
"$corvatex" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

find_window() {  # <title regex>: waits up to 30 s for a visible window with that title
  timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -1
}

# Waits up to 30 s until window <id> shows the same twice in a row, 0.2 s apart:
# what a key or a focus change started has been drawn.
settled() {
  local last="" now
  for _ in $(seq 150); do
    now=$(import -window "$1" rgb:- 2>/dev/null | md5sum)
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.2
  done
  echo "e2e: window $1 did not settle" >&2
  return 1
}

main=$(find_window '^Corvatex v1\.40')
[ -n "$main" ] || { echo "e2e: the main window did not appear" >&2; exit 1; }
# The splash window stands for 3000 ms before the main window shows.
shown_ms=$(( ($(date +%s%N) - started) / 1000000 ))
[ "$shown_ms" -ge 2900 ] || { echo "e2e: the main window showed after $shown_ms ms" >&2; exit 1; }
xdotool windowfocus --sync "$main"
settled "$main"
xdotool key --delay 80 Tab "$key"        # com_face -> com_jacket, pick the next entry
settled "$main"
xdotool key --delay 80 Tab Tab Tab Tab Tab Tab Tab space   # ... -> but_save, press it

dialog=$(find_window '^Save As$')
[ -n "$dialog" ] || { echo "e2e: the save dialog did not appear" >&2; exit 1; }
xdotool windowfocus --sync "$dialog"
settled "$dialog"
xdotool type --delay 20 "$out"
xdotool key Return

# A 24-bit 256 x 256 BMP is 196662 bytes.
for _ in $(seq 100); do
  [ -f "$out" ] && [ "$(stat -c %s "$out")" -eq 196662 ] && exit 0
  sleep 0.2
done
echo "e2e: $out was not written" >&2
exit 1
