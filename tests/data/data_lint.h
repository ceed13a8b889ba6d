#pragma once
// The data lint: a game folder read with the game's own readers. Every shipped file of a kind the game
// can read must load, and every name the data or the program refers to must exist in "data.bin" or as a
// loose file with exactly that case (pack lookups are exact; the loose lookup would hide a wrong case).
#include <string>
#include <vector>

namespace mvtest {

// The problems found, one line each, naming the file and the name; empty when the folder is sound.
// Starts a headless platform and engine over the folder and stops them again, so neither may be running.
std::vector<std::string> LintGameFolder(const std::string& folder);

}  // namespace mvtest
