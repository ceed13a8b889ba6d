#pragma once
// The ordinary coloured piece: it appears (spawn beam or fly-in), swaps, falls, bounces, shakes, glows
// when marked, and on removal either flies into a stump that collects its colour or tumbles away
// through the board's dying list. During a reshuffle it holds the piece it replaced and cross-fades.
#include <cstdint>
#include <memory>
#include <string>

#include "match3/m3_item.h"
#include "media/matrix3x3.h"

class CSplineFlyer;
class CTextureInfo;

class CM3StandartItem : public CM3Item {
 public:
  explicit CM3StandartItem(int colour);
  ~CM3StandartItem() override;

  // A new piece of the colour. With a replaced piece it takes that piece's position, cell, chain and
  // flight 1. With keep it holds an old piece for the reshuffle cross-fade (the replaced one, or the one
  // the replaced piece held, in which case the replaced piece is deleted); without keep the replaced
  // piece is deleted.
  static std::unique_ptr<CM3StandartItem> Create(int colour, std::unique_ptr<CM3Item> replaced, bool keep);

  void Update(double dt) override;
  void Render(int layer) override;
  // Into a stump that collects this colour (no animation, the piece stays out of the dying list), else
  // into the dying list with a random tumble.
  void Destroy() override;
  void RenderUnderlay(int layer) override;
  virtual void RenderOverlay();

  int GetColour() const { return colour; }
  // The piece's item type is the arrow type (never forms vertical lines).
  bool IsFigArrow() const;
  void StartShake();
  // A flight places the piece itself.
  bool IsFlying() const { return flight1.active || flight2.active; }
  // Works out the drawing values (draw position, rotation, alpha, scale, glow, transform).
  void RenderBody();

  int32_t colour = -1;  // item type index, -1 until the set-up picks one

  // Removal tumble.
  double spinAngle = 0, spinSpeed = 0;
  double gravity = 0, fallSpeedCap = 0;  // px/s², px/s
  double fadeDuration = 0, fadeDelay = 0;
  double vx = 0, vy = 0;
  double elapsed = 0;

  // A flight along a spline: 1 flies the piece into its cell (it appears), 2 flies it away (it fades).
  struct Flight {
    bool active = false;
    double progress = 0;
    std::unique_ptr<CSplineFlyer> flyer;
    double spin = 0;
  };
  Flight flight1, flight2;

  struct Shake {
    bool active = false;
    double remaining = 0;
    double freqX = 0, freqY = 0;
  } shake;

  bool keySwapRefused = false;
  bool coinSwapRefused = false;

  // Results of the last RenderBody.
  double drawX = 0, drawY = 0;
  double rotation = 0, alpha = 1, scale = 1, glow = 0;
  Matrix3x3 transform;
  bool halfSize = false;

  // Reshuffle cross-fade.
  bool holdsOldPiece = false;
  std::unique_ptr<CM3Item> heldPiece;
  bool isOldPiece = false;

  bool blinkActive = false;
  double blinkPhase = 0;

  // Set once Destroy has run: only a piece that really left the board counts as removed when deleted.
  bool removed = false;

  static constexpr double kShakeTime = 1.0;
  static constexpr double kMarkGlowScale = 0.1;

 private:
  void UpdateDying(double dt);
  void UpdateFlights(double dt);
  CTextureInfo* Picture() const;
};

// True exactly when some stump collecting pieces needs this piece's colour now.
bool StumpCompleteTest(const CM3Item* piece);

// Enters the standard piece in the piece table (its maker: the colour Item - 1, or -1 for a random one).
void M3RegisterStandartItem();
