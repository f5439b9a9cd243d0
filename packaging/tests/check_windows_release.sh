#!/usr/bin/env bash
# The Windows release under Wine, in fresh Wine prefixes (run inside xvfb-run):
#   - the setup program started as a person starts it: its welcome page shows our
#     picture (welcome.bmp), not the installer's stock one;
#   - the setup program, silent, for all users: the files (README.txt and
#     README.html, never the portable marker), the Start-menu entries of the
#     editor and the README, the installed-programs entry and "Open with" are
#     there; corvatex-cli.exe --version runs from the installed folder; the
#     installed corvatex.exe starts, makes the user's catalogue from the starter
#     catalogue, and its save dialog leaves Qt's file-dialog settings; the silent
#     uninstall removes every installed file, the entries, the keys, each "Open
#     with" key left empty and Qt's file-dialog settings, and leaves the user's
#     catalogue alone;
#   - the same for the current user only, without elevation, into /D=<folder>,
#     with another program's "Open with" entry and Qt settings, which stay;
#   - the zip, unpacked into a folder whose name holds a space and letters outside
#     any ANSI code page: "corvatex-cli.exe check -C catalogue" finds nothing, and
#     corvatex.exe started elsewhere works on the catalogue beside it.
# Usage: check_windows_release.sh <setup.exe> <zip> <version> <publisher> <editor_wine.sh>
#                                 <welcome.bmp> <work folder>
set -euo pipefail
setup=$1 zip=$2 version=$3 publisher=$4 editor_wine=$5 welcome=$6 work=$7
rm -rf "$work"
mkdir -p "$work"
wine=$(command -v wine || command -v wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
prefix_script=$(dirname "$editor_wine")/wine-prefix.sh
# Sixty seconds for each wait: the setup program's first page is slow under Wine.
X11_WAIT_SECONDS=60
# shellcheck source=../../test_support/x11_session.sh
. "$(dirname "$0")/../../test_support/x11_session.sh"

use_prefix() {
  export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
  (unset DISPLAY; bash "$prefix_script" setup "$1" x11 >/dev/null)
}
# Waits until every program of the prefix has ended (NSIS's uninstaller goes on in
# a copy of its own after the one started has returned).
wait_wine() { timeout 120 "$wineserver" -w 2>/dev/null || true; }
run() { timeout 300 "$wine" "$@"; }
# The value of <name> under registry key <key>, or nothing.
reg_value() {
  run reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^  /, ""); print }'
}
has_key() { run reg query "$1" >/dev/null 2>&1; }
drive_c() { echo "$WINEPREFIX/drive_c"; }
local_app_data() { echo "$(drive_c)/users/$(id -un)/AppData/Local"; }

qt_key='HKCU\Software\QtProject'
qt_file_dialog="$qt_key\OrganizationDefaults\FileDialog"
# Another program's entries beside ours, which the uninstall must leave.
other_open_with() { echo "$1\\Software\\Classes\\.png\\OpenWithProgids"; }
other_qt_key="$qt_key\OrganizationDefaults\OtherProgram"

# <mode> is AllUsers or CurrentUser; <folder> the Linux path of the installation;
# <others> "others" when another program's entries are there too.
check_installed() {
  local mode=$1 folder=$2 others=${3:-} root key menu extension
  if [ "$mode" = AllUsers ]; then root=HKLM menu="$(drive_c)/ProgramData/Microsoft/Windows/Start Menu/Programs"
  else root=HKCU menu="$(drive_c)/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"; fi
  for file in corvatex.exe corvatex-cli.exe bankdump.exe bankbuild.exe README.txt README.html LICENSE.txt uninstall.exe; do
    [ -f "$folder/$file" ] || fail "$mode: $file is not installed in $folder"
  done
  for file in README.txt README.html LICENSE.txt; do
    cmp -s "$unpacked/$file" "$folder/$file" || fail "$mode: the installed $file is not the zip's"
  done
  [ ! -e "$folder/portable.txt" ] || fail "$mode: the setup program installed the portable marker"
  diff -r "$unpacked/catalogue" "$folder/starter-catalogue" >/dev/null || fail "$mode: the starter catalogue differs"
  [ -f "$menu/Corvatex.lnk" ] || fail "$mode: no Start-menu entry in $menu"
  [ -f "$menu/Corvatex README.lnk" ] || fail "$mode: no Start-menu entry \"Corvatex README\" in $menu"
  grep -qa 'README.txt' "$menu/Corvatex README.lnk" || fail "$mode: \"Corvatex README\" does not lead to README.txt"
  key="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvatex"
  [ "$(reg_value "$key" DisplayName)" = "Corvatex $version" ] || fail "$mode: DisplayName is \"$(reg_value "$key" DisplayName)\""
  [ "$(reg_value "$key" DisplayVersion)" = "$version" ] || fail "$mode: no DisplayVersion $version"
  [ "$(reg_value "$key" Publisher)" = "$publisher" ] || fail "$mode: no Publisher \"$publisher\""
  reg_value "$key" DisplayIcon | grep -q 'corvatex.exe,0$' || fail "$mode: no DisplayIcon"
  reg_value "$key" UninstallString | grep -q 'uninstall.exe" /'"$mode"'$' || fail "$mode: no UninstallString"
  [ -n "$(reg_value "$key" EstimatedSize)" ] || fail "$mode: no EstimatedSize"
  for extension in .bmp .gif .jpg; do
    run reg query "$root\\Software\\Classes\\$extension\\OpenWithProgids" /v Corvatex.Skin >/dev/null 2>&1 ||
      fail "$mode: no Open with for $extension"
  done
  run reg query "$root\\Software\\Classes\\Corvatex.Skin\\shell\\open\\command" >/dev/null 2>&1 ||
    fail "$mode: no open command for skins"

  local cli
  cli=$(cd "$folder" && run corvatex-cli.exe --version | tr -d '\r')
  [ "$cli" = "corvatex-cli $version" ] || fail "$mode: the installed corvatex-cli.exe --version says \"$cli\""

  # The installed editor, started from elsewhere, makes the user's catalogue; its
  # save dialog, cancelled, leaves Qt's file-dialog settings when it ends.
  mkdir -p "$work/elsewhere"
  bash "$editor_wine" filedialog "$WINEPREFIX" "$folder/corvatex.exe" "$work/elsewhere" "$work/$mode-start" ||
    fail "$mode: the installed corvatex.exe did not start, show its save dialog and end (see $work/$mode-start)"
  [ -f "$(local_app_data)/Corvatex/catalogue/Face/content.txt" ] ||
    fail "$mode: the editor made no catalogue in %LOCALAPPDATA%\\Corvatex"
  echo "made by the user" >"$(local_app_data)/Corvatex/catalogue/mine.txt"
  [ -n "$(reg_value "$qt_file_dialog" lastVisited)" ] ||
    fail "$mode: the editor's save dialog left no Qt settings in $qt_file_dialog (nothing for the uninstall to remove)"
  if [ "$others" = others ]; then
    run reg add "$(other_open_with "$root")" /v Other.Picture /d "" /f >/dev/null 2>&1
    run reg add "$other_qt_key" /v kept /d yes /f >/dev/null 2>&1
  fi

  # The silent uninstall, as the installed-programs list would start it.
  local quiet
  quiet=$(reg_value "$key" QuietUninstallString)
  [ -n "$quiet" ] || fail "$mode: no QuietUninstallString"
  eval "run $quiet"
  wait_wine
  [ ! -e "$folder" ] || fail "$mode: the uninstall left $(cd "$folder" && ls | tr '\n' ' ')"
  [ ! -e "$menu/Corvatex.lnk" ] || fail "$mode: the uninstall left the Start-menu entry"
  [ ! -e "$menu/Corvatex README.lnk" ] || fail "$mode: the uninstall left the Start-menu entry \"Corvatex README\""
  has_key "$key" && fail "$mode: the uninstall left its key"
  for extension in .bmp .gif .jpg .jpeg .png; do
    local open_with="$root\\Software\\Classes\\$extension\\OpenWithProgids"
    run reg query "$open_with" /v Corvatex.Skin >/dev/null 2>&1 && fail "$mode: the uninstall left Open with for $extension"
    if [ "$others" = others ] && [ "$open_with" = "$(other_open_with "$root")" ]; then
      run reg query "$open_with" /v Other.Picture >/dev/null 2>&1 ||
        fail "$mode: the uninstall removed another program's Open with for $extension"
    else
      has_key "$open_with" && fail "$mode: the uninstall left the empty key $open_with"
    fi
  done
  has_key "$qt_file_dialog" && fail "$mode: the uninstall left Qt's file-dialog settings $qt_file_dialog"
  if [ "$others" = others ]; then
    [ "$(reg_value "$other_qt_key" kept)" = yes ] || fail "$mode: the uninstall removed another program's Qt settings"
  else
    has_key "$qt_key" && fail "$mode: the uninstall left the key $qt_key with nothing of anyone's in it"
  fi
  [ "$(cat "$(local_app_data)/Corvatex/catalogue/mine.txt")" = "made by the user" ] ||
    fail "$mode: the uninstall touched the user's catalogue"
}

# The zip, unpacked where the test can compare with it.
unpacked_parent=$(printf '%s/Mod tools J\xC3\xBCrgen \xCE\xA9' "$work")
mkdir -p "$unpacked_parent"
(cd "$unpacked_parent" && cmake -E tar xf "$zip")
unpacked="$unpacked_parent/Corvatex-$version"
[ -f "$unpacked/corvatex.exe" ] || fail "the zip has no Corvatex-$version/corvatex.exe"

# The number of pixels of <picture> that have the colour #<hex>.
pixels_of_colour() {
  convert "$1" -alpha off -fill black +opaque "#$2" -fill white -opaque "#$2" -format '%[fx:round(mean*w*h)]' info:
}

# The setup program started as a person starts it: its welcome page shows our
# picture. Its first and last rows, a colour each, are on the screen (as wide as
# the picture or wider, should the page stretch it); the stock picture has neither.
use_prefix "$work/prefix-all-users"
"$wine" "$setup" >"$work/welcome-page.log" 2>&1 &
setup_pid=$!
wait_titled "Corvatex $version Setup" >/dev/null ||
  fail "the setup program showed no window titled \"Corvatex $version Setup\""
wait_settled root || true
import -window root "png:$work/welcome-page.png"
for row in 0 313; do
  colour=$(convert "$welcome" -format "%[hex:p{0,$row}]" info:)
  count=$(pixels_of_colour "$work/welcome-page.png" "$colour")
  [ "$count" -ge 164 ] ||
    fail "the welcome page does not show welcome.bmp: $count pixels of its row $row's colour #$colour (see $work/welcome-page.png)"
done
timeout 30 "$wineserver" -k 2>/dev/null || true
wait "$setup_pid" 2>/dev/null || true
wait_wine

run "$setup" /S || fail "the silent setup for all users failed"
wait_wine
check_installed AllUsers "$(drive_c)/Program Files/Corvatex"

use_prefix "$work/prefix-current-user"
# /D= takes the rest of the command line unquoted, and Wine quotes an argument
# with a space: the folder has none here (the zip below is tried in one that has).
target="$(drive_c)/Tools/Corvatex-mine"
run "$setup" /S /CurrentUser "/D=C:\\Tools\\Corvatex-mine" || fail "the silent setup for the current user failed"
wait_wine
check_installed CurrentUser "$target" others

use_prefix "$work/prefix-zip"
check=$(cd "$unpacked" && run corvatex-cli.exe check -C catalogue | tr -d '\r') ||
  fail "corvatex-cli.exe check -C catalogue in the unpacked zip failed: $check"
[ -z "$check" ] || fail "corvatex-cli.exe check -C catalogue found: $check"
bash "$editor_wine" start "$WINEPREFIX" "$unpacked/corvatex.exe" "$work/elsewhere" "$work/zip-start" ||
  fail "corvatex.exe from the unpacked zip did not start (see $work/zip-start)"
[ ! -e "$(local_app_data)/Corvatex" ] || fail "the portable editor made a catalogue of its own"
wait_wine
echo "check_windows_release: the setup program and the zip work under Wine"
