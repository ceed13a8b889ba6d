#!/usr/bin/env bash
# Makes the README's screenshots through the headless game, so they can be made again when the art
# changes:  tools/screenshots.sh [build folder (build)] [output folder (docs/screenshots)]
# Each shot starts a player from a "Profiles.dat" at a point of the level sequence, walks the start-up
# road (Escape ends the logo, a click ends the loading screen) and clicks on from the main menu.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs/screenshots}
game="$build/mirrowvale-headless"
[ -x "$game" ] || { echo "no $game: build first (tools/setup.sh)" >&2; exit 1; }
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# shot NAME SEQUENCE-POSITION LAST-FRAME [more headless flags...]
shot() {
  local name=$1 level=$2 frames=$3
  shift 3
  local user="$scratch/$name"
  mkdir -p "$user"
  printf '<?xml version="1.0" ?>\n<meta active="0" />\n<profile name="Zoe" level="%s" InitStatus="0" EnabledHints="0" CoinsCount="12" />\n' \
    "$level" >"$user/Profiles.dat"
  "$game" --desktop 1366x768 --seed 7 --user-folder "$user/" --frames $((frames + 1)) \
    --key 27@65 --click 683,384@80 "$@" --screenshot "$frames:$out/$name.png" >/dev/null
  echo "$out/$name.png"
}

# The menu over the town after five levels: the well, the bridge and the dawn are built, the lamps
# and the tower are not yet.
shot menu 8 200
# The first level, a while after its board has come in.
shot level 1 420 --click 683,325@160
# The options dialog over the menu.
shot dialog 8 230 --click 683,395@160
# Find the difference.
shot minigame 11 420 --click 683,325@160
