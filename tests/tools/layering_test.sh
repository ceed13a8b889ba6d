#!/usr/bin/env bash
# The layering check over a small tree of wrong includes: each is named, and the check fails; the same
# tree with the wrong lines removed passes.
set -u
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{platform,engine,media,gui,shell,town,match3,app}
echo '#include "gui/widget.h"' > "$tree/engine/up.h"
echo '#include "match3/m3.h"' > "$tree/town/sibling.cpp"
echo '#include <SDL2/SDL.h>' > "$tree/media/sdl.cpp"
echo '#include "platform/fs.h"' > "$tree/gui/skip.cpp"
echo '#include "platform/fs.h"' > "$tree/engine/fine.cpp"
echo '#include "shell/game_screen.h"' > "$tree/app/fine.cpp"
echo '#include <SDL2/SDL.h>' > "$tree/platform/fine.cpp"

out=$("$check" "$tree")
rc=$?
fail=0
[ "$rc" -eq 1 ] || { echo "expected exit 1, got $rc"; fail=1; }
for want in "engine/up.h (engine) includes gui/widget.h: an arrow up" \
  "town/sibling.cpp (town) includes match3/m3.h: the game folders never include one another" \
  "outside platform/, media/sdl.cpp includes SDL, GL or FFmpeg" \
  "gui/skip.cpp (gui) includes platform/fs.h: only engine/ and platform/ include platform/ headers"; do
  grep -qF "$want" <<< "$out" || { echo "missing: $want"; fail=1; }
done
[ "$(grep -c . <<< "$out")" -eq 4 ] || { echo "expected four findings:"; echo "$out"; fail=1; }

rm "$tree/engine/up.h" "$tree/town/sibling.cpp" "$tree/media/sdl.cpp" "$tree/gui/skip.cpp"
out=$("$check" "$tree") || { echo "a clean tree fails:"; echo "$out"; fail=1; }
exit $fail
