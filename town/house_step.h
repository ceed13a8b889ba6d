#pragma once
// The build steps of the town as "graph\city\changes.xml" gives them: which level builds a step, which
// pictures it owns, and the trails that fly in when it is built.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

class TiXmlDocument;

struct CHouseTrail {
  static constexpr int kMaxObjects = 20;
  static constexpr uint32_t kDefaultColour = 0x50DD70;
  // Later starts are taken as this: a build show must end.
  static constexpr double kLatestTime = 60.0;

  bool used = false;
  bool launched = false;
  double time = 0;                         // seconds after the build started
  std::array<int, kMaxObjects> objects{};  // picture ids; 0 ends the list
  uint32_t colour = kDefaultColour;        // RGB, red in bits 16..23
  int targetX = 0, targetY = 0;            // both non-zero: an explicit target

  bool HasTarget() const { return targetX != 0 && targetY != 0; }
};

struct CHouseStep {
  static constexpr int kMaxTrails = 20;
  static constexpr int kNoLevel = 200;  // the `level` value meaning "built by no level"

  int levelPosition = 0;  // sequence position of the level that builds it; 0 = none
  std::array<CHouseTrail, kMaxTrails> trails{};
  std::string title;
  std::string whenReady;  // story shown once it is built; empty for none
  int startId = 0;        // owns ids startId .. startId + 99: + 0..49 before, + 50..99 after

  // A step with start id 0 owns nothing.
  bool Owns(int id) const {
    return startId != 0 && id >= startId && static_cast<long long>(id) <= startId + 99LL;
  }
};

constexpr int kHouseSteps = 30;
using HouseSteps = std::array<CHouseStep, kHouseSteps>;

// Clears the slots, then fills them in order from the Change children of the document's top-level
// ElementsList elements; what goes beyond 30 steps, 20 trails a step or 20 objects a trail is left out.
// positionOf gives the sequence position of a level ordinal (0 for none). Returns the steps read.
int ReadHouseSteps(const TiXmlDocument& doc, const std::function<int(int)>& positionOf, HouseSteps* steps);
