#pragma once
// An object hosted by a Special element of a picture set, drawn and updated with it.
class CSpecialPicturesSet {
 public:
  CSpecialPicturesSet();
  virtual void Render(double x, double y, double alpha, double scale, double angle) = 0;
  virtual void Update(double dt) = 0;
  virtual ~CSpecialPicturesSet();
  CSpecialPicturesSet(const CSpecialPicturesSet&) = delete;
  CSpecialPicturesSet& operator=(const CSpecialPicturesSet&) = delete;

  // Hosted objects alive in the process.
  static int LiveCount();
};
