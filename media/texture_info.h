#pragma once
// One drawable picture: a whole texture or a region of a texture-pack atlas, with its size in pixels,
// texture coordinates, an optional hot spot and the drawing operations pictures use.
#include <memory>

#include "engine/logical_screen.h"
#include "engine/qor_types.h"
#include "media/matrix3x3.h"

class CTextureInfo {
 public:
  // A whole texture: the image's size, x = y = -1, texture coordinates from the image and surface sizes.
  explicit CTextureInfo(QorTexture texture);
  // The rectangle x, y, w, h of an atlas whose surface is surfaceW x surfaceH texels.
  static std::unique_ptr<CTextureInfo> MakeRegion(QorTexture atlas, int x, int y, int w, int h, int surfaceW,
                                                  int surfaceH);

  void GetSize(double* w, double* h) const;
  // The hot spot as fractions of width and height; Render then places and turns the picture about it.
  void SetHotSpot(double fx, double fy);

  // All drawing does nothing at alpha 0; alpha is clamped to 0..1. Additive uses blend mode 0, else 2.
  // Angle in radians, clockwise on screen. At angle 0 without hot spot the picture is clipped to the
  // logical screen's left and right edges.
  void Render(double x, double y, double alpha, double scale = 1.0, double angle = 0.0,
              bool additive = false) const;
  // The corners (0, 0) .. (width, height) mapped through m.
  void RenderTransformed(Matrix3x3 m, double alpha, bool additive = false) const;
  // The part fx0..fx1 x fy0..fy1 (fractions of the picture) at its place in the picture drawn at x, y.
  void RenderPart(double x, double y, double alpha, double fx0, double fx1, double fy0, double fy1) const;
  // Makes the texels x1 <= x < x2, y1 <= y < y2 of the picture transparent black (a region's rectangle is
  // relative to the region and stays inside it).
  void ClearRect(int x1, int y1, int x2, int y2);

  bool isRegion = false;
  bool rotateAboutCentre = true;  // the rotation centre of Render without hot spot
  double x = -1, y = -1;          // a region's left and top in the atlas; -1 for a whole texture
  double width = 0, height = 0;   // pixels
  float tx0 = 0, ty0 = 0, tx1 = 1, ty1 = 1;
  QorTexture texture = 0;
  bool hasHotSpot = false;
  float hotX = 0, hotY = 0;  // fractions of width and height

 private:
  // One quad with the corners top-left, top-right, bottom-right, bottom-left.
  void Quad(const double (&px)[4], const double (&py)[4], const float (&u)[4], const float (&v)[4],
            double alpha, int blend) const;
};

// Width of the logical screen, to which Render clips at angle 0.
constexpr double kLogicalScreenWidth = kLogicalScreenW;

// White with the alpha byte of alpha (clamped to 0..1, rounded).
uint32_t WhiteWithAlpha(double alpha);
