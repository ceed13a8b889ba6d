#pragma once
// Message boxes, opening web addresses, and the power status.
#include <string_view>

#include "platform/platform_config.h"

namespace plat::shell {

// Shows a box over the main window and waits for it to be closed. Caption and text are in the 8-bit
// code page. With a sink in the configuration the box goes there; headless without one, to stderr.
void ShowMessageBox(std::string_view caption8bit, std::string_view text8bit, BoxIcon icon);

// "http://host..." or "https://host..." (scheme in any case) with a host, and no blanks, control
// characters, non-ASCII bytes or quotes anywhere.
bool IsWebAddress(std::string_view target);
// Opens a web address in the user's browser; false for anything else or when it cannot be opened.
// With a URL sink in the configuration the address goes there; headless without one, to stderr.
bool OpenUrl(std::string_view target);

constexpr int kPowerMains = -1;
constexpr int kPowerUnknown = -2;
constexpr int kPowerPercentUnknown = 255;
// On battery: the charge in percent (kPowerPercentUnknown when not known); kPowerMains on mains power
// or without a battery; kPowerUnknown when it cannot be told.
int ReadPowerStatus();

}  // namespace plat::shell
