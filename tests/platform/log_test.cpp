// The program's log: whole lines to the sink; without one, standard error, or nothing when headless.
#include "platform/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform_config.h"

namespace {

TEST(Log, LinesGoToTheSinkWithoutTheirLineEnds) {
  std::vector<std::string> lines;
  plat::PlatformConfig config;
  config.headless = true;
  config.log = [&](const std::string& line) { lines.push_back(line); };
  ASSERT_TRUE(plat::Initialise(config));
  testing::internal::CaptureStderr();
  plat::WriteLogLine("QOR Started..\n");
  plat::WriteLogLine("two\r\n\n");
  plat::WriteLogLine("");
  plat::WriteLogLine(std::string(5000, 'x'));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  plat::Shutdown();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "QOR Started..");
  EXPECT_EQ(lines[1], "two");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3].size(), 5000u);
}

TEST(Log, WithoutASinkTheGameWritesToStandardErrorAndAHeadlessRunNowhere) {
  plat::PlatformConfig game;  // the shipped game's defaults
  plat::Initialise(game);     // refused under the offscreen driver; the configuration holds all the same
  testing::internal::CaptureStderr();
  plat::WriteLogLine("Mirrowvale 1.2.3\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Mirrowvale 1.2.3\n");
  plat::Shutdown();

  plat::PlatformConfig headless;
  headless.headless = true;
  ASSERT_TRUE(plat::Initialise(headless));
  testing::internal::CaptureStderr();
  plat::WriteLogLine("quiet");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  plat::Shutdown();
}

}  // namespace
