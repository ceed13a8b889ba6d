#pragma once
// The desktop's icon files: the program's window icon drawn at each size of the icon theme.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/datagen/image.h"

namespace datagen {

// The sizes, in pixels, of the theme's folders the icon goes into ("hicolor/<N>x<N>/apps/").
const std::vector<int>& ThemeIconSizes();
// The window icon's picture at size x size; empty for a size the icon code refuses.
Image ProgramIcon(int size);
// Writes OUT/hicolor/<N>x<N>/apps/<name>.png for every theme size; false with the reason on a failure.
bool WriteThemeIcons(const std::filesystem::path& outDir, const std::string& name, std::string* error);

}  // namespace datagen
