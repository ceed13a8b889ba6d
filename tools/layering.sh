#!/usr/bin/env bash
# Checks the layering of the source tree under a root folder (default: the current one):
# - includes point down only, in the order of the folders below;
# - the three game folders (town, match3, minigames) never include one another;
# - only platform/ includes SDL, GL or FFmpeg headers;
# - only engine/ and platform/ include platform/ headers, apart from the files listed in platformUsers.
# Prints each finding; exit 1 when there is one. Files of more than 800 lines are named, not failed.
set -u
root=${1:-.}
cd "$root" || exit 2
# The folders lowest first; those joined by | share one level and never include one another.
order="platform engine media effects gui shell town|match3|minigames app"
# Files above engine/ that still talk to the platform directly: the media layer's sound mixer and music
# thread, its file system and settings, the graphics device of scenes; the program entry, which hands
# the platform its configuration. A new file joins them only with a reason.
platformUsers="
media/music_control.cpp media/music_thread.cpp media/resource_pack.h media/scene.h media/scene_load.cpp
media/scene_render.cpp media/settings.cpp media/settings_video.cpp media/sound_manager.cpp
media/sound_manager.h media/sound_sample.cpp media/sound_volume.cpp media/user_file.cpp
app/headless_runner.cpp app/headless_runner.h app/program.cpp app/program.h
"
folders=()
for f in ${order//|/ }; do [ -d "$f" ] && folders+=("$f"); done
[ ${#folders[@]} -eq 0 ] && { echo "no source folders under $root"; exit 2; }
files=$(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) | sort)

# One pass over every include line: "file:#include ...".
grep -HE '^[[:space:]]*#[[:space:]]*include' $files | awk -v order="$order" -v users="$platformUsers" '
  BEGIN {
    n = split(order, level, " ")
    for (i = 1; i <= n; ++i) {
      k = split(level[i], f, "|")
      for (j = 1; j <= k; ++j) { rank[f[j]] = i; if (k > 1) sibling[f[j]] = 1 }
    }
    m = split(users, u, /[[:space:]]+/)
    for (i = 1; i <= m; ++i) if (u[i] != "") allowed[u[i]] = 1
    bad = 0
  }
  {
    c = index($0, ":"); file = substr($0, 1, c - 1); line = substr($0, c + 1)
    top = file; sub(/\/.*/, "", top)
    if (top != "platform" && line ~ /#[[:space:]]*include[[:space:]]*[<"](SDL2?\/|SDL\.h|GL\/|GLES|EGL\/|libav|libsw)/) {
      print "outside platform/, " file " includes SDL, GL or FFmpeg"; bad = 1
    }
    if (!match(line, /"[a-z0-9_]+\/[^"]+"/)) next
    inc = substr(line, RSTART + 1, RLENGTH - 2)
    dep = inc; sub(/\/.*/, "", dep)
    if (!(dep in rank)) next
    if (rank[dep] > rank[top]) { print file " (" top ") includes " inc ": an arrow up"; bad = 1 }
    else if (dep != top && (top in sibling) && (dep in sibling)) {
      print file " (" top ") includes " inc ": the game folders never include one another"; bad = 1
    }
    if (dep == "platform" && top != "platform" && top != "engine" && !(file in allowed)) {
      print file " (" top ") includes " inc ": only engine/ and platform/ include platform/ headers"; bad = 1
    }
  }
  END { exit bad }'
bad=$?
wc -l $files | awk '$2 != "total" && $1 > 800 { print "note: " $2 " has " $1 " lines; can it be split by purpose?" }'
exit $bad
