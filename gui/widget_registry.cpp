/*
 * Keeps the makers in one list searched in order by exact name; registering a name again
 * overwrites its entry in place, so a name occurs at most once.
 */
#include "gui/widget_registry.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Built on first use, so makers can be registered even during static initialisation.
std::vector<std::pair<std::string, WidgetMakerEntry>>& Makers() {
  static std::vector<std::pair<std::string, WidgetMakerEntry>> makers;
  return makers;
}

}  // namespace

void RegisterWidgetMaker(const char* elementName, WidgetMaker maker, bool uniqueId) {
  if (!elementName) return;
  auto& makers = Makers();
  for (auto it = makers.begin(); it != makers.end(); ++it) {
    if (it->first != elementName) continue;
    if (maker) {
      it->second = {maker, uniqueId};
    } else {
      makers.erase(it);
    }
    return;
  }
  if (maker) makers.emplace_back(elementName, WidgetMakerEntry{maker, uniqueId});
}

// The pointer leads into the vector, so a later registration or removal may invalidate it.
const WidgetMakerEntry* FindWidgetMaker(const char* elementName) {
  if (!elementName) return nullptr;
  for (const auto& [name, entry] : Makers())
    if (name == elementName) return &entry;
  return nullptr;
}
