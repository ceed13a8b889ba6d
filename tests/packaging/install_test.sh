#!/usr/bin/env bash
# Installs the built game into a temporary DESTDIR as a package would (prefix /usr) and checks it:
# the program folder, the link in bin/, the desktop entry, metainfo and icons (validated), then runs the
# installed game headless through that link from another working folder, through the start-up road to
# the menu, and checks that the run wrote nothing below the prefix.
#   install_test.sh BUILD_DIR VERSION APP_ID
set -euo pipefail
build=$1 version=$2 id=$3
fail() { echo "install test: $*" >&2; exit 1; }
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
root=$stage/usr

DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
DESTDIR=$stage cmake --install "$build" --prefix /usr --component headless >/dev/null

# The program folder: the executable, data.bin and every loose file of the built game folder.
program=$root/lib/mirrowvale
for f in mirrowvale data.bin; do [ -f "$program/$f" ] || fail "no $f in the program folder"; done
while IFS= read -r name; do
  [ -f "$program/${name//\\//}" ] || fail "the loose file $name is not installed"
done <"$build/data/loose.lst"
[ -L "$root/bin/mirrowvale" ] || fail "bin/mirrowvale is not a link"
[ "$(readlink -f "$root/bin/mirrowvale")" = "$(readlink -f "$program/mirrowvale")" ] ||
  fail "bin/mirrowvale does not lead to the program folder's executable"

# The desktop's files, in their standard places and valid.
desktop=$root/share/applications/$id.desktop
metainfo=$root/share/metainfo/$id.metainfo.xml
[ -f "$desktop" ] && [ -f "$metainfo" ] || fail "no desktop entry or metainfo"
grep -qx 'Categories=Game;LogicGame;' "$desktop" || fail "the desktop entry is not in Game;LogicGame;"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry names another icon"
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the desktop entry"
appstreamcli validate --no-net "$metainfo" >/dev/null || {
  appstreamcli validate --no-net "$metainfo" >&2
  fail "appstreamcli refuses the metainfo"
}
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo does not name version $version"
for n in 16 22 24 32 48 64 128 256 512; do
  icon=$root/share/icons/hicolor/${n}x$n/apps/$id.png
  [ "$(head -c 8 "$icon" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no PNG icon at $n x $n"
  # The PNG header's width and height.
  size=$(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
  [ "$size" = "${n}x$n" ] || fail "the $n x $n icon is $size"
done

# The run: the headless program beside the installed game, started through a link in bin/ as the
# launcher starts the game, from another working folder, with no program folder given (and the
# built one out of reach: MV_GAME_DIR names a folder that does not exist).
ln -s ../lib/mirrowvale/mirrowvale-headless "$root/bin/mirrowvale-headless"
before=$(cd "$stage" && find . -printf '%p %y %s %T@ %m\n' | sort)
work=$(mktemp -d -p "$stage/..")
trap 'rm -rf "$stage" "$work"' EXIT
mkdir -p "$work/user"
# A player who has already named themselves: the road is logo, loading, then the menu over the town.
printf '<?xml version="1.0" ?>\n<meta active="0" />\n<profile name="Zoe" level="1" InitStatus="0" />\n' \
  >"$work/user/Profiles.dat"
cd "$work"
[ "$("$root/bin/mirrowvale-headless" --version)" = "Mirrowvale $version" ] ||
  fail "--version does not print Mirrowvale $version"
summary=$(MV_GAME_DIR="$work/none/" XDG_DATA_HOME="$work/xdg" "$root/bin/mirrowvale-headless" --desktop 1366x768 \
  --frames 130 --user-folder "$work/user/" --key 27@65 --click 683,384@80) ||
  fail "the installed game failed: $summary"
[ "$summary" = "frames=130 startup-state=5 message-boxes=0" ] || fail "the installed game did not reach the menu: $summary"
[ -f "$work/user/Settings.dat" ] || fail "the settings were not written to the user folder"
after=$(cd "$stage" && find . -printf '%p %y %s %T@ %m\n' | sort)
[ "$before" = "$after" ] || fail "the run changed the installed files: $(diff <(echo "$before") <(echo "$after"))"
echo "install test: the installed game runs from $program and wrote nothing there"
