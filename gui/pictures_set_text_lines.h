#pragma once
// Cutting a text into lines of at most a given number of characters, at blanks where it can.
#include <string>
#include <vector>

// Each line ends before the last blank within reach (that blank is dropped); a word longer than the line
// is cut hard after `line` characters. An empty text gives one empty line; line <= 0 gives the whole text.
std::vector<std::string> CutTextLines(const std::string& text, int line);
