#pragma once
// Pictures drawn from files under data/art/: hand-written SVG rendered by librsvg, or an artist's PNG.
//   source=art/town/well_after.svg
// A PNG of the same name beside the SVG (art/town/well_after.png) is used in its place, so a finished
// raster can replace the vector sketch without touching the manifest. Either is brought to exactly the
// picture's size: the SVG is rendered into that viewport, a PNG of another size is resampled.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/datagen/image.h"

namespace datagen {

// Checks a source value: relative, "/" separated, below "art/", no "." or ".." parts, ending in .svg or
// .png. On failure returns false and says why.
bool CheckArtSource(const std::string& source, std::string* why);

// Renders or reads the source below dataDir into a width x height picture (straight alpha). Every file
// and folder looked at is appended to *inputs, so that the build runs again when one changes or an
// override is added.
bool LoadArt(const std::filesystem::path& dataDir, const std::string& source, int width, int height, Image* out,
             std::vector<std::filesystem::path>* inputs, std::string* error);

}  // namespace datagen
