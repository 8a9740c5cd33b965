#!/usr/bin/env bash
# A cold start, as a player installs the mode: the release zip unpacked into an empty game folder
# (its name in two scripts) in a fresh Wine prefix, beside the stand-in hook, where a stand-in game
# process loads every .asi of its folder as the hook's ASI loader does. Nothing from the build tree
# is on the path, so a runtime DLL the plug-in needs and Windows lacks shows as a failed load.
# Checks the zip's contents and its texts (CR LF, short lines, no Markdown), the version resource,
# and that the mode read the shipped Drover.ini and wrote Drover.log with no problem in it.
# Usage: cold-start.sh ZIP STAND_IN_BIN_DIR VERSION
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
zip=$(realpath "$1")
bin=$(realpath "$2")
version=$3

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY WINEPATH
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# The zip: exactly the five files, the text files with CR LF line ends.
listing=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
[[ $listing == "CHANGES.txt Drover.asi Drover.ini LICENSE README.txt " ]] || fail "the zip holds: $listing"

game="$work/Games Игры/Red Dead Redemption 2"
mkdir -p "$game"
(cd "$game" && unzip -q "$zip")
for text in Drover.ini README.txt CHANGES.txt LICENSE; do
  lines=$(wc -l <"$game/$text")
  crlf=$(grep -c $'\r$' "$game/$text" || true)
  ((lines > 0 && crlf == lines)) || fail "$text: $crlf of $lines lines end in CRLF"
done
(cd "$game" && bash "$here/check-player-text.sh" --crlf README.txt Drover.ini CHANGES.txt LICENSE) ||
  fail "README.txt, Drover.ini, CHANGES.txt or LICENSE would not read well in Notepad"
grep -q "^DROVER $version"$'\r'"$" "$game/README.txt" || fail "README.txt does not name version $version first"
cp "$bin/ScriptHookRDR2.dll" "$bin/standin-game.exe" "$game/"

echo "cold-start: a fresh Wine prefix in $WINEPREFIX" >&2
wineboot -i >/dev/null 2>&1
wineserver -w
out=$(cd "$game" && wine standin-game.exe 2>&1 | tr -d '\r') || fail "the stand-in game failed"
echo "$out"
grep -qx "loaded Drover.asi, version $version" <<<"$out" || fail "Drover.asi was not loaded with version $version"

log="$game/Drover.log"
if [[ ! -f $log ]]; then
  fail "no Drover.log in the game folder"
else
  tr -d '\r' <"$log" | sed 's/^\[[^]]*\] //' >"$work/log.txt"
  cat "$work/log.txt"
  head -1 "$work/log.txt" | grep -q "^Drover $version loaded from .*Games Игры.Red Dead Redemption 2$" ||
    fail "the log's first line does not name the version and the game folder"
  grep -qx "settings in force: ToggleOverlay=U, ToggleHerding=K, SpawnTestCows=O, CaptureCoordinates=P, ToggleRaids=PageUp, ToggleCowboys=C, OverlayVisible=true, RaidsEnabled=false, CowboysEnabled=true, KeepRanch=false" \
    "$work/log.txt" || fail "the settings in force are not the shipped defaults"
  grep -qx "pad combinations in force: ToggleOverlay=Left + RS, ToggleHerding=Left + LS, SpawnTestCows=Select + LS, CaptureCoordinates=RS + Left, ToggleRaids=Select + Left, ToggleCowboys=Select + RS" \
    "$work/log.txt" || fail "the pad combinations in force are not the shipped defaults"
  # A fresh install's log says what runs and what is in force, and nothing else: no problem with
  # the shipped Drover.ini, no key the game uses too, nothing that went wrong in ten idle seconds.
  others=$(sed '1d' "$work/log.txt" | grep -v -e '^settings in force: ' -e '^pad combinations in force: ' -e '^unloaded$' || true)
  [[ -z $others ]] || fail "a fresh install's log has lines of problems or warnings: $others"
  [[ $(tail -1 "$work/log.txt") == unloaded ]] || fail "the log does not end with the unload"
fi
((status == 0)) && echo "cold start: Drover $version loaded from the zip, read its Drover.ini and wrote Drover.log"
exit $status
