#!/usr/bin/env bash
# Makes the README's screenshots of corvatex: the main window, the database
# information window, the about window and the zoom window, on a copy of the starter catalogue, in a
# virtual X display (no window manager, so no title bars), with ImageMagick's import.
# Each picture is taken once its window has shown and stopped changing.
# Usage: docs/make-screenshots.sh [path/to/corvatex]   (default: build/editor/corvatex)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
corvatex=$(realpath "${1:-$root/build/editor/corvatex}")

if [ -z "${CVX_IN_XVFB:-}" ]; then
  CVX_IN_XVFB=1 XDG_CONFIG_HOME=$(mktemp -d) exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" "$corvatex"
fi
# shellcheck source=../test_support/x11_session.sh
. "$root/test_support/x11_session.sh"

work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp -R "$root/sample/catalogue/." "$work/"
cd "$work"
"$corvatex" &
pid=$!

main=$(wait_window --class corvatex "$MAIN_TITLE_REGEX") || fail "the main window did not appear"
shot "$main" "$root/docs/main-window.png"

# The pictures in "File controls": about at (200, 352), database information at
# (392, 352), both 32 x 32.
click "$main" 408 368
dbinfo=$(wait_window --class corvatex '^Database information$') || fail "the database information did not appear"
shot "$dbinfo" "$root/docs/dbinfo-window.png"
xdotool windowfocus --sync "$dbinfo" key Return
wait_gone "$dbinfo" || fail "Return did not close the database information"

# The about window has no title: it is the one of its size.
click "$main" 216 368
about=$(wait_window --class corvatex --size 299x219 '') || fail "the about window did not appear"
shot "$about" "$root/docs/about-window.png"
xdotool windowfocus --sync "$about" key Return
wait_gone "$about" || fail "Return did not close the about window"

# The zoom window: a double-click on the preview (client 185, 25, 256 x 256), the
# part outlines (G), the pointer on skin pixel (130, 40) for the status line.
read -r x y _ _ < <(client_rect "$main")
xdotool mousemove --sync $((x + 313)) $((y + 153)) click --repeat 2 --delay 80 1
zoom=$(wait_window --class corvatex '^Skin zoom$') || fail "the zoom window did not appear"
wait_settled "$zoom" || fail "the zoom window did not settle"
before=$(screen_sum "$zoom")
xdotool windowfocus --sync "$zoom" key g
wait_changed "$zoom" "$before" || fail "G drew no outlines"
read -r x y _ _ < <(client_rect "$zoom")
before=$(screen_sum "$zoom")
xdotool mousemove --sync $((x + 261)) $((y + 81))
wait_changed "$zoom" "$before" || fail "the status line did not follow the pointer"
picture "$zoom" "$root/docs/zoom-window.png"
echo "make-screenshots: wrote docs/main-window.png, docs/dbinfo-window.png, docs/about-window.png," \
     "docs/zoom-window.png"
