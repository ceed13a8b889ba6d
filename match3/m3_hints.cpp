// The hint manager's life with the board: its reset, the checkpoint file, the binding after the set-up,
// the hint button, the one-off pop-ups, and its entries in the board's notices, frame steps and drawing.
#include "match3/m3_hints.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "gui/pictures_set_attributes.h"
#include "match3/m3.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "media/resource_manager.h"
#include "media/xml_attribute.h"
#include "shell/profile_manager.h"
#include "shell/screen_factory.h"

namespace {

// How far the positioning pop-up's panel reaches left, right and up from its point.
constexpr double kPositioningReachX = 200, kPositioningReachY = 180;

// An "x" or "y" attribute as a range clamped to the grid; false when it is missing or lies outside.
bool ReadRange(const TiXmlElement& el, const char* name, int last, int* lo, int* hi) {
  const char* text = el.Attribute(name);
  if (!text) return false;
  pictures_set_attr::ParseIntRange(text, lo, hi);
  if (*hi < 0 || *lo > last || *lo > *hi) return false;
  *lo = std::max(*lo, 0);
  *hi = std::min(*hi, last);
  return true;
}

void ReadConditions(const TiXmlElement& el, CM3Hints::Checkpoint* cp) {
  for (const TiXmlElement* c = el.FirstChildElement(); c; c = c->NextSiblingElement()) {
    CM3Hints::Condition cond;
    const char* kind = c->Value();
    if (std::strcmp(kind, "Item") == 0) {
      cond.item = true;
    } else if (std::strcmp(kind, "Cell") == 0) {
      cond.cell = true;
    } else if (std::strcmp(kind, "Zhuk") == 0) {
      cond.zhuk = true;
    } else if (std::strcmp(kind, "ItemPowerUpDestructible") == 0) {
      cond.powerUp = true;
      if (const char* name = c->Attribute("PowerUp")) cond.powerUpName = name;
    } else if (std::strcmp(kind, "Mask") == 0) {
      cond.mask = true;
    } else {
      continue;
    }
    // A condition without its cell is skipped, and so are the cells of a range outside the grid.
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!ReadRange(*c, "x", kM3Columns - 1, &x0, &x1) || !ReadRange(*c, "y", kM3Rows - 1, &y0, &y1)) continue;
    cond.onChange = IntAttribute(*c, "OnChange", 0);
    cond.disableChangeId = IntAttribute(*c, "DisableChangeId", 0) != 0 ? 1 : 0;
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y) {
        if (cp->conditions.size() >= CM3Hints::kMaxConditions) return;
        cond.x = x;
        cond.y = y;
        cp->conditions.push_back(cond);
      }
  }
}

}  // namespace

void CM3Hints::Reset() {
  checkpoints_.clear();
  enabled_ = false;
  rects_.clear();
  timer_ = 0;
  for (Marker& m : markers_) m = Marker{};
  arrows_.clear();
  requested_ = available_ = blinking_ = false;
  blinkTime_ = 0;
  popupFile_.clear();
}

bool CM3Hints::LoadCheckpoints() {
  checkpoints_.clear();
  TiXmlDocument doc;
  const bool read = CResourceManager::LoadXml(kCheckpointsFile, &doc);
  if (read) LoadCheckpoints(doc);
  SetButton(false, 0);
  return read;
}

void CM3Hints::LoadCheckpoints(const TiXmlDocument& doc) {
  checkpoints_.clear();
  const TiXmlElement* root = doc.FirstChildElement();
  if (!root) return;
  for (const TiXmlElement* level = root->FirstChildElement("Level"); level;
       level = level->NextSiblingElement("Level")) {
    if (IntAttribute(*level, "xml", 0) != board_.levelFileNumber) continue;
    for (const TiXmlElement* el = level->FirstChildElement("Checkpoint"); el;
         el = el->NextSiblingElement("Checkpoint")) {
      if (checkpoints_.size() >= kMaxCheckpoints) return;
      Checkpoint cp;
      cp.num = IntAttribute(*el, "Num", 0);
      cp.timeFromStart = IntAttribute(*el, "TimeFromStart", 0);
      cp.repeatingPeriod = IntAttribute(*el, "RepeatingPeriod", 0);
      cp.movesFromStart = IntAttribute(*el, "MovesFromStart", 0);
      cp.movesRepeatingPeriod = IntAttribute(*el, "MovesRepeatingPeriod", 0);
      cp.needAll = IntAttribute(*el, "NeedAll", 0);
      cp.hintMask = IntAttribute(*el, "HintMask", 0);
      cp.numToStart = IntAttribute(*el, "NumToStart", 0);
      cp.helpPageAfterHint = IntAttribute(*el, "HelpPageAfterHint", 0);
      if (const char* f = el->Attribute("fname")) cp.fname = f;
      cp.nextTime = cp.timeFromStart;
      cp.nextMoves = cp.movesFromStart;
      ReadConditions(*el, &cp);
      checkpoints_.push_back(std::move(cp));
    }
  }
}

void CM3Hints::BindConditions() {
  for (Checkpoint& cp : checkpoints_)
    for (Condition& c : cp.conditions) {
      const CM3Cell* cell = board_.Cell(c.x, c.y);
      if (c.item) c.serial = cell ? cell->GetItemSerial() : -1;
      if (c.zhuk) c.serial = cell && cell->zhuk.present ? cell->zhuk.serial : -1;
    }
  enabled_ = true;
}

void CM3Hints::RequestHint() {
  if (available_) requested_ = true;
}

void CM3Hints::OpenPopup(const std::string& file, int helpPage, bool placed, double x, double y) {
  M3Flow& flow = board_.flow;
  if (flow.hint) DeleteLater(std::move(flow.hint));
  ScreenArgs args;
  args.name = file;
  args.number = 0;  // closes on a click
  args.placed = placed;
  args.x = x;
  args.y = y;
  flow.hint = MakeScreen(ScreenKind::Hint, &board_, args);
  if (flow.hint) flow.hint->end.helpPage = helpPage;
  popupFile_ = file;
}

void CM3Hints::ShowOneOff(const char* file, bool placed, double x, double y) {
  // A player who switched hints off gets none of these either.
  if (!g_profileManager || g_profileManager->HintsDisabled()) return;
  rects_.clear();  // the highlights belong to a checkpoint's pop-up
  OpenPopup(file, 0, placed, x, y);
}

void CM3Hints::ShowPermanentBombHint() { ShowOneOff(kPermanentBombFile); }
void CM3Hints::ShowXml17Hint() { ShowOneOff(kXml17File); }

void CM3Hints::ShowThroughWallHint() {
  // The move input arms this only while the hint may still show (hints on, fewer than two showings).
  if (!g_profileManager || g_profileManager->HintsDisabled()) return;
  ++board_.throughWallHintShows;
  ShowOneOff(kThroughWallFile);
}

void CM3Hints::OnBonusPlaced(int x, int y, int type) {
  CProfileManager* pm = g_profileManager;
  if (type != kDiceType || !pm || pm->HintsDisabled() || pm->GetHintStatus(kPositioningHintStatus)) return;
  pm->SetHintStatus(kPositioningHintStatus);
  double sx = 0, sy = 0;
  board_.CellToScreen(x, y, &sx, &sy);
  // The pop-up's file is laid out around the screen's origin, its panel above that point; it is moved
  // onto the bonus, as far as the panel stays on the screen.
  const double px = std::clamp(sx + board_.cellW / 2.0, kPositioningReachX, 1366.0 - kPositioningReachX);
  const double py = std::clamp(sy + board_.cellH / 2.0, kPositioningReachY, 768.0);
  ShowOneOff(kPositioningFile, true, px, py);
}

bool CM3Hints::IsAnyZhukWalking() const {
  for (const auto& cell : board_.cells)
    if (cell && cell->zhuk.present && cell->zhuk.state == 4) return true;
  return false;
}

void CM3Hints::SetButton(bool visible, double highlight) {
  CPicturesSet* bar = board_.flow.gameDialog.get();
  if (!bar) return;
  bar->SetVisible(m3flow::kHintButton, visible);
  bar->SetAlpha(m3flow::kHintHighlight, highlight);
}

void M3RegisterHints() {
  M3BoardSteps& s = M3EditBoardSteps();
  s.notices[kM3NoticeResetHints] = [](CM3& b) {
    if (b.hints) b.hints->Reset();
  };
  s.notices[kM3NoticeHintCheckpoints] = [](CM3& b) {
    if (b.hints) b.hints->LoadCheckpoints();
  };
  s.notices[kM3NoticeHintsBoardReady] = [](CM3& b) {
    if (b.hints) b.hints->BindConditions();
  };
  s.notices[kM3NoticeHintArrows] = [](CM3& b) {
    if (b.hints) b.hints->OnMove();
  };
  s.notices[kM3NoticeThroughWall] = [](CM3& b) {
    if (b.hints) b.hints->ShowThroughWallHint();
  };
  s.notices[kM3NoticeXml17Hint] = [](CM3& b) {
    if (b.hints) b.hints->ShowXml17Hint();
  };
  s.notices[kM3NoticePermanentBombHint] = [](CM3& b) {
    if (b.hints) b.hints->ShowPermanentBombHint();
  };
  s.frameSteps[kM3FrameHints] = [](CM3& b, double dt) {
    if (b.hints) b.hints->Update(dt);
  };
  s.boardDrawings[kM3DrawHintArrows] = [](CM3& b) {
    if (b.hints) b.hints->Render();
  };
}
