#!/usr/bin/env bash
# Makes the README's screenshots of corvatex: the main window, the database
# information window, the about window and the zoom window, on a copy of the starter catalogue, in a
# virtual X display (no window manager, so no title bars), with ImageMagick's import.
# Usage: docs/make-screenshots.sh [path/to/corvatex]   (default: build/editor/corvatex)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
corvatex=$(realpath "${1:-$root/build/editor/corvatex}")

if [ -z "${CVX_IN_XVFB:-}" ]; then
  CVX_IN_XVFB=1 XDG_CONFIG_HOME=$(mktemp -d) exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$corvatex"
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
xdotool windowfocus --sync "$about" key Return
sleep 0.5

# The zoom window: a double-click on the preview (client 185, 25, 256 x 256), the
# part outlines (G), the pointer on skin pixel (130, 40) for the status line.
xdotool mousemove --window "$main" 313 153 click --repeat 2 --delay 80 1
zoom=$(timeout 10 xdotool search --sync --onlyvisible --name '^Skin zoom$' | head -1)
sleep 0.5
xdotool windowfocus --sync "$zoom" key g
xdotool mousemove --window "$zoom" 261 81
sleep 0.5
import -window "$zoom" "$root/docs/zoom-window.png"
echo "make-screenshots: wrote docs/main-window.png, docs/dbinfo-window.png, docs/about-window.png," \
     "docs/zoom-window.png"
