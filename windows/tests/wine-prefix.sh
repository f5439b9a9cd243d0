#!/usr/bin/env bash
# The Wine prefix that the tests labelled "wine" share during one test run.
#   wine-prefix.sh setup <dir> [x11]   make a fresh 64-bit prefix in <dir>
#   wine-prefix.sh cleanup <dir>       shut its wineserver down
# The prefix runs without any display: Wine's null graphics driver still makes
# windows, dialogs and message boxes, which the tests read and answer through
# their own driver programs. With "x11" it keeps Wine's X11 driver instead, for
# tests that look at the windows on an X server (Xvfb). Its fonts are Wine's own
# (fonts-wine). Every wine call is bounded by a timeout.
set -euo pipefail
action=${1:?usage: wine-prefix.sh setup|cleanup <dir>}
prefix=${2:?usage: wine-prefix.sh setup|cleanup <dir>}
driver=${3:-null}

export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C
unset DISPLAY WAYLAND_DISPLAY
wine=$(command -v wine || command -v wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)

case $action in
  setup)
    if [ -d "$prefix" ]; then
      timeout 30 "$wineserver" -k 2>/dev/null || true
      rm -rf "$prefix"
    fi
    start=$(date +%s)
    timeout 180 "$wine" wineboot -i >/dev/null 2>&1
    timeout 60 "$wineserver" -w
    # Wine's own Windows-like fonts (Debian's fonts-wine) in the prefix's Fonts
    # folder, where this Wine finds them (it loads none from /usr/share/wine/fonts):
    # without Tahoma, "MS Shell Dlg" falls back to a serif font and the programs'
    # windows are drawn wider and taller than on Windows.
    fonts=/usr/share/wine/fonts
    if [ ! -f "$fonts/tahoma.ttf" ]; then
      echo "wine-prefix.sh: $fonts/tahoma.ttf is missing: install fonts-wine (bash scripts/install-deps)" >&2
      exit 1
    fi
    cp "$fonts"/*.ttf "$prefix/drive_c/windows/Fonts/"
    # Settings of the test prefix: no display driver, no window manager
    # integration, no crash dialog waiting for a click.
    reg() { timeout 60 "$wine" reg add "$@" /f >/dev/null 2>&1; }
    [ "$driver" = x11 ] || reg 'HKCU\Software\Wine\Drivers' /v Graphics /d null
    reg 'HKCU\Software\Wine\X11 Driver' /v Managed /d N
    reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
    timeout 60 "$wineserver" -w
    echo "wine prefix $prefix ready in $(( $(date +%s) - start )) s"
    ;;
  cleanup)
    if [ -d "$prefix" ]; then
      timeout 30 "$wineserver" -k 2>/dev/null || true
      timeout 30 "$wineserver" -w 2>/dev/null || true
    fi
    echo "wine prefix $prefix shut down"
    ;;
  *)
    echo "wine-prefix.sh: unknown action $action" >&2
    exit 2
    ;;
esac
