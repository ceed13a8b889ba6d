/*
 * Reads the settings of a beam particle effect from an XML file and fetches the texture they name.
 * The values pass from the document through a ParticleAttributes reader into a local
 * BeamParticleInfo, and the caller's struct is written only after the last check. A false result
 * therefore leaves that struct as it was. The shorter overload uses the global resource manager,
 * and the longer one takes the manager from its caller.
 */
#include "effects/beam_particle_info.h"

#include <tinyxml.h>

#include "effects/particle_xml.h"
#include "media/resource_manager.h"

bool LoadBeamParticleInfo(const char* file, BeamParticleInfo* info) {
  return LoadBeamParticleInfo(file, info, g_resourceManager);
}

bool LoadBeamParticleInfo(const char* file, BeamParticleInfo* info, CResourceManager* manager) {
  if (!file || !info) return false;
  TiXmlDocument doc;
  if (!CResourceManager::LoadXml(file, &doc)) return false;
  ParticleAttributes in{ParticleRoot(doc)};
  if (!in.root) return false;

  BeamParticleInfo b;
  // Tx and Ty are read as optional; the numbers after them are required.
  in.OptionalFloat("Tx", &b.Tx);
  in.OptionalFloat("Ty", &b.Ty);
  in.Float("Lifetime", &b.Lifetime);
  in.Float("ParticleLifeMin", &b.ParticleLifeMin);
  in.Float("ParticleLifeMax", &b.ParticleLifeMax);
  in.Float("Direction", &b.Direction);
  in.Float("Spread", &b.Spread);
  in.Float("BeamWidthMin", &b.BeamWidthMin);
  in.Float("BeamWidthMax", &b.BeamWidthMax);
  in.Float("BeamLengthMin", &b.BeamLengthMin);
  in.Float("BeamLengthMax", &b.BeamLengthMax);
  in.Float("SpawnRadiusMin", &b.SpawnRadiusMin);
  in.Float("SpawnRadiusMax", &b.SpawnRadiusMax);
  in.Float("BeamEndWidenMin", &b.BeamEndWidenMin);
  in.Float("BeamEndWidenMax", &b.BeamEndWidenMax);
  in.Float("BeamLScaleMin", &b.BeamLScaleMin);
  in.Float("BeamLScaleMax", &b.BeamLScaleMax);
  in.Float("BeamWScaleMin", &b.BeamWScaleMin);
  in.Float("BeamWScaleMax", &b.BeamWScaleMax);
  in.Float("AppearingInterval", &b.AppearingInterval);
  in.Float("StartRotVelMin", &b.StartRotVelMin);
  in.Float("StartRotVelMax", &b.StartRotVelMax);
  in.Float("RotAccelMin", &b.RotAccelMin);
  in.Float("RotAccelMax", &b.RotAccelMax);
  in.Float("ColorVar", &b.ColorVar);
  in.Float("AlphaVar", &b.AlphaVar);
  in.Float("ColorStartR", &b.ColorStartR);
  in.Float("ColorStartG", &b.ColorStartG);
  in.Float("ColorStartB", &b.ColorStartB);
  in.Float("ColorStartA", &b.ColorStartA);
  in.Float("ColorEndR", &b.ColorEndR);
  in.Float("ColorEndG", &b.ColorEndG);
  in.Float("ColorEndB", &b.ColorEndB);
  in.Float("ColorEndA", &b.ColorEndA);
  in.Int("BlendMode", &b.BlendMode);
  in.Int("nEmission", &b.nEmission);
  // One test covers all the required reads above, so a bad number ends the load before a texture
  // is requested.
  if (!in.ok) return false;

  std::optional<std::string> tex = in.Text("Tex");
  if (!tex) return false;
  b.Tex = std::move(*tex);
  // The name is taken from b.Tex because tex has just been moved from. A null manager gives a null
  // texture, so the load fails even when the XML is complete.
  b.texture = manager ? manager->GetTexture(b.Tex.c_str(), false) : nullptr;
  if (!b.texture) return false;
  *info = std::move(b);
  return true;
}
