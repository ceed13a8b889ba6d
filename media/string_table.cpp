/*
 * Loads the texts into a map keyed by English wording and answers lookups from it. The public
 * lookups go through Find and differ in what a miss gives: the text itself, false or null. The
 * pointers they return for a hit point into the map's own strings, so they hold only until the
 * next Load or the table's end.
 */
#include "media/string_table.h"

#include <tinyxml.h>

#include <cstring>

#include "media/resource_manager.h"

CStringTable* g_stringTable = nullptr;

void CStringTable::Load() {
  entries_.clear();
  TiXmlDocument doc;
  if (!CResourceManager::LoadXml("strings.xml", &doc)) return;
  const TiXmlElement* root = doc.RootElement();
  if (!root) return;
  for (const TiXmlElement* el = root->FirstChildElement(); el; el = el->NextSiblingElement()) {
    if (std::strcmp(el->Value(), "String") != 0) continue;
    const char* en = el->Attribute("en");
    if (!en) continue;
    Entry e;
    if (const char* tr = el->Attribute("tr")) e.tr = tr;
    if (const char* png = el->Attribute("png")) e.png = png;
    // Values that are not numbers leave the defaults.
    el->QueryDoubleAttribute("scale", &e.scale);
    el->QueryIntAttribute("line_space", &e.lineSpace);
    el->QueryIntAttribute("dx", &e.dx);
    el->QueryIntAttribute("dy", &e.dy);
    // emplace does not overwrite an existing key, which is what lets the first duplicate stand.
    entries_.emplace(en, std::move(e));
  }
}

const CStringTable::Entry* CStringTable::Find(const char* text) const {
  if (!text) return nullptr;
  const auto it = entries_.find(text);
  return it == entries_.end() ? nullptr : &it->second;
}

const char* CStringTable::Translate(const char* text) const {
  const Entry* e = Find(text);
  return e ? e->tr.c_str() : text;
}

bool CStringTable::GetTextLayout(const char** text, double* scale, int* lineSpace) const {
  const Entry* e = text ? Find(*text) : nullptr;
  // An empty translation counts as a miss here, although Translate would return it. On false none
  // of the outputs is touched.
  if (!e || e->tr.empty()) return false;
  *text = e->tr.c_str();
  if (scale) *scale = e->scale;
  if (lineSpace) *lineSpace = e->lineSpace;
  return true;
}

const char* CStringTable::GetPicture(const char* text, int* dx, int* dy) const {
  const Entry* e = Find(text);
  if (!e) return nullptr;
  if (dx) *dx = e->dx;
  if (dy) *dy = e->dy;
  return e->png.c_str();
}
