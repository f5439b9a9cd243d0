#!/usr/bin/env bash
# The built corvatex in a real X window, started where there is no catalogue, with
# its own home folder: a catalogue folder named on the command line (relative to
# where it was started) is used and remembered; started there again without an
# argument it uses the remembered one; once that no longer reads (a folder of it
# removed) it is passed over with a line on standard error: with no other catalogue
# anywhere the editor shows its start-up message instead of a main window, and with
# a working catalogue it starts on that one and says in a message over the main
# window that the catalogue used last was passed over. These run a copy of the
# program in a folder of its own, with no starter catalogue beside it. Last, the
# corvatex of the build tree, which finds the starter catalogue beside its folder
# as an installed one does, makes the working catalogue from it and starts on it.
# Usage: xvfb-run -a -s -noreset find_catalogue_e2e.sh <corvatex> <sample catalogue>
set -euo pipefail
built=$1 sample=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# shellcheck source=../../test_support/x11_session.sh
. "$(dirname "$0")/../../test_support/x11_session.sh"
mkdir -p "$home/empty" "$home/skins" "$home/bin"
cp -R "$sample" "$home/skins/catalogue"
cp "$built" "$home/bin/corvatex"
corvatex=$home/bin/corvatex
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data

# start <title regex> [arguments]: starts the editor (PROGRAM, else the copy) in
# the empty folder and waits for a visible window with that title; prints its id,
# ends the editor. With THEN set to another title regex, it waits for that window
# too, after the first, and prints nothing unless both showed.
start() {
  local title=$1 program=${PROGRAM:-$corvatex}
  shift
  (cd "$home/empty" && exec "$program" "$@" 2>"$home/stderr") &
  local pid=$!
  local window
  window=$(wait_window "$title") || true
  if [ -n "$window" ] && [ -n "${THEN:-}" ]; then
    wait_window "$THEN" >/dev/null || window=""
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$window"
}

[ -n "$(start "$MAIN_TITLE_REGEX" ../skins/catalogue)" ] ||
  fail "no main window with the catalogue named on the command line"
grep -q "$home/skins/catalogue" "$XDG_CONFIG_HOME/corvatex/corvatex.conf" ||
  fail "the catalogue used was not remembered"

[ -n "$(start "$MAIN_TITLE_REGEX")" ] || fail "no main window on the catalogue used last"

passed_over="corvatex: the catalogue used last is passed over: \"$home/skins/catalogue\" no longer reads: "
rm -rf "$home/skins/catalogue/Pocket"
[ -n "$(start '^Corvatex$')" ] || fail "no start-up message when no catalogue is anywhere"
[ ! -e "$XDG_DATA_HOME/corvatex" ] || fail "a working catalogue was made without a starter catalogue"
grep -qF "$passed_over" "$home/stderr" || fail "no line on standard error for the broken catalogue: $(cat "$home/stderr")"

mkdir -p "$XDG_DATA_HOME/corvatex"
cp -R "$sample" "$XDG_DATA_HOME/corvatex/catalogue"
[ -n "$(THEN='^Corvatex$' start "$MAIN_TITLE_REGEX")" ] ||
  fail "no main window on the working catalogue past the broken one, or no message saying so"
[ "$(grep -cF "$passed_over" "$home/stderr")" = 1 ] || fail "not one line on standard error: $(cat "$home/stderr")"

# The build tree's program: the catalogue the copy used last is not its own, and
# the working catalogue is made from build/share/corvatex/catalogue.
rm -rf "$XDG_DATA_HOME/corvatex"
[ -n "$(PROGRAM=$built start "$MAIN_TITLE_REGEX")" ] ||
  fail "no main window on a working catalogue made by the build tree's corvatex: $(cat "$home/stderr")"
diff -r "$sample" "$XDG_DATA_HOME/corvatex/catalogue" >/dev/null ||
  fail "the working catalogue is no copy of the starter catalogue"
[ "$(ls -A "$XDG_DATA_HOME/corvatex")" = catalogue ] || fail "more than the working catalogue was made"
echo "find_catalogue_e2e: passed"
