#pragma once
// Which files stay loose beside "data.bin" instead of going into it. A rule is one of:
//   loose links.txt      exactly that name
//   loose logo\          everything below that folder
//   loose *.ogv          every name with that ending
#include <string>
#include <vector>

#include "tools/datagen/manifest.h"

namespace datagen {

class LooseRules {
 public:
  bool Add(const Entry& e, std::string* error);
  bool Matches(const std::string& name) const;

 private:
  std::vector<std::string> exact_, folders_, endings_;
};

}  // namespace datagen
