#pragma once
// The program's log: one line at a time, to the configuration's sink; without one, to standard error
// (where a desktop session's journal keeps what a program started from the menu prints), or nowhere
// when headless.
#include <string_view>

namespace plat {

// Trailing line ends are dropped; an empty line is still written.
void WriteLogLine(std::string_view line);

}  // namespace plat
