#!/usr/bin/env bash
# Makes the README's screenshots of corvatex: the main window, the database
# information window and the about window, on a copy of the starter catalogue, in a
# virtual X display (no window manager, so no title bars), with ImageMagick's import.
# Usage: docs/make-screenshots.sh [path/to/corvatex]   (default: build/editor/corvatex)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
corvatex=$(realpath "${1:-$root/build/editor/corvatex}")

if [ -z "${CVX_IN_XVFB:-}" ]; then
  CVX_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$corvatex"
fi

work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp -R "$root/sample/catalogue/." "$work/"
cd "$work"
"$corvatex" &
pid=$!

main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Corvatex v1\.40' | head -1)
sleep 0.5
import -window "$main" "$root/docs/main-window.png"

# The pictures in "File controls": about at (200, 352), database information at
# (392, 352), both 32 x 32.
xdotool mousemove --window "$main" 408 368 click 1
dbinfo=$(timeout 10 xdotool search --sync --onlyvisible --name '^Database information$' | head -1)
sleep 0.5
import -window "$dbinfo" "$root/docs/dbinfo-window.png"
xdotool windowfocus --sync "$dbinfo" key Return
sleep 0.5

xdotool mousemove --window "$main" 216 368 click 1
sleep 1
about=""
for w in $(xdotool search --onlyvisible --pid "$pid"); do
  [ "$w" != "$main" ] && about=$w
done
import -window "$about" "$root/docs/about-window.png"
echo "make-screenshots: wrote docs/main-window.png, docs/dbinfo-window.png, docs/about-window.png"
