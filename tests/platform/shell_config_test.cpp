// The seams the platform configuration gives: message-box sink, headless runs, folder overrides.
#include <gtest/gtest.h>

#include "platform/fs.h"
#include "platform/platform_config.h"
#include "platform/shell.h"
#include "scratch_folder.h"

namespace {

struct Box {
  std::string caption, text;
  plat::BoxIcon icon;
};

// Keeps its own copies of the strings, so the test can inspect them after the calls have returned.
class RecordingSink : public plat::MessageBoxSink {
 public:
  void OnMessageBox(const std::string& caption, const std::string& text, plat::BoxIcon icon) override {
    boxes.push_back({caption, text, icon});
  }
  std::vector<Box> boxes;
};

// A headless platform (the offscreen video driver) with the given configuration.
class Configured : public ::testing::Test {
 protected:
  void Start(plat::PlatformConfig config) {
    // Set here for every test, so none of them can open a real window or dialog by leaving it out.
    config.headless = true;
    if (!plat::Initialise(config)) GTEST_SKIP() << "no headless video driver: " << plat::LastError();
  }
  // Runs after the test body, when the sinks declared there are already gone, so shutting down
  // must not call them.
  ~Configured() override { plat::Shutdown(); }
};

TEST_F(Configured, MessageBoxesGoToTheSinkUnconverted) {
  RecordingSink sink;
  plat::PlatformConfig config;
  config.messageBoxes = &sink;
  Start(config);
  // E9 is a single code-page byte and not valid UTF-8; the sink must receive it unchanged.
  plat::shell::ShowMessageBox("Caf\xE9", "Out of memory", plat::BoxIcon::Stop);
  plat::shell::ShowMessageBox("c", "t", plat::BoxIcon::Warning);
  ASSERT_EQ(sink.boxes.size(), 2u);
  EXPECT_EQ(sink.boxes[0].caption, "Caf\xE9");
  EXPECT_EQ(sink.boxes[0].text, "Out of memory");
  EXPECT_EQ(sink.boxes[0].icon, plat::BoxIcon::Stop);
  EXPECT_EQ(sink.boxes[1].icon, plat::BoxIcon::Warning);
}

TEST_F(Configured, HeadlessWithoutSinkNeitherBlocksNorOpensABrowser) {
  Start({});
  // With no sink, the box and the address are both reported on standard error, which is where the
  // test looks for them.
  testing::internal::CaptureStderr();
  plat::shell::ShowMessageBox("Caption", "Text", plat::BoxIcon::Error);
  EXPECT_TRUE(plat::shell::OpenUrl("https://example.com/"));
  // The address check applies to headless runs too: a refused target returns false instead of
  // being reported as opened.
  EXPECT_FALSE(plat::shell::OpenUrl("file:///etc/passwd"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Caption: Text"), std::string::npos) << err;
  EXPECT_NE(err.find("https://example.com/"), std::string::npos) << err;
}

class RecordingUrls : public plat::UrlSink {
 public:
  void OnOpenUrl(const std::string& url) override { urls.push_back(url); }
  std::vector<std::string> urls;
};

TEST_F(Configured, WebAddressesGoToTheUrlSinkAndNothingElseDoes) {
  RecordingUrls sink;
  plat::PlatformConfig config;
  config.urls = &sink;
  Start(config);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(plat::shell::OpenUrl("https://example.org/one"));
  EXPECT_FALSE(plat::shell::OpenUrl("file:///etc/passwd"));
  EXPECT_FALSE(plat::shell::OpenUrl("/bin/sh"));
  // A blank inside an address is enough to refuse it.
  EXPECT_FALSE(plat::shell::OpenUrl("https://example.org/a b"));
  // The scheme is matched without regard to case, and the sink gets the address in the caller's
  // spelling.
  EXPECT_TRUE(plat::shell::OpenUrl("HTTP://x.org"));
  // With a sink in place, neither accepted nor refused addresses are written to standard error.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(sink.urls, (std::vector<std::string>{"https://example.org/one", "HTTP://x.org"}));
}

TEST_F(Configured, FolderOverrides) {
  mvtest::ScratchFolder tmp;
  plat::PlatformConfig config;
  config.programFolder = tmp / "game";  // no trailing slash
  config.userFolderOverride = tmp / "user/profiles";
  Start(config);
  // The missing slash is added, so that callers can append a relative name directly.
  EXPECT_EQ(plat::fs::ProgramFolder(), tmp / "game/");
  // Backslashes become slashes, and a relative name is placed under the program folder.
  EXPECT_EQ(plat::fs::ToNative("data\\a.png"), tmp / "game/data/a.png");
  EXPECT_EQ(plat::fs::UserFolder(), tmp / "user/profiles/");
  // Nothing in the test creates this folder, so the platform must have made it, parent included.
  EXPECT_TRUE(std::filesystem::is_directory(tmp / "user/profiles"));

  const std::string file = tmp.Write("game/Data/X.Png", "x");
  // ToNative leaves the case as given, "data/x.png"; ResolveNoCase then finds the real Data/X.Png
  // on disk.
  EXPECT_EQ(plat::fs::ResolveNoCase(plat::fs::ToNative("data\\x.png")), file);
}

}  // namespace
