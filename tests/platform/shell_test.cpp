/*
 * Checks which addresses count as web addresses, that OpenUrl turns away the rest, and how SDL's
 * battery report is reduced to one number. The address and power rules are tested as plain
 * functions of their input, without starting the platform.
 */
#include "platform/shell.h"

#include <gtest/gtest.h>

#include "platform/shell_power.h"

namespace {

using plat::shell::IsWebAddress;

// Only http and https pass, in any case, and a host is required: a user name or port alone does
// not count, and an opened bracket must be closed. Blanks, control characters, quotes, backquotes
// and bytes outside ASCII are refused wherever they occur.
TEST(Shell, WebAddresses) {
  struct Case {
    const char* target;
    bool ok;
  } cases[] = {
      {"http://example.com", true},
      {"https://example.com/path?q=1#frag", true},
      {"HTTPS://Example.COM", true},
      {"http://user@host:8080/x", true},
      {"http://[::1]:80/", true},
      {"http://", false},
      {"http:///path", false},
      {"http://user@/x", false},
      {"http://:80", false},
      {"http://[::1", false},
      {"http://-opt", false},
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"example.com", false},
      {"", false},
      {"http://exa mple.com", false},
      {"http://example.com/\n", false},
      {"http://example.com/\x7f", false},
      {"http://example.com/\"; rm -rf ~", false},
      {"http://example.com/`id`", false},
      {"http://ex\xE4mple.com", false},
      {" http://example.com", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.target), c.ok) << c.target;
}

TEST(Shell, OpenUrlRefusesWhatIsNotAWebAddress) {
  EXPECT_FALSE(plat::shell::OpenUrl("file:///etc/passwd"));
  EXPECT_FALSE(plat::shell::OpenUrl("xdg-open"));
  EXPECT_FALSE(plat::shell::OpenUrl(""));
}

TEST(Shell, PowerStatusMapping) {
  using plat::shell::PowerStatusFrom;
  EXPECT_EQ(PowerStatusFrom(SDL_POWERSTATE_ON_BATTERY, 57), 57);
  EXPECT_EQ(PowerStatusFrom(SDL_POWERSTATE_ON_BATTERY, 0), 0);
  // SDL gives -1 when it cannot tell the percentage; a reading above 100 is cut to 100.
  EXPECT_EQ(PowerStatusFrom(SDL_POWERSTATE_ON_BATTERY, -1), plat::shell::kPowerPercentUnknown);
  EXPECT_EQ(PowerStatusFrom(SDL_POWERSTATE_ON_BATTERY, 130), 100);
  EXPECT_EQ(PowerStatusFrom(SDL_POWERSTATE_NO_BATTERY, -1), plat::shell::kPowerMains);
  // The percentage matters only on battery, so charging at 40 still reports mains.
  EXPECT_EQ(PowerStatusFrom(SDL_POWERSTATE_CHARGING, 40), plat::shell::kPowerMains);
  EXPECT_EQ(PowerStatusFrom(SDL_POWERSTATE_CHARGED, 100), plat::shell::kPowerMains);
  EXPECT_EQ(PowerStatusFrom(SDL_POWERSTATE_UNKNOWN, 50), plat::shell::kPowerUnknown);
  const int now = plat::shell::ReadPowerStatus();
  // The live value depends on the machine, so only its range can be checked.
  EXPECT_TRUE(now == -1 || now == -2 || (now >= 0 && now <= 100) || now == 255) << now;
}

}  // namespace
