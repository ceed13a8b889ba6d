#pragma once
// The names a game folder ships: the entries of its "data.bin" and its loose files, both spelled as the
// game asks for them ("\" separators, exact case).
#include <set>
#include <string>
#include <vector>

#include "media/resource_pack.h"

namespace mvtest {

struct ShippedFiles {
  bool hasPack = false;  // "data.bin" is there and its directory reads
  PackDirectory pack;
  std::set<std::string> loose;  // from an exact listing of the folder, data.bin included

  // In the pack, or loose with exactly this spelling.
  bool Has(const std::string& name) const { return pack.count(name) || loose.count(name); }
  // Every name once, sorted.
  std::vector<std::string> All() const;
  // A shipped name equal to name but for ASCII case; "" when there is none.
  std::string SameButCase(const std::string& name) const;
};

// Lists the folder; a "data.bin" whose directory does not read adds a problem.
ShippedFiles ListShippedFiles(const std::string& folder, std::vector<std::string>* problems);

// Names or folders that differ only in case: the case-blind loose lookup could take either.
void CheckCaseClashes(const ShippedFiles& files, std::vector<std::string>* problems);

// ASCII lower case.
std::string Lower(std::string s);

}  // namespace mvtest
