/*
 * Checks the key name table, the engine's states, its ini operations over a real file, and the
 * vector helpers. The key and vector tests call free functions; the state and ini tests run on the
 * EngineTest fixture and go through g_qor. The ini test depends on order: values are kept only
 * between setting the ini path and clearing it.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/key_names.h"
#include "engine_fixture.h"

namespace mvtest {
namespace {

// The cases take both ends of the digit, letter, number pad and function key runs, then codes
// without a name. Codes outside 0 to 255, such as -1 and 100000, must answer "?" instead of being
// used as an index.
TEST(KeyNames, TableAndUnnamedCodes) {
  const struct {
    int vk;
    const char* name;
  } cases[] = {{1, "Left Mouse Button"},
               {4, "Middle Mouse Button"},
               {13, "Enter"},
               {48, "0"},
               {57, "9"},
               {65, "A"},
               {90, "Z"},
               {96, "NumPad 0"},
               {105, "NumPad 9"},
               {112, "F1"},
               {123, "F12"},
               {189, "Minus"},
               {222, "Apostrophe"},
               {0, "?"},
               {3, "?"},
               {108, "?"},
               {124, "?"},
               {255, "?"},
               {256, "?"},
               {-1, "?"},
               {100000, "?"}};
  for (const auto& c : cases) EXPECT_STREQ(KeyName(c.vk), c.name) << c.vk;
  int named = 0;
  // Each named code adds 1, so a name gained or lost shows up even where the cases above do not
  // look.
  for (int vk = 0; vk < 256; ++vk) named += std::string(KeyName(vk)) != "?";
  EXPECT_EQ(named, 102);
}

using StatesTest = EngineTest;

TEST_F(StatesTest, DefaultsAndTheGettersLists) {
  const struct {
    int state;
    int value;
  } ints[] = {{QOR_SCREENWIDTH, 800},
              {QOR_SCREENHEIGHT, 600},
              {QOR_SCREENBPP, 32},
              {QOR_SAMPLERATE, 44100},
              {QOR_FXVOLUME, 100},
              {QOR_MUSICVOLUME, 100},
              {QOR_STREAMVOLUME, 100},
              {QOR_FRAMERATE, 0},
              {QOR_POWERSTATUS, -2},
              {16, 0},
              {26, 0}};
  for (const auto& c : ints) EXPECT_EQ(g_qor->System_GetStateInt(c.state), c.value) << c.state;
  EXPECT_FALSE(g_qor->System_GetStateBool(QOR_WINDOWED));
  EXPECT_TRUE(g_qor->System_GetStateBool(QOR_TEXTUREFILTER));
  EXPECT_TRUE(g_qor->System_GetStateBool(QOR_HIDEPOINTER));
  g_qor->System_SetStateBool(QOR_WIDESCREEN, true);
  EXPECT_FALSE(g_qor->System_GetStateBool(QOR_WIDESCREEN));  // the getter answers 1-7 only
  g_qor->System_SetStateInt(QOR_POWERSTATUS, 50);            // read only
  EXPECT_EQ(g_qor->System_GetStateInt(QOR_POWERSTATUS), -2);
  EXPECT_EQ(g_qor->System_GetStateString(QOR_INIFILE), nullptr);
  EXPECT_EQ(g_qor->System_GetStateString(QOR_ICON), nullptr);
  // A title that is too long is cut, not refused: of 300 characters 255 come back.
  g_qor->System_SetStateString(QOR_TITLE, std::string(300, 't').c_str());
  EXPECT_EQ(std::string(g_qor->System_GetStateString(QOR_TITLE)).size(), 255u);
}

TEST_F(StatesTest, IniOperationsOverTheFile) {
  // Without a file the getters give the defaults and the setters do nothing.
  EXPECT_EQ(g_qor->Ini_GetInt("S", "i", 7), 7);
  EXPECT_EQ(g_qor->Ini_GetString("S", "s", "dflt"), "dflt");
  g_qor->Ini_SetInt("S", "i", 1);

  const std::string path =
      (std::filesystem::temp_directory_path() / ("mv_engine_ini_" + std::to_string(::getpid()) + ".ini"))
          .string();
  // The unnamed stream closes at the end of this statement, so the text is in the file before the
  // engine is given its path.
  std::ofstream(path) << "[S]\nempty=\ntext=abc\nnum=102abc\n";
  g_qor->System_SetStateString(QOR_INIFILE, path.c_str());
  EXPECT_STREQ(g_qor->System_GetStateString(QOR_INIFILE), path.c_str());

  g_qor->Ini_SetInt("S", "i", -42);
  g_qor->Ini_SetFloat("S", "f", 2.5f);
  g_qor->Ini_SetString("S", "s", "hello");
  // A key with no value counts as missing and gives the default 9, but text that is no number
  // gives 0. Of "102abc" the leading digits count, giving 102.
  const struct {
    const char* key;
    int def;
    int want;
  } ints[] = {{"i", 0, -42}, {"missing", 9, 9}, {"empty", 9, 9}, {"text", 9, 0}, {"num", 9, 102}};
  for (const auto& c : ints) EXPECT_EQ(g_qor->Ini_GetInt("S", c.key, c.def), c.want) << c.key;
  EXPECT_EQ(g_qor->Ini_GetFloat("S", "f", 0.0f), 2.5f);
  EXPECT_EQ(g_qor->Ini_GetFloat("S", "empty", 1.5f), 1.5f);
  EXPECT_EQ(g_qor->Ini_GetString("S", "s", ""), "hello");
  EXPECT_EQ(g_qor->Ini_GetString("S", "none", "d"), "d");

  g_qor->System_SetStateString(QOR_INIFILE, nullptr);
  EXPECT_EQ(g_qor->System_GetStateString(QOR_INIFILE), nullptr);
  EXPECT_EQ(g_qor->Ini_GetInt("S", "i", 3), 3);
  std::filesystem::remove(path);
}

TEST(Vectors, InvSqrtAndAngles) {
  for (float x : {0.25f, 1.0f, 2.0f, 100.0f, 12345.0f})
    EXPECT_NEAR(InvSqrt(x) * std::sqrt(x), 1.0f, 0.002f) << x;
  const vector2f right{1, 0}, up{0, 1}, diag{3, 3}, left{-2, 0};
  EXPECT_FLOAT_EQ(VectorAngle(&up), std::atan2(1.0f, 0.0f));
  EXPECT_NEAR(VectorAngle(&right, &up), 1.5707964f, 0.003f);
  // Near 180 degrees acos is steep: a cosine off by 0.002 moves the angle by about sqrt(2 * 0.002)
  // = 0.063, but near 90 degrees by just 0.002. Hence the wider tolerance.
  EXPECT_NEAR(VectorAngle(&right, &left), 3.1415927f, 0.1f);
  // The approximation is a little short for most lengths: parallel vectors give a small angle.
  for (const vector2f& v : {right, up, diag, left}) EXPECT_NEAR(VectorAngle(&v, &v), 0.0f, 0.1f);
  // For a few lengths it is a little long; the cosine must not pass 1, where acos has no value.
  const vector2f longer{std::sqrt(3.37468f), 0};
  // Makes sure this length really overshoots; otherwise the next check would pass without testing
  // the cap.
  EXPECT_GT(InvSqrt(3.37468f) * std::sqrt(3.37468f), 1.0f);
  EXPECT_EQ(VectorAngle(&longer, &longer), 0.0f);
}

}  // namespace
}  // namespace mvtest
