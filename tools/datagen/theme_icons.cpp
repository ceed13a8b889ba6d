/*
 * Draws the program's icon at each theme size and writes it as a PNG into that size's folder.
 * ProgramIcon unpacks the platform's 32-bit pixels into RGBA bytes, and WriteThemeIcons stops at
 * the first size that fails to encode or write.
 */
#include "tools/datagen/theme_icons.h"

#include <cstdint>

#include "platform/window_icon.h"
#include "tools/datagen/encode.h"
#include "tools/datagen/output_tree.h"

namespace datagen {

const std::vector<int>& ThemeIconSizes() {
  static const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
  return sizes;
}

Image ProgramIcon(int size) {
  const std::vector<uint32_t> px = plat::ProgramIconPixels(size);
  if (px.empty()) return {};
  Image img(size, size);
  for (size_t i = 0; i < px.size(); ++i) {
    // Alpha sits in the top byte of a pixel: 0xFF102030 becomes the bytes 10 20 30 FF.
    img.rgba[i * 4 + 0] = static_cast<uint8_t>(px[i] >> 16);
    img.rgba[i * 4 + 1] = static_cast<uint8_t>(px[i] >> 8);
    img.rgba[i * 4 + 2] = static_cast<uint8_t>(px[i]);
    img.rgba[i * 4 + 3] = static_cast<uint8_t>(px[i] >> 24);
  }
  return img;
}

bool WriteThemeIcons(const std::filesystem::path& outDir, const std::string& name, std::string* error) {
  for (int size : ThemeIconSizes()) {
    std::vector<uint8_t> png;
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    if (!EncodePng(ProgramIcon(size), &png, error) ||
        !WriteWholeFile(outDir / "hicolor" / folder / "apps" / (name + ".png"), png, error))
      return false;
  }
  return true;
}

}  // namespace datagen
