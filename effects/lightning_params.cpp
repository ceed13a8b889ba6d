/*
 * Fills a LightningParams from an XML description. LoadParams loads the document, finds the
 * lightningFX element and passes it to Parse, which reads the numbers through ReadDouble and
 * ReadInt, checks the two spacings, and fetches the texture last. Values go straight into the
 * struct as they are read, so after a false result it may hold a mix of new and earlier values and
 * should not be used.
 */
#include "effects/lightning_params.h"

#include <tinyxml.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "effects/lightning.h"
#include "media/resource_manager.h"

namespace {

// A finite number from the attribute, read with the XML library's number reader.
bool ReadDouble(const TiXmlElement* e, const char* name, double* out) {
  // Reading into a local keeps *out unchanged on failure. Infinity and NaN count as failures, so
  // later range checks and divisions see only finite numbers.
  double v = 0;
  if (e->QueryDoubleAttribute(name, &v) != TIXML_SUCCESS || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// Goes through ReadDouble, so a fractional number is accepted and converted, and one beyond the
// int range saturates instead of failing.
bool ReadInt(const TiXmlElement* e, const char* name, int* out) {
  double v = 0;
  if (!ReadDouble(e, name, &v)) return false;
  *out = LightningToInt(v);
  return true;
}

// A colour component above 255 as unsigned (so a negative one too) is 255.
uint32_t ColourPart(int v) { return static_cast<uint32_t>(v) > 255u ? 255u : static_cast<uint32_t>(v); }

}  // namespace

bool LightningParams::Parse(const TiXmlElement* e) {
  if (!e) return false;
  using Entry = std::pair<const char*, double*>;
  // Pairs each attribute name with the address of the member it fills, so the table belongs to
  // this object and is built on each call. Every entry is required: adding one makes existing
  // files without that attribute fail to load.
  const std::vector<Entry> first = {
      {"brushPointStep", &brushPointStep},
      {"childFilterMinLengthChildParentRatio", &childFilterMinLengthChildParentRatio},
      {"childFilterMinLengthChildRootRatio", &childFilterMinLengthChildRootRatio},
      {"childFilterMinLengthAbsoluteValue", &childFilterMinLengthAbsoluteValue},
      {"childFilterMinTipFadeAlpha", &childFilterMinTipFadeAlpha},
      {"childFilterMinTipFadeThickness", &childFilterMinTipFadeThickness},
      {"detachedChildFilterMinLengthChildRootRatio", &detachedChildFilterMinLengthChildRootRatio},
      {"detachedChildFilterMinLengthAbsoluteValue", &detachedChildFilterMinLengthAbsoluteValue},
      {"detachedChildFilterMinTipFadeAlpha", &detachedChildFilterMinTipFadeAlpha},
      {"detachedChildFilterMinTipFadeThickness", &detachedChildFilterMinTipFadeThickness},
      {"childrenMaxGenerations", &childrenMaxGenerations},
      {"childrenMaxDetachedGenerations", &childrenMaxDetachedGenerations},
      {"childrenProbability", &childrenProbability},
      {"childrenProbabilityDecay", &childrenProbabilityDecay},
      {"childrenDetachedProbability", &childrenDetachedProbability},
      {"childrenDetachedProbabilityDecay", &childrenDetachedProbabilityDecay},
      {"childrenMaxCount", &childrenMaxCount},
      {"childrenMaxCountDecay", &childrenMaxCountDecay},
      {"childrenMaxDetachedCount", &childrenMaxDetachedCount},
      {"childrenMaxDetachedCountDecay", &childrenMaxDetachedCountDecay},
      {"detachedChildrenLengthDecay", &detachedChildrenLengthDecay},
      {"detachedChildrenAngleVariation", &detachedChildrenAngleVariation},
      {"childrenLifeSpanMin", &childrenLifeSpanMin},
      {"childrenLifeSpanMax", &childrenLifeSpanMax},
      {"detachedChildrenLifeSpanMin", &detachedChildrenLifeSpanMin},
      {"detachedChildrenLifeSpanMax", &detachedChildrenLifeSpanMax},
      {"smallHarmonicAmplitudeMultiplier", &smallHarmonicAmplitudeMultiplier},
      {"bigHarmonicAmplitudeMultiplier", &bigHarmonicAmplitudeMultiplier},
      {"bigHarmonicWavelengthMultiplier", &bigHarmonicWavelengthMultiplier},
      {"bigHarmonicSpeedMultiplier", &bigHarmonicSpeedMultiplier},
      {"smallHarmonicSpeedMultiplier", &smallHarmonicSpeedMultiplier},
      {"baseAlpha", &baseAlpha},
      {"baseAlphaDecay", &baseAlphaDecay},
      {"thickness", &thickness},
      {"thicknessDecay", &thicknessDecay},
      {"stepPerLength", &stepPerLength},
      {"smoothPoint1", &smoothPoint1},
      {"smoothPoint2", &smoothPoint2},
      {"smoothMaxSmoothing1", &smoothMaxSmoothing1},
      {"smoothMaxSmoothing2", &smoothMaxSmoothing2},
      {"childSmoothPoint1", &childSmoothPoint1},
      {"childSmoothPoint2", &childSmoothPoint2},
      {"childSmoothMaxSmoothing1", &childSmoothMaxSmoothing1},
      {"childSmoothMaxSmoothing2", &childSmoothMaxSmoothing2},
      {"branchAppearTime", &branchAppearTime},
      {"branchDisappearTime", &branchDisappearTime},
      {"thicknessFadePoint1", &thicknessFadePoint1},
      {"thicknessFadeMax", &thicknessFadeMax},
      {"alphaFadePoint1", &alphaFadePoint1},
      {"alphaFadeMax", &alphaFadeMax},
  };
  for (const auto& [name, out] : first)
    if (!ReadDouble(e, name, out)) return false;

  // The components wait in a local array; colour itself is only written once everything else has
  // succeeded.
  int rgb[3] = {};
  const char* colourNames[3] = {"colorR", "colorG", "colorB"};
  for (int i = 0; i < 3; ++i)
    if (!ReadInt(e, colourNames[i], &rgb[i])) return false;

  // Each array decays to a pointer to its first element, so the size is lost here; the loop below
  // writes four values through each pointer, and every array listed must have at least four.
  const std::pair<const char*, double*> generations[8] = {
      {"childGenThickness", childGenThickness},
      {"childGenBaseAlpha", childGenBaseAlpha},
      {"childGenProbability", childGenProbability},
      {"childGenDetachedProbability", childGenDetachedProbability},
      {"detachedChildGenThickness", detachedChildGenThickness},
      {"detachedChildGenBaseAlpha", detachedChildGenBaseAlpha},
      {"detachedChildGenProbability", detachedChildGenProbability},
      {"detachedChildGenDetachedProbability", detachedChildGenDetachedProbability},
  };
  // File names count from 1 and indices from 0: childGenThickness1 goes to childGenThickness[0].
  // The temporary name string lives until the ReadDouble call has returned.
  for (const auto& [stem, values] : generations)
    for (int g = 0; g < 4; ++g)
      if (!ReadDouble(e, (std::string(stem) + std::to_string(g + 1)).c_str(), &values[g])) return false;

  int branches = 0;
  if (!ReadInt(e, "initialBranchCount", &branches)) return false;
  initialBranchCount = branches;
  // brushPointStep is later the divisor for the stamp count in DrawSegment, so zero and negative
  // values have to stop here.
  if (!(brushPointStep >= kLightningMinStep) || !(stepPerLength >= kLightningMinStep)) return false;

  const char* tex = e->Attribute("Tex");
  if (!tex) return false;
  textureName = tex;
  // Without a resource manager the texture stays null and the read fails just as for a texture
  // that can't be loaded; a true result therefore means texture was set. textureName is already
  // stored by then.
  texture = g_resourceManager ? g_resourceManager->GetTexture(tex, false) : nullptr;
  if (!texture) return false;

  // Components of 300, -1 and 16 give 0xFFFF10. The top byte stays zero; WithAlpha fills it when
  // drawing.
  colour = ColourPart(rgb[0]) << 16 | ColourPart(rgb[1]) << 8 | ColourPart(rgb[2]);
  return true;
}

bool CLightning::LoadParams(LightningParams& params, const char* file) {
  if (!file) return false;
  TiXmlDocument doc;
  if (!CResourceManager::LoadXml(file, &doc)) return false;
  // Only top-level elements are searched. The first match decides the result, so a second
  // lightningFX element is not tried when the first fails. Parse copies the texture name, so
  // nothing in params points into doc once it is destroyed.
  for (const TiXmlElement* e = doc.FirstChildElement(); e; e = e->NextSiblingElement())
    if (e->ValueStr() == "lightningFX") return params.Parse(e);
  return false;
}
