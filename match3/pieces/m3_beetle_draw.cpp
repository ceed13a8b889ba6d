// Drawing a beetle in its cell (layer 29) and the slain beetles' flights off the board (layer 36), and
// the beetles' entries in the board steps.
#include <cmath>
#include <cstdio>
#include <string>

#include "match3/m3.h"
#include "match3/pieces/m3_beetle.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "media/font.h"
#include "media/sound_sample.h"
#include "media/texture_info.h"

namespace {

// Pi is rounded to float and then widened, about 3.14159274, so angles converted here carry float
// precision although the arithmetic is in double.
constexpr double kPi = static_cast<float>(3.14159265358979323846);
constexpr double kToRadians = kPi / 180.0;
constexpr double kSceneScale = 0.5;

// Quadratic ease with slow ends: 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives 0.875. The two
// halves meet at 0.5, so the motion has no jump there.
double Ease(double p) { return p < 0.5 ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p); }

// The exit off the screen a flight heads for, by the beetle's angle in degrees.
void Exit(double angle, double* x, double* y) {
  if (angle < 45) {
    *x = 683, *y = -100;
  } else if (angle < 135) {
    *x = -100, *y = 380;
  } else if (angle < 225) {
    *x = 683, *y = 850;
  } else {
    *x = 1446, *y = 380;
  }
}

// Kinds 2 and 4 are marked with a C: three hits left read "C3", one reads "C". Other kinds show a
// bare number from 2 hits up, and below that the text is empty, which RenderZhuk takes as nothing
// to draw.
std::string Label(const CM3Cell::Beetle& b) {
  char text[16] = "";
  if (b.kind == 2 || b.kind == 4) {
    if (b.hitsLeft < 2)
      std::snprintf(text, sizeof text, "C");
    else
      std::snprintf(text, sizeof text, "C%d", b.hitsLeft);
  } else if (b.hitsLeft >= 2) {
    std::snprintf(text, sizeof text, "%d", b.hitsLeft);
  }
  return text;
}

}  // namespace

// Besides drawing, this records the pose it drew; AddFlyer later starts the flight from that
// record. An empty block (state 0) returns early and leaves the recorded pose as it was.
void CM3Cell::RenderZhuk(double alpha) const {
  const CM3* board = CM3::Current();
  const Beetle& b = zhuk;
  if (!board || b.state == 0) return;
  // State 1 fades in with its progress and ignores the cell's alpha. A running flash overrides
  // both: 0.4 left gives opacity 0.4, while anything above 1 is capped at 1.
  double opacity = b.state == 1 ? b.progress : alpha;
  if (b.flashTime > 0) opacity = std::min(1.0, b.flashTime);
  double px = screenX, py = screenY, angle = b.angle;
  // In state 4 the beetle is drawn between its own cell and the target, while screenX and screenY
  // stay those of its own cell. At progress 0.25 it has covered an eighth of the way.
  if (b.state == 4) {
    double tx = 0, ty = 0;
    board->CellToScreen(b.targetX, b.targetY, &tx, &ty);
    const double e = Ease(b.progress);
    px += (tx - px) * e;
    py += (ty - py) * e;
    // A turn of more than 100 degrees is spread over 0.8 of the walk, a smaller one over half of
    // it, so a quarter turn is over at progress 0.5 and a half turn at 0.8.
    const double range = std::abs(b.targetAngle - b.angle) > 100 ? 0.8 : 0.5;
    angle = b.angle + (b.targetAngle - b.angle) * EaseOvershoot(b.progress, range);
  }
  const M3ZhukGraphics& g = board->graphics.zhuk;
  if (g.darkBackground) g.darkBackground->Render(px - 33, py - 33, 0.8 * opacity);
  if (b.animation) b.animation->Render(opacity, px + 27.5, py + 27.5, -angle * kToRadians, kSceneScale);
  b.drawnX = px + 27;
  b.drawnY = py + 27;
  b.drawnAngle = angle * kToRadians;
  const std::string label = Label(b);
  if (!label.empty() && board->graphics.hints.font)
    board->graphics.hints.font->Render(px + 7, py + 7, label.c_str(), 0xFFFFFFFFu);
}

// Takes the animation out of the beetle and parks it in a free slot. A slot with an animation but
// no flight is waiting: the next UpdateFlyers gives it its path.
void CM3::AddFlyer(CM3Cell::Beetle& beetle) {
  flyers.any = true;
  for (CM3Flyer& slot : flyers.slots) {
    if (slot.flight || slot.animation) continue;
    slot.animation = std::move(beetle.animation);
    // The drawn angle is in radians, while Exit compares degrees. One turn is added or taken off
    // at most, so 370 becomes 10 and -90 becomes 270.
    double degrees = beetle.drawnAngle / kToRadians;
    if (degrees > 360) degrees -= 360;
    if (degrees < 0) degrees += 360;
    slot.angle = degrees;
    slot.x = beetle.drawnX;
    slot.y = beetle.drawnY;
    return;
  }
  beetle.animation.reset();  // every slot is busy: the beetle is not shown flying
}

void CM3::UpdateFlyers(double dt) {
  if (!flyers.any) return;
  // The flag is cleared and set again by each slot still in use, so once the last flight has ended
  // later calls return at once.
  flyers.any = false;
  for (CM3Flyer& slot : flyers.slots) {
    if (slot.flight) {
      slot.flight->UpdateEaseInOutMin(dt);
      slot.x = slot.flight->x;
      slot.y = slot.flight->y;
      if (slot.flight->done) {
        // Overwriting the slot releases its flight and animation and makes it free for AddFlyer;
        // skipping the rest keeps it from raising the flag.
        slot = CM3Flyer{};
        continue;
      }
      if (slot.animation) slot.animation->Advance(dt);
      flyers.any = true;
    } else if (slot.animation) {
      PlaySample(sounds.zhukFly);
      // A waiting slot switches to the flying scene from its first frame and gets an arc from its
      // last drawn place to the exit. It starts moving on the next update.
      slot.animation->scene = graphics.zhuk.fly;
      slot.animation->frame = 0;
      slot.animation->time = 0;
      double ex = 0, ey = 0;
      Exit(slot.angle, &ex, &ey);
      slot.flight = std::make_unique<CSplineFlyer>();
      slot.flight->BuildRandomArc(slot.x, slot.y, ex, ey);
      flyers.any = true;
    }
  }
}

void CM3::RenderFlyers() {
  for (const CM3Flyer& slot : flyers.slots) {
    if (!slot.animation) continue;
    // In flight the beetle faces along its path; until the path exists it keeps the angle it was
    // slain at.
    const double angle = slot.flight ? kPi / 2 - slot.flight->Direction() : slot.angle * kToRadians;
    slot.animation->Render(1.0, slot.x, slot.y, angle, kSceneScale);
  }
}

void CM3::FreeFlyers() { flyers = M3Flyers{}; }

void M3RegisterBeetles() {
  M3BoardSteps& s = M3EditBoardSteps();
  s.reactions[kM3ReactBeetles] = [](CM3& b, const M3Reaction& r) { b.WakeZhuksByMask(r.mask); };
  s.notices[kM3NoticeBeetlesTick] = [](CM3& b) { b.TickZhuks(); };
  s.notices[kM3NoticeFreeFlyers] = [](CM3& b) { b.FreeFlyers(); };
  s.cellSteps[kM3CellBeetle] = [](CM3Cell& c, double dt) { c.UpdateZhuk(dt); };
  // The result reports whether the cell holds a beetle, whatever opacity it was drawn at.
  s.drawings[kM3DrawBeetle] = [](const CM3Cell& c, int, double alpha) {
    c.RenderZhuk(alpha);
    return c.zhuk.state != 0;
  };
  s.frameSteps[kM3FrameFlyers] = [](CM3& b, double dt) { b.UpdateFlyers(dt); };
  s.boardDrawings[kM3DrawFlyers] = [](CM3& b) { b.RenderFlyers(); };
  s.hitBeetle = [](CM3Cell& c) { return c.HitZhuk(false); };
}
