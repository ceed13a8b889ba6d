// The level file "level\%03d.xml": limits, item types and the cells with their attributes.
#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/message_box.h"
#include "engine/qor.h"
#include "match3/m3.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "media/resource_manager.h"
#include "media/xml_attribute.h"

namespace {

// Pairs an attribute's name with a pointer to the member it fills, so one loop can read all the
// integer attributes of a cell.
struct AttributeName {
  const char* name;
  int32_t M3CellAttributes::*field;
};

// The cell attributes in the order the reader takes them.
constexpr AttributeName kCellAttributes[] = {
    {"AnyItem", &M3CellAttributes::AnyItem},
    {"Bonus", &M3CellAttributes::Bonus},
    {"Box", &M3CellAttributes::Box},
    {"Bricks", &M3CellAttributes::Bricks},
    {"Fog", &M3CellAttributes::Fog},
    {"BlackFog", &M3CellAttributes::BlackFog},
    {"HiddenCannonTarget", &M3CellAttributes::HiddenCannonTarget},
    {"Frozen", &M3CellAttributes::Frozen},
    {"Item", &M3CellAttributes::Item},
    {"Stone", &M3CellAttributes::Stone},
    {"Tiles", &M3CellAttributes::Tiles},
    {"Key", &M3CellAttributes::Key},
    {"Lock", &M3CellAttributes::Lock},
    {"BottomWall", &M3CellAttributes::BottomWall},
    {"BottomStones", &M3CellAttributes::BottomStones},
    {"BottomBoards", &M3CellAttributes::BottomBoards},
    {"RightWall", &M3CellAttributes::RightWall},
    {"RightStones", &M3CellAttributes::RightStones},
    {"RightBoards", &M3CellAttributes::RightBoards},
    {"FireSource", &M3CellAttributes::FireSource},
    {"Zhuk", &M3CellAttributes::Zhuk},
    {"DisableBonus", &M3CellAttributes::DisableBonus},
    {"Moving", &M3CellAttributes::Moving},
    {"Coin", &M3CellAttributes::Coin},
    {"ToggleButton", &M3CellAttributes::ToggleButton},
    {"Kaplja", &M3CellAttributes::Kaplja},
    {"BombButton", &M3CellAttributes::BombButton},
    {"BombBombButton", &M3CellAttributes::BombBombButton},
    {"Chain", &M3CellAttributes::Chain},
    {"IsEmpty", &M3CellAttributes::IsEmpty},
    {"DisableFire", &M3CellAttributes::DisableFire},
    {"Cannon", &M3CellAttributes::Cannon},
    {"Trunk", &M3CellAttributes::Trunk},
    {"Bottle", &M3CellAttributes::Bottle},
    {"BombButtonItem", &M3CellAttributes::BombButtonItem},
    {"Stump", &M3CellAttributes::Stump},
    {"NeededItem", &M3CellAttributes::NeededItem},
    {"Count", &M3CellAttributes::Count},
    {"NeededCompleteStumpX", &M3CellAttributes::NeededCompleteStumpX},
    {"NeededCompleteStumpY", &M3CellAttributes::NeededCompleteStumpY},
};

// An attribute that is missing or not a number leaves its field untouched, so the defaults of
// M3CellAttributes stand.
void ReadCellAttributes(const TiXmlElement& el, M3CellAttributes* a) {
  for (const AttributeName& n : kCellAttributes) el.QueryIntAttribute(n.name, &(a->*n.field));
  // The strings come after the loop because they depend on integers read there: a Param on a cell
  // whose Trunk is 0 is ignored.
  if (a->Trunk != 0) {
    if (const char* s = el.Attribute("Param")) a->Param = s;
  }
  if (a->ToggleButton != 0) {
    if (const char* s = el.Attribute("ToggleParam")) a->ToggleParam = s;
  }
}

}  // namespace

// Fills the item types, limits and cells straight into the board, so a false return leaves
// whatever was read up to that point. LoadLevel does not look at the result; it goes by whether
// any cell exists afterwards.
bool CM3::LoadLevelFile(int number) {
  ClearBoard();
  levelFileNumber = number;
  char name[32];
  // Pads to three digits: 7 gives "level\007.xml", while 1000 is written with all four.
  std::snprintf(name, sizeof name, "level\\%03d.xml", number);
  TiXmlDocument doc;
  if (!CResourceManager::LoadXml(name, &doc)) return false;

  // Every top-level "Level" element is read into the same board: cells and types add up, and a
  // later limit overrides an earlier one.
  for (const TiXmlElement* level = doc.FirstChildElement(); level; level = level->NextSiblingElement()) {
    if (std::strcmp(level->Value(), "Level") != 0) continue;
    // A limit the file leaves out keeps its present value, which LoadLevel has set to 0
    // beforehand.
    level->QueryIntAttribute("TimeLimit", &TimeLimit);
    level->QueryIntAttribute("MovesLimit", &MovesLimit);

    for (const TiXmlElement* el = level->FirstChildElement(); el; el = el->NextSiblingElement()) {
      if (std::strcmp(el->Value(), "Item") == 0) {
        const char* fname = el->Attribute("fname");
        if (!fname) return false;  // the rest of the file (and the hint checkpoints) is not read
        // Surplus types are dropped but reading goes on, so the lines after them still give their
        // cells.
        if (itemTypeCount >= kM3MaxItemTypes) continue;
        CM3ItemType& type = itemTypes[itemTypeCount];
        type.fname = fname;
        type.arrow = IsFigArrowName(type.fname);
        const std::string picture = "graph\\m3\\" + type.fname + ".png";
        type.picture = g_resourceManager ? g_resourceManager->GetTexture(picture.c_str()) : nullptr;
        // A missing picture is only reported; the type still takes its slot, so the indices of the
        // types after it do not shift.
        if (!type.picture) ShowErrorBox(fname, "Cannot find item");
        el->QueryDoubleAttribute("chance", &type.chance);
        // A weight below 0 or not finite would upset the random pick: such a type is never picked.
        if (!std::isfinite(type.chance) || type.chance < 0) type.chance = 0;
        // Names count from 1 and slots from 0: remove_tile3="5" puts 5 in slot 2. Gaps stay 0,
        // which RemovesTile never matches.
        for (int n = 1; n <= kM3MaxItemTypes; ++n) {
          const std::string attr = "remove_tile" + std::to_string(n);
          const int v = IntAttribute(*el, attr.c_str(), 0);
          if (v > 0) type.remove_tile[n - 1] = v;
        }
        ++itemTypeCount;
      } else if (std::strcmp(el->Value(), "Line") == 0) {
        // Without a "num" the line or cell gets -1, which lies outside the grid, so the check
        // below skips it.
        const int y = IntAttribute(*el, "num", -1);
        for (const TiXmlElement* c = el->FirstChildElement("Cell"); c; c = c->NextSiblingElement("Cell")) {
          const int x = IntAttribute(*c, "num", -1);
          if (!M3InGrid(x, y)) continue;
          auto cell = std::make_unique<CM3Cell>();
          cell->x = x;
          cell->y = y;
          // This position is provisional: CentreBoard moves the origin once all cells are known
          // and works it out again.
          CellToScreen(x, y, &cell->screenX, &cell->screenY);
          cell->randomByte = g_qor ? g_qor->Random_Int(0, 255) : 0;
          ReadCellAttributes(*c, &cell->attr);
          cells[M3Index(x, y)] = std::move(cell);  // a repeated cell replaces the earlier one
        }
      }
    }
  }
  // Sent once, after the whole file is read, so the cells and types are all in place. A file with
  // no "Level" element gets here too and returns true; LoadLevel then turns it down for having no
  // cells.
  M3Notify(kM3NoticeHintCheckpoints, *this);
  return true;
}
