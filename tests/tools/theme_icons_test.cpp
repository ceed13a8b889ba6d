// The desktop's icon files: the window icon's picture at every size of the icon theme.
#include "tools/datagen/theme_icons.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/window_icon.h"

namespace fs = std::filesystem;

namespace {

// At the window's size the file's picture is the window icon, pixel for pixel; at every size the
// corners are clear and the middle opaque.
TEST(ThemeIcons, AreTheWindowIconAtEachSize) {
  const std::vector<uint32_t> window = plat::ProgramIconPixels();
  const datagen::Image at32 = datagen::ProgramIcon(plat::kProgramIconSize);
  ASSERT_EQ(at32.rgba.size(), window.size() * 4);
  for (size_t i = 0; i < window.size(); ++i) {
    const uint32_t argb = static_cast<uint32_t>(at32.rgba[i * 4 + 3]) << 24 | at32.rgba[i * 4] << 16 |
                          at32.rgba[i * 4 + 1] << 8 | at32.rgba[i * 4 + 2];
    ASSERT_EQ(argb, window[i]) << i;
  }
  for (int n : datagen::ThemeIconSizes()) {
    const datagen::Image img = datagen::ProgramIcon(n);
    ASSERT_EQ(img.width, n);
    ASSERT_EQ(img.height, n);
    EXPECT_EQ(img.Get(0, 0).a, 0.0) << n;
    EXPECT_EQ(img.Get(n - 1, n - 1).a, 0.0) << n;
    EXPECT_EQ(img.Get(n / 2, n / 2).a, 1.0) << n;
  }
  EXPECT_TRUE(datagen::ProgramIcon(0).rgba.empty());
  EXPECT_TRUE(datagen::ProgramIcon(plat::kProgramIconMaxSize + 1).rgba.empty());
}

TEST(ThemeIcons, WritesOneFileInEachSizesFolder) {
  const fs::path dir = fs::temp_directory_path() / ("theme-icons-" + std::to_string(::getpid()));
  std::string error;
  ASSERT_TRUE(datagen::WriteThemeIcons(dir, "app.id", &error)) << error;
  for (int n : datagen::ThemeIconSizes()) {
    const std::string folder = std::to_string(n) + "x" + std::to_string(n);
    EXPECT_GT(fs::file_size(dir / "hicolor" / folder / "apps" / "app.id.png"), 0u) << folder;
  }
  // A folder that cannot be made is a failure with a reason, not a crash.
  EXPECT_FALSE(datagen::WriteThemeIcons(dir / "hicolor" / "16x16" / "apps" / "app.id.png", "x", &error));
  EXPECT_FALSE(error.empty());
  fs::remove_all(dir);
}

}  // namespace
