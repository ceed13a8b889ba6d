// Reader of the town's build steps ("graph\city\changes.xml").
#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "town/house_step.h"
#include "town/town_xml.h"

namespace {

bool Named(const TiXmlElement& el, const char* name) { return std::strcmp(el.Value(), name) == 0; }

void ReadTrail(const TiXmlElement& el, CHouseTrail* trail) {
  trail->used = true;
  // A time of 90 becomes 60. Zero or negative times pass through and launch on the first update
  // that moves the build timer above zero.
  trail->time = std::min(town_xml::Double(el, "time", 0), CHouseTrail::kLatestTime);
  trail->colour = town_xml::Colour(el, "color", CHouseTrail::kDefaultColour);
  trail->targetX = town_xml::Int(el, "x", 0);
  trail->targetY = town_xml::Int(el, "y", 0);
  // Counts only Object children, so other elements use no slot. An Object without an id stores 0,
  // which ends the list for CHouse::Arrive and hides the ids after it.
  size_t n = 0;
  for (const TiXmlElement* o = el.FirstChildElement(); o && n < trail->objects.size(); o = o->NextSiblingElement())
    if (Named(*o, "Object")) trail->objects[n++] = town_xml::Int(*o, "id", 0);
}

void ReadStep(const TiXmlElement& el, const std::function<int(int)>& positionOf, CHouseStep* step) {
  const int level = town_xml::Int(el, "level", CHouseStep::kNoLevel);
  // With no level, or with 200, the position stays 0, and ElementForLevel and ApplyProgress pass
  // over the step.
  if (level != CHouseStep::kNoLevel && positionOf) step->levelPosition = positionOf(level);
  // A step left at 0 also ends the search in CHouse::ProgressAlpha, so pictures of later steps get
  // alpha 0.
  step->startId = town_xml::Int(el, "startId", 0);
  if (const char* t = el.Attribute("title")) step->title = t;
  if (const char* w = el.Attribute("when_ready")) step->whenReady = w;
  size_t n = 0;
  for (const TiXmlElement* t = el.FirstChildElement(); t && n < step->trails.size(); t = t->NextSiblingElement())
    if (Named(*t, "Trail")) ReadTrail(*t, &step->trails[n++]);
}

}  // namespace

int ReadHouseSteps(const TiXmlDocument& doc, const std::function<int(int)>& positionOf, HouseSteps* steps) {
  steps->fill(CHouseStep{});
  // Runs on across lists: the slot order is the step number, so a Change inserted early renumbers
  // all later steps.
  size_t n = 0;
  for (const TiXmlElement* list = doc.FirstChildElement(); list; list = list->NextSiblingElement()) {
    if (!Named(*list, "ElementsList")) continue;
    for (const TiXmlElement* c = list->FirstChildElement(); c && n < steps->size(); c = c->NextSiblingElement())
      if (Named(*c, "Change")) ReadStep(*c, positionOf, &(*steps)[n++]);
  }
  return static_cast<int>(n);
}
