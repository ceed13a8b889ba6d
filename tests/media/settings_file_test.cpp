// "Settings.dat": reading with defaults and clamps, the values pushed to the engine, writing back.
#include <optional>
#include <string>

#include "platform/profile_file.h"
#include "settings_fixture.h"

namespace mvtest {
namespace {

// The exact text that Write produces from the defaults, including the order of sections and keys,
// since it is compared as a whole.
constexpr char kDefaultFile[] =
    "[Audio]\nSoundVol=99\nMusicVol=62\n"
    "[Graphics]\nVideoModeW=1366\nVideoModeH=768\nFullscreen=1\nWidescreen=1\nCustomCursor=1\n";

TEST_F(SettingsTest, FirstStartCreatesTheFileWithEveryKeyAndPushesFullScreen) {
  ASSERT_TRUE(StartEngineOnly());
  // Windowed mode and 16 bits are the opposite of what Load should push, so the values checked
  // below must come from it.
  g_qor->System_SetStateBool(QOR_WINDOWED, true);
  g_qor->System_SetStateInt(QOR_SCREENBPP, 16);
  CSettings s;
  EXPECT_FALSE(s.Write());  // no path before Load
  ASSERT_TRUE(s.Load());
  EXPECT_EQ(s.Path(), SettingsFile().string());
  EXPECT_FALSE(ReadSettings().has_value());  // Load reads only
  EXPECT_FALSE(g_qor->System_GetStateBool(QOR_WINDOWED));
  EXPECT_EQ(g_qor->System_GetStateInt(QOR_SCREENWIDTH), 1366);
  EXPECT_EQ(g_qor->System_GetStateInt(QOR_SCREENHEIGHT), 768);
  EXPECT_EQ(g_qor->System_GetStateInt(QOR_SCREENBPP), 32);
  EXPECT_FALSE(s.Pending());
  ASSERT_TRUE(s.Write());
  EXPECT_EQ(ReadSettings(), kDefaultFile);
}

// One settings text and the values expected after defaults and clamps; what labels the case in
// failure messages.
struct FileCase {
  const char* what;
  const char* file;
  int sound, music;
  bool fullscreen, widescreen, customCursor;
};

TEST_F(SettingsTest, ValuesReadWithDefaultsClampsAndTheProfileRules) {
  // Volumes are limited to 0..100: 250 gives 100, -5 gives 0, and a number too long for an int
  // ends at 100 instead of wrapping. Text without leading digits reads as 0, so "loud" is silence
  // and "yes" is false, while an empty value takes the default 62. "0x1" stops at the x and is 0,
  // and "12abc" is 12. Any nonzero flag is true. Section and key names ignore case, and a key in
  // another section is not seen.
  const FileCase cases[] = {
      {"empty", "", 99, 62, true, true, true},
      {"partial", "[Audio]\nSoundVol=40\n", 40, 62, true, true, true},
      {"windowed", "[Graphics]\nFullscreen=0\nWidescreen=0\nCustomCursor=0\n", 99, 62, false, false, false},
      {"out of range", "[Audio]\nSoundVol=250\nMusicVol=-5\n[Graphics]\nFullscreen=7\n", 100, 0, true, true,
       true},
      {"huge", "[Audio]\nSoundVol=99999999999999\nMusicVol=100\n", 100, 100, true, true, true},
      {"not numbers", "[Audio]\nSoundVol=loud\nMusicVol=\n[Graphics]\nFullscreen=yes\nWidescreen=0x1\n", 0,
       62, false, false, true},
      {"digits then text", "[Audio]\nSoundVol=12abc\n[Graphics]\nCustomCursor= 3 \n", 12, 62, true, true,
       true},
      {"other case, other sections", "[aUdIo]\nsoundvol=5\n[Other]\nMusicVol=1\n", 5, 62, true, true, true},
      {"binary garbage", "\x01\xff[\n=\n[Audio\nSoundVol", 99, 62, true, true, true},
  };
  ASSERT_TRUE(StartEngineOnly());
  for (const FileCase& c : cases) {
    WriteSettings(c.file);
    // A new object for each case, so no value can carry over from the one before.
    CSettings s;
    ASSERT_TRUE(s.Load()) << c.what;
    EXPECT_EQ(s.SoundVol(), c.sound) << c.what;
    EXPECT_EQ(s.MusicVol(), c.music) << c.what;
    EXPECT_EQ(s.Fullscreen(), c.fullscreen) << c.what;
    EXPECT_EQ(s.Widescreen(), c.widescreen) << c.what;
    EXPECT_EQ(s.CustomCursor(), c.customCursor) << c.what;
    // The engine's flag is the inverse of the setting, and each Load has to push it again.
    EXPECT_EQ(g_qor->System_GetStateBool(QOR_WINDOWED), !c.fullscreen) << c.what;
  }
}

TEST_F(SettingsTest, TheLogicalScreenIgnoresTheFileAndIsWrittenBackWithOtherKeysKept) {
  WriteSettings("[Graphics]\nVideoModeW=800\nVideoModeH=600\nExtra=5\n[Audio]\nMusicVol=30\n");
  ASSERT_TRUE(StartEngineOnly());
  CSettings s;
  ASSERT_TRUE(s.Load());
  EXPECT_EQ(s.VideoModeW(), 1366);
  EXPECT_EQ(s.VideoModeH(), 768);
  EXPECT_EQ(g_qor->System_GetStateInt(QOR_SCREENWIDTH), 1366);
  ASSERT_TRUE(s.Write());
  // The fallback 0 differs from all the values expected here, so a key lost in the write would
  // show.
  EXPECT_EQ(s.ReadInt("Graphics", "VideoModeW", 0), 1366);
  EXPECT_EQ(s.ReadInt("Graphics", "VideoModeH", 0), 768);
  EXPECT_EQ(s.ReadInt("Graphics", "Extra", 0), 5);
  EXPECT_EQ(s.ReadInt("Audio", "MusicVol", 0), 30);
  EXPECT_EQ(s.ReadInt("Audio", "SoundVol", 0), 99);
}

TEST_F(SettingsTest, AFailedWriteIsReportedAndLeavesTheOldFileWhole) {
  const std::string old = "[Audio]\nSoundVol=10\nMusicVol=20\n";
  WriteSettings(old);
  ASSERT_TRUE(StartEngineOnly());
  CSettings s;
  ASSERT_TRUE(s.Load());
  // The new volumes stay in memory through the failed writes below, which is why the last Write
  // can still store 70.
  s.SetVolumes(70, 80);
  // The write is made to fail at two different points, and both times the old text must read back
  // unchanged.
  for (size_t failAfter : {size_t{0}, size_t{12}}) {
    plat::fs::FailAtomicWritesAfterForTest(failAfter);
    EXPECT_FALSE(s.Write()) << failAfter;
    EXPECT_FALSE(s.WriteInt("Audio", "SoundVol", 1)) << failAfter;
    EXPECT_EQ(ReadSettings(), old) << failAfter;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user), {}), 1);  // no temporary file left
  // The largest possible limit lets writes through again.
  plat::fs::FailAtomicWritesAfterForTest(SIZE_MAX);
  ASSERT_TRUE(s.Write());
  EXPECT_EQ(s.ReadInt("Audio", "SoundVol", 0), 70);
  // The player is told once in the run; the game goes on.
  ASSERT_EQ(sink.boxes.size(), 1u);
  EXPECT_EQ(sink.boxes[0].caption, "Mirrowvale");
  EXPECT_EQ(sink.boxes[0].text,
            "The settings could not be saved to \"" + SettingsFile().string() +
                "\". Check that the folder can be written to and that the disk is not full.");
}

// A file the INI reader refuses (over its size limit, or a folder in its place) gives the defaults and is
// never rewritten; the player hears of it once a run, also when the game then tries to write it.
TEST_F(SettingsTest, AnUnreadableFileGivesTheDefaultsAndTellsThePlayerOnce) {
  ASSERT_TRUE(StartEngineOnly());
  // The padding is an INI comment that alone fills the limit, so the text around it takes the file
  // over. SoundVol=10 stands at the top: reading even the start of the file would give 10 and not
  // the default.
  const std::string tooLarge =
      "[Audio]\nSoundVol=10\n" + std::string(plat::ProfileFile::kMaxFileBytes, ';') + "\n";
  for (const bool folder : {false, true}) {
    const char* what = folder ? "a folder" : "over the limit";
    // The first round leaves a file where the second needs a folder.
    std::filesystem::remove_all(SettingsFile());
    if (folder) {
      // The inner folder keeps this one from being empty, so a plain delete cannot clear it out of
      // the way.
      std::filesystem::create_directories(SettingsFile() / "inside");
    } else {
      WriteSettings(tooLarge);
    }
    // The message comes once a run and each round expects its own, so the boxes are cleared and
    // the user files started anew.
    sink.boxes.clear();
    StartUserFiles({});
    CSettings s;
    ASSERT_TRUE(s.Load()) << what;
    EXPECT_EQ(s.SoundVol(), CSettings::kDefaultSoundVol) << what;
    EXPECT_FALSE(s.Write()) << what;
    // Writing is refused with the loaded defaults and also after a real change.
    s.SetVolumes(5, 5);
    EXPECT_FALSE(s.Write()) << what;
    // A folder has no text to compare.
    if (!folder) {
      EXPECT_EQ(ReadSettings(), tooLarge) << what;
    }
    // The load and both refused writes share this one box.
    ASSERT_EQ(sink.boxes.size(), 1u) << what;
    EXPECT_EQ(sink.boxes[0].caption, "Mirrowvale");
    EXPECT_EQ(sink.boxes[0].text,
              "The settings file \"" + SettingsFile().string() +
                  "\" could not be read. The game uses the default settings, and changes to "
                  "them will not be kept.")
        << what;
  }
}

TEST_F(SettingsTest, VolumesSetFromOutsideAreClampedAndAppliedWithoutAWrite) {
  ASSERT_TRUE(StartEngineOnly());
  CSettings s;
  ASSERT_TRUE(s.Load());
  int applied = 0;
  // Set after Load, so the count covers SetVolumes alone. Changing both volumes in one call
  // notifies once.
  s.onVolumesChanged = [&] { ++applied; };
  s.SetVolumes(-20, 140);
  EXPECT_EQ(s.SoundVol(), 0);
  EXPECT_EQ(s.MusicVol(), 100);
  EXPECT_EQ(applied, 1);
  // Still no file: SetVolumes changes the values in memory and leaves saving to Write.
  EXPECT_FALSE(ReadSettings().has_value());
}

TEST_F(SettingsTest, WithoutAUserFolderTheFileLivesInTheProgramFolder) {
  // /dev/null is a device and not a folder, so nothing can be created below it, whatever the
  // user's rights. The override has to be in place before the engine starts.
  config.userFolderOverride = "/dev/null/Mirrowvale/";  // cannot be made
  ASSERT_TRUE(StartEngineOnly());
  CSettings s;
  ASSERT_TRUE(s.Load());
  EXPECT_EQ(s.Path(), (folder / "Settings.dat").string());
  ASSERT_TRUE(s.Write());
  EXPECT_TRUE(std::filesystem::exists(folder / "Settings.dat"));
}

TEST_F(SettingsTest, AScreenTooSmallForTheWindowStartsFullScreenWhateverTheFileSays) {
  WriteSettings("[Graphics]\nFullscreen=0\n");
  // Set before Load, which then overrides Fullscreen=0. With windowed mode possible, the same key
  // gives a window, as in the "windowed" case above.
  CanWorkInWindowedMode = false;
  ASSERT_TRUE(StartEngineOnly());
  CSettings s;
  ASSERT_TRUE(s.Load());
  EXPECT_TRUE(s.Fullscreen());
  EXPECT_FALSE(g_qor->System_GetStateBool(QOR_WINDOWED));
}

}  // namespace
}  // namespace mvtest
