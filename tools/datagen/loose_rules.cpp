/*
 * Sorts each loose rule by its form into a list of exact names, folders or endings, then tests
 * names against the three lists; one hit is enough, so the order of the rules does not matter.
 */
#include "tools/datagen/loose_rules.h"

#include "tools/datagen/output_tree.h"

namespace datagen {

bool LooseRules::Add(const Entry& e, std::string* error) {
  if (!e.attrs.empty()) {
    *error = e.where + ": a loose rule has no attributes";
    return false;
  }
  const std::string& n = e.name;
  std::string why;
  // "*.ogv" is kept as ".ogv"; searching from index 1 refuses a second star or a backslash.
  if (n.size() > 2 && n[0] == '*' && n[1] == '.' && n.find_first_of("*\\", 1) == std::string::npos) {
    endings_.push_back(n.substr(1));
  } else if (n.size() > 1 && n.back() == '\\' && CheckResourceName(n.substr(0, n.size() - 1), &why)) {
    // The final backslash stays, so the rule "logo\" does not match "logo2\a.png".
    folders_.push_back(n);
  } else if (CheckResourceName(n, &why)) {
    exact_.push_back(n);
  } else {
    *error = e.where + ": \"" + n + "\" is not a name, a folder ending in \"\\\" or \"*.ext\"";
    return false;
  }
  return true;
}

bool LooseRules::Matches(const std::string& name) const {
  for (const std::string& x : exact_)
    if (name == x) return true;
  for (const std::string& f : folders_)
    if (name.compare(0, f.size(), f) == 0) return true;
  for (const std::string& end : endings_)
    if (name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0) return true;
  return false;
}

}  // namespace datagen
