// The "window" file: the root's rectangle, id and morph time, then one widget per known child element.
#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "gui/widget.h"
#include "gui/widget_registry.h"
#include "gui/widget_wnd.h"
#include "media/resource_manager.h"

namespace {

// Other top-level elements are passed over; the first "window" is taken.
const TiXmlElement* FindRoot(const TiXmlDocument& doc) {
  for (const TiXmlElement* el = doc.FirstChildElement(); el; el = el->NextSiblingElement())
    if (std::strcmp(el->Value(), "window") == 0) return el;
  return nullptr;
}

bool ReadCommon(const TiXmlElement& el, WidgetCommon* c) {
  if (el.QueryIntAttribute("x", &c->x) != TIXML_SUCCESS) return false;
  if (el.QueryIntAttribute("y", &c->y) != TIXML_SUCCESS) return false;
  if (el.QueryIntAttribute("id", &c->id) != TIXML_SUCCESS) return false;
  // Set before the optional reads, because TinyXML leaves the target untouched when an attribute
  // is missing.
  c->w = c->h = 0;
  c->layer = 100;
  el.QueryIntAttribute("w", &c->w);
  el.QueryIntAttribute("h", &c->h);
  el.QueryIntAttribute("z", &c->layer);
  return true;
}

}  // namespace

bool CWidgetWnd::LoadFromFile(const char* name) {
  // Comes first so that widgets of an earlier load can neither mix with the new ones nor trip the
  // repeated-id check.
  Close();
  sink = nullptr;
  if (!name) return false;
  const std::optional<std::string> text = CResourceManager::LoadTextFile(name);
  if (!text) return false;
  TiXmlDocument doc;
  if (!CResourceManager::ParseXml(*text, &doc)) return false;
  const TiXmlElement* root = FindRoot(doc);
  return root && ReadWindow(*root);
}

bool CWidgetWnd::ReadWindow(const TiXmlElement& root) {
  int w = 0, h = 0, rootId = 0, x = 0, y = 0;
  if (root.QueryIntAttribute("w", &w) != TIXML_SUCCESS) return false;
  if (root.QueryIntAttribute("h", &h) != TIXML_SUCCESS) return false;
  if (root.QueryIntAttribute("id", &rootId) != TIXML_SUCCESS) return false;
  root.QueryIntAttribute("x", &x);
  root.QueryIntAttribute("y", &y);
  id = rootId;
  ux1 = x;
  uy1 = y;
  // Widened to double before adding, so a large position plus a large size cannot overflow an int.
  ux2 = static_cast<double>(x) + w;
  uy2 = static_cast<double>(y) + h;
  double sx = 1, sy = 1;
  CResourceManager::ScreenScale(&sx, &sy);
  x1 = std::floor(ux1 * sx);
  y1 = std::floor(uy1 * sy);
  x2 = std::floor(ux2 * sx);
  y2 = std::floor(uy2 * sy);
  morphTime = 0.5;
  root.QueryDoubleAttribute("morphtime", &morphTime);

  for (const TiXmlElement* el = root.FirstChildElement(); el; el = el->NextSiblingElement()) {
    const WidgetMakerEntry* entry = FindWidgetMaker(el->Value());
    // An element name without a maker is skipped and does not fail the load.
    if (!entry) continue;
    WidgetCommon common;
    if (!ReadCommon(*el, &common)) return false;
    std::unique_ptr<CWidget> widget = entry->maker(*el, common);
    if (!widget) return false;
    // The new widget is not in the list yet, so FindWidget sees only the earlier ones; on a repeat
    // the unique_ptr deletes the newcomer.
    if (entry->uniqueId && FindWidget(widget->id)) return false;
    widget->external = false;
    widget->window = this;
    // Appended directly, since AddWidget would lay out the whole window and add a render entry for
    // each element; both are done once after the loop, when nothing can fail any more.
    widgets_.push_back(widget.release());
  }
  Relayout();
  for (CWidget* widget : widgets_)
    if (widget) Register(widget);
  return true;
}
