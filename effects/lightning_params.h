#pragma once
// The look of a lightning bolt, read from a description file (root "lightningFX", extension ".lfx"): 86
// numbers and the brush texture's name. Per-generation values below 0 mean "keep the decayed value".
#include <cstdint>
#include <string>

class CTextureInfo;
class TiXmlElement;

// The smallest point and brush step a description may give, in pixels.
inline constexpr double kLightningMinStep = 0.01;

// A float-to-int conversion that saturates at the int range (NaN gives 0), so no conversion is undefined.
int LightningToInt(double v);

struct LightningParams {
  // Attributes 1 to 31, in the file's order.
  double brushPointStep = 0;
  double childFilterMinLengthChildParentRatio = 0;
  double childFilterMinLengthChildRootRatio = 0;
  double childFilterMinLengthAbsoluteValue = 0;
  double childFilterMinTipFadeAlpha = 0;
  double childFilterMinTipFadeThickness = 0;
  double detachedChildFilterMinLengthChildRootRatio = 0;
  double detachedChildFilterMinLengthAbsoluteValue = 0;
  double detachedChildFilterMinTipFadeAlpha = 0;
  double detachedChildFilterMinTipFadeThickness = 0;
  double childrenMaxGenerations = 0;
  double childrenMaxDetachedGenerations = 0;
  double childrenProbability = 0;
  double childrenProbabilityDecay = 0;
  double childrenDetachedProbability = 0;
  double childrenDetachedProbabilityDecay = 0;
  double childrenMaxCount = 0;
  double childrenMaxCountDecay = 0;
  double childrenMaxDetachedCount = 0;
  double childrenMaxDetachedCountDecay = 0;
  double detachedChildrenLengthDecay = 0;
  double detachedChildrenAngleVariation = 0;  // in whole turns
  double childrenLifeSpanMin = 0, childrenLifeSpanMax = 0;
  double detachedChildrenLifeSpanMin = 0, detachedChildrenLifeSpanMax = 0;
  double smallHarmonicAmplitudeMultiplier = 0;
  double bigHarmonicAmplitudeMultiplier = 0;
  double bigHarmonicWavelengthMultiplier = 0;
  double bigHarmonicSpeedMultiplier = 0;
  double smallHarmonicSpeedMultiplier = 0;

  uint32_t colour = 0;  // 0x00RRGGBB

  double baseAlpha = 0, baseAlphaDecay = 0;
  double thickness = 0, thicknessDecay = 0;
  double stepPerLength = 0;  // spacing of a branch's points in pixels
  int32_t initialBranchCount = 0;

  // Attributes 37 to 50.
  double smoothPoint1 = 0, smoothPoint2 = 0;
  double smoothMaxSmoothing1 = 0, smoothMaxSmoothing2 = 0;
  double childSmoothPoint1 = 0, childSmoothPoint2 = 0;
  double childSmoothMaxSmoothing1 = 0, childSmoothMaxSmoothing2 = 0;
  double branchAppearTime = 0, branchDisappearTime = 0;
  double thicknessFadePoint1 = 0, thicknessFadeMax = 0;
  double alphaFadePoint1 = 0, alphaFadeMax = 0;

  // Attributes 54 to 85, generations 1 to 4 at indices 0 to 3.
  double childGenThickness[4] = {};
  double childGenBaseAlpha[4] = {};
  double childGenProbability[4] = {};
  double childGenDetachedProbability[4] = {};
  double detachedChildGenThickness[4] = {};
  double detachedChildGenBaseAlpha[4] = {};
  double detachedChildGenProbability[4] = {};
  double detachedChildGenDetachedProbability[4] = {};

  std::string textureName;
  CTextureInfo* texture = nullptr;  // the resource manager's; not owned

  // Reads the attributes in the file's order; the first missing or non-numeric one ends the read with
  // false (what was read stays). A point or brush step below kLightningMinStep is refused (it would make
  // branches of countless points or stamps). "Tex" is required and must load.
  bool Parse(const TiXmlElement* element);
};
