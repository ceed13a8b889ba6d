#pragma once
// The web links of the help page's link buttons, read from "links.txt" in the program folder.
#include <array>
#include <string>
#include <string_view>

struct HelpLinks {
  // Row i belongs to link button 101 + i; empty for "NULL", a missing line or a row that is no web
  // address.
  std::array<std::string, 20> rows;
  int count = 0;  // rows that hold a link
  bool loaded = false;
};

HelpLinks& GetHelpLinks();
// Reads the file once per process: at most 20 lines, each cut after 511 characters (the rest of a
// longer line is the next line), the line feed dropped.
void LoadHelpLinks();
// Parses the file's text into the table (for LoadHelpLinks and tests).
void ParseHelpLinks(std::string_view text, HelpLinks* links);
// Only http:// and https:// addresses without blanks or control characters are ever opened.
bool IsWebLink(std::string_view row);
