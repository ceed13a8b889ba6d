/*
 * Builds the surroundings of a profile test in layers, folders first, then platform, engine and
 * store, and takes them down in reverse. Tests work on store_, plant and inspect files through the
 * path and byte helpers, and read the messages shown from boxes_. The platform holds the addresses
 * of clock_ and boxes_, so it is shut down before the fixture's members go.
 */
#pragma once
// A headless platform over fresh program and user folders, the engine created over it, and an empty
// profile store.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/qor.h"
#include "engine/qor_impl.h"
#include "media/user_file.h"
#include "platform/clock.h"
#include "platform/platform_config.h"
#include "shell/profile_manager.h"

namespace mvtest {

// The message boxes shown, as "caption: text".
class ProfileBoxes final : public plat::MessageBoxSink {
 public:
  void OnMessageBox(const std::string& caption, const std::string& text, plat::BoxIcon) override {
    seen.push_back(caption + ": " + text);
  }
  std::vector<std::string> seen;
};

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/mv_profile_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "user");
    std::filesystem::create_directories(root_ / "game" / "level");
    plat::PlatformConfig c;
    c.headless = true;
    c.clock = &clock_;
    // path::string() gives no trailing slash here, so one is added to each folder.
    c.programFolder = (root_ / "game").string() + "/";
    c.userFolderOverride = (root_ / "user").string() + "/";
    c.desktopOverride = plat::DisplayMode{1920, 1080, 60, plat::PixelFormat::X8R8G8B8};
    c.messageBoxes = &boxes_;
    ASSERT_TRUE(plat::Initialise(c));
    StartUserFiles({});  // a new run: nothing told yet
    g_qor = QorCreate(QOR_VERSION);
    ASSERT_NE(g_qor, nullptr);
    // A fixed seed makes the random draws the same in each run.
    g_qor->Random_Seed(7);
    store_ = std::make_unique<CProfileManager>();
  }
  // Googletest runs this even when an ASSERT in SetUp failed, so each step must cope with a layer
  // that was never created.
  void TearDown() override {
    store_.reset();
    while (Qor_Impl::Instance()) Qor_Impl::Instance()->Release();
    g_qor = nullptr;
    if (plat::Initialised()) plat::Shutdown();
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing.
    std::filesystem::remove_all(root_, ec);
  }

  std::string UserFile(const std::string& name) const { return (root_ / "user" / name).string(); }
  static void Write(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so a following Read sees all the
    // bytes.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
  void WriteLevels(const std::string& xml) { Write((root_ / "game" / "level" / "levels.xml").string(), xml); }
  // The sequence from XML text, without the resource road.
  static bool ReadSequence(CLevelSequence* seq, const std::string& xml) {
    TiXmlDocument doc;
    doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    // A document with a parse error never reaches the sequence, which therefore stays as it was.
    return !doc.Error() && seq->Read(doc);
  }

  std::filesystem::path root_;
  plat::ManualClock clock_;
  std::unique_ptr<CProfileManager> store_;
  ProfileBoxes boxes_;
};

}  // namespace mvtest
