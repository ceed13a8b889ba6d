/*
 * Converts one player's record between a CProfile and its XML element. Tables of member pointers
 * drive both Read and Write, so those fields are handled the same way in both directions; the
 * other values are coded by hand in each. Read takes the attributes first and then the children,
 * checking each array index before storing. Write leaves out zero array entries, which works
 * because the arrays of a newly built record start zeroed.
 */
#include "shell/profile.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

using IntField = int CProfile::*;

// Ties an attribute name to a member pointer. One row in kInts makes Read and Write both handle
// the field.
struct NamedInt {
  const char* name;
  IntField field;
};

// Every integer attribute after `level` and `Completed`, in the order they are written.
constexpr NamedInt kInts[] = {
    {"CoinsCount", &CProfile::CoinsCount},
    {"TotalCoinsCount", &CProfile::TotalCoinsCount},
    {"Status", &CProfile::Status},
    {"TotalBonusUsed", &CProfile::TotalBonusUsed},
    {"CityPosition", &CProfile::CityPosition},
    {"AddedTime", &CProfile::AddedTime},
    {"AddedMoves", &CProfile::AddedMoves},
    {"OopsHintCount", &CProfile::OopsHintCount},
    {"TimedMode", &CProfile::TimedMode},
    {"MovesLimitMode", &CProfile::MovesLimitMode},
    {"InitStatus", &CProfile::InitStatus},
    {"OutroStatus", &CProfile::OutroStatus},
    {"HogCompleted", &CProfile::HogCompleted},
    {"SolitaireCompleted", &CProfile::SolitaireCompleted},
    {"BarrelLevelCompleted", &CProfile::BarrelLevelCompleted},
    {"GreatTimingCounter", &CProfile::GreatTimingCounter},
    {"ComboCount", &CProfile::ComboCount},
    {"SkipSolitairesCount", &CProfile::SkipSolitairesCount},
    {"SkipMahjongCount", &CProfile::SkipMahjongCount},
    {"WasChallengeMode", &CProfile::WasChallengeMode},
    {"LastBuilding", &CProfile::LastBuilding},
    {"Season", &CProfile::Season},
    {"Clouds", &CProfile::Clouds},
    {"Rain", &CProfile::Rain},
    {"Rainbow", &CProfile::Rainbow},
    {"CurrentDate", &CProfile::CurrentDate},
    {"Fog", &CProfile::Fog},
    {"Illumination", &CProfile::Illumination},
    {"Snow", &CProfile::Snow},
    {"EnabledHints", &CProfile::EnabledHints},
    {"MahjongCompleted", &CProfile::MahjongCompleted},
    {"SnowInM3", &CProfile::SnowInM3},
    {"KapljaHintCount", &CProfile::KapljaHintCount},
    {"KeyHintCount", &CProfile::KeyHintCount},
    {"HalfHintCount", &CProfile::HalfHintCount},
};

using FlagField = std::array<int, CProfile::kFlags> CProfile::*;
// A flag is stored by presence: hintstatus[3] set becomes a `hintstatus` element with num 3, and a
// clear flag has no element.
constexpr std::pair<const char*, FlagField> kFlagArrays[] = {
    {"hintstatus", &CProfile::hintstatus},
    {"GhostStatus", &CProfile::GhostStatus},
    {"RandomCoinStatus", &CProfile::RandomCoinStatus},
};

// An index attribute within 0..limit-1 (for `level`, 1..limit); false when missing or outside.
bool Index(const TiXmlElement& e, const char* attr, int lo, int hi, int* out) {
  // The query comes first, so the range is tested only on a number that was really parsed. Both
  // ends are inclusive.
  return e.QueryIntAttribute(attr, out) == TIXML_SUCCESS && *out >= lo && *out <= hi;
}

void SetDouble(TiXmlElement* e, const char* name, double v) {
  // The largest double needs 309 digits before the point; with sign, point, six decimals and
  // terminator that is 318 characters, so the text is never cut.
  char buf[512];
  std::snprintf(buf, sizeof buf, "%f", v);
  e->SetAttribute(name, buf);
}

// LinkEndChild hands the new node to the parent, which deletes it; callers must not free the
// result.
TiXmlElement* Child(TiXmlElement* parent, const char* name) {
  return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

}  // namespace

CProfile::CProfile(std::string n, int timedMode) : name(std::move(n)), TimedMode(timedMode) {}

// Ordinals count from 1 and the arrays from 0, so ordinal 150 is the last slot, index 149.
int CProfile::Moves(int ordinal) const { return ordinal >= 1 && ordinal <= kOrdinals ? moves[ordinal - 1] : 0; }
int CProfile::Time(int ordinal) const { return ordinal >= 1 && ordinal <= kOrdinals ? time[ordinal - 1] : 0; }

// Overwrites without comparing; keeping the better result is the work of
// CProfileManager::RecordLevelResult.
void CProfile::SetRecord(int ordinal, int t, int m) {
  if (ordinal < 1 || ordinal > kOrdinals) return;
  time[ordinal - 1] = t;
  moves[ordinal - 1] = m;
}

std::unique_ptr<CProfile> CProfile::Read(const TiXmlElement& e) {
  const char* n = e.Attribute("name");
  if (!n) return nullptr;
  int timed = 0;
  e.QueryIntAttribute("TimedMode", &timed);
  auto p = std::make_unique<CProfile>(n, timed);
  // Older files lack these two; their load defaults differ from a new profile's.
  p->CoinsCount = 30;
  p->CityPosition = 1366;
  // A query leaves its target untouched when the attribute is missing or not a number, so the
  // defaults set so far survive.
  e.QueryIntAttribute("level", &p->level);
  // A position before the first would walk the sequence from outside it.
  if (p->level < 1) p->level = 1;
  e.QueryIntAttribute("Completed", &p->Completed);
  for (const NamedInt& f : kInts) e.QueryIntAttribute(f.name, &(p.get()->*f.field));
  e.QueryDoubleAttribute("TotalTime", &p->TotalTime);
  e.QueryDoubleAttribute("TimeInLevel", &p->TimeInLevel);

  for (const TiXmlElement* c = e.FirstChildElement(); c; c = c->NextSiblingElement()) {
    const char* v = c->Value();
    int id = 0;
    if (std::strcmp(v, "buildings") == 0) {
      // A bad index drops this one child; the rest of the record is still read.
      if (!Index(*c, "id", 0, kBuildings - 1, &id)) continue;
      int value = 0;
      c->QueryIntAttribute("value", &value);
      p->buildings[id] = value;
    } else if (std::strcmp(v, "achievement") == 0) {
      if (!Index(*c, "id", 0, kAchievements - 1, &id)) continue;
      int value = 0;
      c->QueryIntAttribute("value", &value);
      // Any non-zero value loads as 2, so an achievement saved as 1 is written as 2 from then on.
      p->achievement[id] = value != 0 ? 2 : 0;
    } else if (std::strcmp(v, "level") == 0) {
      if (!Index(*c, "num", 1, kFileOrdinals, &id)) continue;
      int m = 0, t = 0;
      c->QueryIntAttribute("moves", &m);
      c->QueryIntAttribute("time", &t);
      // Time goes before moves here. When a number occurs twice, the later element wins.
      p->SetRecord(id, t, m);
    } else {
      for (const auto& [flagName, field] : kFlagArrays)
        if (std::strcmp(v, flagName) == 0 && Index(*c, "num", 0, kFlags - 1, &id)) (p.get()->*field)[id] = 1;
    }
  }
  return p;
}

// Expects an element without children: attributes are replaced, but children are added at the end.
void CProfile::Write(TiXmlElement* e) const {
  e->SetAttribute("name", name.c_str());
  e->SetAttribute("level", level);
  if (Completed) e->SetAttribute("Completed", 1);
  // Zeros are written too: without the attribute, 0 coins would load as 30.
  for (const NamedInt& f : kInts) e->SetAttribute(f.name, this->*f.field);
  SetDouble(e, "TotalTime", TotalTime);
  SetDouble(e, "TimeInLevel", TimeInLevel);

  for (int id = 0; id < kBuildings; ++id) {
    if (!buildings[id]) continue;
    TiXmlElement* c = Child(e, "buildings");
    c->SetAttribute("id", id);
    c->SetAttribute("value", buildings[id]);
  }
  for (int id = 0; id < kAchievements; ++id) {
    if (!achievement[id]) continue;
    TiXmlElement* c = Child(e, "achievement");
    c->SetAttribute("id", id);
    c->SetAttribute("value", achievement[id]);
  }
  // Ordinals 101 to 150 live in memory only. A record with just one of its two values set is still
  // written.
  for (int num = 1; num <= kFileOrdinals; ++num) {
    if (!Moves(num) && !Time(num)) continue;
    TiXmlElement* c = Child(e, "level");
    c->SetAttribute("num", num);
    c->SetAttribute("moves", Moves(num));
    c->SetAttribute("time", Time(num));
  }
  for (const auto& [flagName, field] : kFlagArrays)
    for (int num = 0; num < kFlags; ++num)
      if ((this->*field)[num]) Child(e, flagName)->SetAttribute("num", num);
}
