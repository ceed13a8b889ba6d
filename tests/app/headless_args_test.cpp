/*
 * Feeds argument lists to ParseHeadlessArgs and checks its verdict, its error text and the
 * HeadlessOptions it fills. No program is run: the parsed input events and screenshots are read
 * straight from the options. Each parse gets fresh options and a fresh error string, so nothing
 * carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include "app/headless_runner.h"

namespace {

struct ArgCase {
  std::vector<std::string> args;
  bool ok;
};

TEST(HeadlessArgs, AcceptsEveryFlagAndRejectsBadValues) {
  // The seed pair sits on the 32-bit limit: 4294967295 is 2^32 - 1 and passes, one more is
  // refused. A second colon inside a screenshot path is accepted.
  const ArgCase cases[] = {
      {{"--frames", "60"}, true},
      {{"--frames", "-1"}, false},
      {{"--frames"}, false},
      {{"--step-ms", "0"}, false},
      {{"--desktop", "1366x768"}, true},
      {{"--desktop", "1366"}, false},
      {{"--desktop", "0x768"}, false},
      {{"--seed", "4294967295"}, true},
      {{"--seed", "4294967296"}, false},
      {{"--click", "683,404@10"}, true},
      {{"--click", "683@10"}, false},
      {{"--key", "27@5"}, true},
      {{"--key", "300@5"}, false},
      {{"--text", "Ann@3"}, true},
      {{"--screenshot", "5:/tmp/a:b.png"}, true},
      {{"--screenshot", "x:/tmp/a.png"}, false},
      {{"--bogus", "1"}, false},
  };
  for (const ArgCase& c : cases) {
    HeadlessOptions o;
    std::string err;
    // The lone --frames case has no second argument, so the failure text checks the size before it
    // reads args[1].
    EXPECT_EQ(ParseHeadlessArgs(c.args, &o, &err), c.ok) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    if (!c.ok) {
      EXPECT_FALSE(err.empty());
    }
  }
}

// --help (or -h) anywhere asks for the usage, whatever else the line holds; the usage names every flag.
TEST(HeadlessArgs, HelpAsksForTheUsageThatNamesEveryFlag) {
  const std::vector<std::vector<std::string>> lines = {
      {"--help"}, {"-h"}, {"--frames", "5", "--help"}, {"--help", "--bogus"}};
  for (const auto& line : lines) {
    HeadlessOptions o;
    std::string err;
    EXPECT_TRUE(ParseHeadlessArgs(line, &o, &err)) << line.back() << ": " << err;
    EXPECT_TRUE(o.help) << line.back();
  }
  // The unknown -x after --version must not fail the line either.
  for (const auto& line : std::vector<std::vector<std::string>>{{"--version"}, {"--seed", "3", "--version", "-x"}}) {
    HeadlessOptions o;
    std::string err;
    EXPECT_TRUE(ParseHeadlessArgs(line, &o, &err)) << err;
    EXPECT_TRUE(o.version);
    EXPECT_FALSE(o.help);
  }
  HeadlessOptions o;
  std::string err;
  ASSERT_TRUE(ParseHeadlessArgs({"--frames", "5"}, &o, &err));
  EXPECT_FALSE(o.help);
  const std::string usage = HeadlessUsage();
  for (const char* flag :
       {"--frames", "--step-ms", "--desktop", "--program-folder", "--user-folder", "--seed", "--click",
        "--key", "--text", "--screenshot", "--check-screen", "--pictures-set", "--version", "--help"})
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

TEST(HeadlessArgs, ClickIsPressThenReleaseOnTheNextFrame) {
  HeadlessOptions o;
  std::string err;
  ASSERT_TRUE(ParseHeadlessArgs({"--click", "10,20@7", "--screenshot", "3:/tmp/x.png", "--seed", "42"}, &o, &err));
  // One --click becomes three events: a move, a press and a release. Here 10,20@7 presses at x 10,
  // y 20 on frame 7 and releases on frame 8.
  ASSERT_EQ(o.input.size(), 3u);
  EXPECT_EQ(o.input[0].msg.msg, plat::Msg::MouseMove);
  EXPECT_EQ(o.input[1].msg.msg, plat::Msg::LButtonDown);
  EXPECT_EQ(o.input[1].frame, 7u);
  EXPECT_EQ(o.input[2].msg.msg, plat::Msg::LButtonUp);
  EXPECT_EQ(o.input[2].frame, 8u);
  EXPECT_EQ(o.input[1].x, 10);
  EXPECT_EQ(o.input[1].y, 20);
  ASSERT_EQ(o.screenshots.size(), 1u);
  EXPECT_EQ(o.screenshots[0].path, "/tmp/x.png");
  EXPECT_TRUE(o.haveSeed);
  EXPECT_EQ(o.seed, 42u);
}

}  // namespace
