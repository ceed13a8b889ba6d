#pragma once
// Makers of the widget classes a window file can name, keyed by element name. The widget classes
// register theirs once at start-up; the window reader skips elements without a maker.
#include <memory>

#include "gui/widget.h"

class TiXmlElement;

// Makes the widget of one element: sets the common attributes (SetCommon), reads its own, and returns
// null when they fail (which fails the window's load).
using WidgetMaker = std::unique_ptr<CWidget> (*)(const TiXmlElement& element, const WidgetCommon& common);

// uniqueId false: ids of this element may repeat within a window (images). A second registration of a
// name replaces the first; a null maker removes it.
void RegisterWidgetMaker(const char* elementName, WidgetMaker maker, bool uniqueId = true);

struct WidgetMakerEntry {
  WidgetMaker maker = nullptr;
  bool uniqueId = true;
};
// The entry of exactly this name, or null.
const WidgetMakerEntry* FindWidgetMaker(const char* elementName);
