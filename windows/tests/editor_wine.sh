#!/usr/bin/env bash
# Drives corvatex.exe under Wine in real X windows (run inside xvfb-run), as a
# person would with the keyboard, and records what the screen shows.
#
# Usage: editor_wine.sh <scenario> <prefix> <corvatex.exe> <workdir> <outdir> [argument...]
#
# <prefix> is a Wine prefix without the null display driver; the editor's
# settings in it (and Qt's, HKCU\Software\QtProject) are removed first, so that
# no catalogue used last is found; with PRESET_USED_LAST set, that Windows path is
# then made the catalogue used last. corvatex.exe is started from <workdir>
# (through Wine's drive Z:) with the arguments given.
#
# Scenarios:
#   main        the main window as shown (main.png, the whole screen); Ctrl+R
#               (random.png); Ctrl+S, the name <workdir>/saved.bmp typed into the
#               save dialog and Return (the file appears); then the program is
#               stopped.
#   start       the main window appears (main.png); then the program is stopped.
#   nocatalogue the start-up message shown when no catalogue is found
#               (message.png, the whole screen); Escape; the program's exit code
#               in exit-code.
#   close       (also: filedialog) the main window appears (main.png); Ctrl+S
#               shows the save dialog, Escape cancels it (so that Qt's file dialog
#               has something to remember); the program asked to close as Windows
#               asks it (WM_CLOSE), and it ends as a person ends it; its exit code
#               in exit-code. Then the settings as Wine's registry holds them:
#               corvatex.reg (HKCU\Software\corvatex exported, absent when there
#               is no such key), qtproject (whether HKCU\Software\QtProject exists:
#               yes or no), and corvatex-before.reg (the same key before the start).
set -euo pipefail
scenario=$1 prefix=$2 program=$3 workdir=$4 out=$5
shift 5
mkdir -p "$out"

export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
wine=$(command -v wine || command -v wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)

# Wine's windows take their time: every wait waits up to 60 s. A failure leaves
# a picture of the screen beside the results.
X11_WAIT_SECONDS=60 X11_FAILURE_SHOT=$out/failure.png
# shellcheck source=../../test_support/x11_session.sh
. "$(dirname "$0")/../../test_support/x11_session.sh"

# Waits until process <pid> has ended; returns 1 when it has not in time.
wait_ended() {
  for _ in $(seq 150); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.2
  done
  return 1
}

finish() {
  timeout 30 "$wineserver" -k 2>/dev/null || true
  timeout 30 "$wineserver" -w 2>/dev/null || true
}
trap finish EXIT

# No settings of an earlier run: the catalogue used last would be found.
timeout 60 "$wine" reg delete 'HKCU\Software\corvatex' /f >/dev/null 2>&1 || true
timeout 60 "$wine" reg delete 'HKCU\Software\QtProject' /f >/dev/null 2>&1 || true
if [ -n "${PRESET_USED_LAST:-}" ]; then
  timeout 60 "$wine" reg add 'HKCU\Software\corvatex\corvatex\catalogue' /v used_last /t REG_SZ \
    /d "$PRESET_USED_LAST" /f >/dev/null 2>&1 || fail "the catalogue used last could not be set"
fi

# export_settings <file>: HKCU\Software\corvatex as a .reg file (UTF-16), or no file.
export_settings() {
  rm -f "$1"
  timeout 60 "$wine" reg export 'HKCU\Software\corvatex' "$(winepath_of "$1")" /y >/dev/null 2>&1 || rm -f "$1"
}
winepath_of() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
[ "$scenario" = close ] && export_settings "$out/corvatex-before.reg"

cd "$workdir"
"$wine" "$program" "$@" >"$out/corvatex.log" 2>&1 &
pid=$!

case $scenario in
start)
  wait_window "$MAIN_TITLE_REGEX" >/dev/null || fail "the main window did not appear"
  shot root "$out/main.png"
  finish
  ;;
main)
  main=$(wait_window "$MAIN_TITLE_REGEX") || fail "the main window did not appear"
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  shot root "$out/main.png"
  before=$(screen_sum root)
  xdotool key --window "$main" ctrl+r 2>/dev/null || xdotool key ctrl+r
  wait_changed root "$before" || fail "Ctrl+R changed nothing on the screen"
  shot root "$out/random.png"
  xdotool key ctrl+s
  dialog=""
  for _ in $(seq 150); do
    dialog=$(xdotool search --onlyvisible --name '' 2>/dev/null | grep -vx "$main" | head -1)
    [ -n "$dialog" ] && break
    sleep 0.2
  done
  [ -n "$dialog" ] || fail "Ctrl+S showed no dialog"
  # The dialog takes the keyboard from the main window once it is shown whole.
  for _ in $(seq 150); do
    focused=$(xdotool getwindowfocus 2>/dev/null || true)
    [ -n "$focused" ] && [ "$focused" != "$main" ] && break
    sleep 0.2
  done
  wait_settled root || fail "the screen did not settle with the dialog"
  target=$("$wine" winepath -w "$workdir/saved.bmp" 2>/dev/null | tr -d '\r')
  # Pasted rather than typed: xdotool's made-up keys for letters outside the
  # keyboard's layout do not reach Wine, the clipboard carries any letter.
  printf %s "$target" | xclip -selection clipboard
  xdotool key ctrl+a ctrl+v
  xdotool key Return
  for _ in $(seq 150); do
    [ -s "$workdir/saved.bmp" ] && break
    sleep 0.2
  done
  [ -s "$workdir/saved.bmp" ] || fail "Ctrl+S and $target wrote no file"
  finish
  ;;
close | filedialog)
  main=$(wait_window "$MAIN_TITLE_REGEX") || fail "the main window did not appear"
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  shot root "$out/main.png"
  xdotool key --window "$main" ctrl+s 2>/dev/null || xdotool key ctrl+s
  dialog=$(wait_titled 'Save As') || fail "Ctrl+S showed no save dialog"
  wait_settled root || fail "the screen did not settle with the dialog"
  xdotool key Escape
  wait_gone "$dialog" || fail "Escape left the save dialog open"
  # WM_CLOSE to the program's windows, as closing it from the taskbar does.
  timeout 60 "$wine" taskkill /im corvatex.exe >/dev/null 2>&1 || true
  wait_ended "$pid" || fail "the program did not end when asked to close"
  timeout 60 "$wineserver" -w 2>/dev/null || true
  export_settings "$out/corvatex.reg"
  if timeout 60 "$wine" reg query 'HKCU\Software\QtProject' >/dev/null 2>&1; then
    echo yes >"$out/qtproject"
  else
    echo no >"$out/qtproject"
  fi
  ;;
nocatalogue)
  message=$(wait_titled 'Corvatex') || fail "no message titled Corvatex appeared"
  shot root "$out/message.png"
  xdotool windowfocus --sync "$message" 2>/dev/null || true
  xdotool key Escape
  wait_ended "$pid" || fail "the program did not end after its start-up message"
  ;;
*)
  fail "unknown scenario $scenario"
  ;;
esac

set +e
wait "$pid" 2>/dev/null
echo $? >"$out/exit-code"
exit 0
