// The sprite description reader.
#include <tinyxml.h>

#include "effects/particle_system.h"
#include "effects/particle_xml.h"
#include "engine/message_box.h"
#include "media/resource_manager.h"

// g_resourceManager is read at the time of the call. While it is null, a load still parses the
// whole file and fails only at the texture, with the texture box.
bool CParticleSystem::LoadDescription(const char* file, ParticleDescription* desc) {
  return LoadDescription(file, desc, g_resourceManager);
}

// The stages run in the order text, XML, numbers, texture. Only the last one takes something that
// has to be given back, so the earlier returns have nothing to undo. On success desc carries the
// texture reference, which the matching deleter in particle_readers.cpp unloads.
bool CParticleSystem::LoadDescription(const char* file, ParticleDescription* desc, CResourceManager* manager) {
  if (!file || !desc) return false;
  const std::optional<std::string> text = CResourceManager::LoadTextFile(file);
  if (!text) {
    ShowErrorBox(file, "Cannot find particle");
    return false;
  }
  TiXmlDocument doc;
  if (!CResourceManager::ParseXml(*text, &doc)) return false;
  ParticleAttributes in{ParticleRoot(doc)};
  if (!in.root) return false;

  // Filled apart, so that absent optional attributes take their defaults and a failure leaves desc as it was.
  ParticleDescription d;
  // A required read that fails clears in.ok and the calls go on, so one test after the last of
  // them covers them all and their order does not matter.
  in.Float("Lifetime", &d.Lifetime);
  in.Float("ParticleLifeMin", &d.ParticleLifeMin);
  in.Float("ParticleLifeMax", &d.ParticleLifeMax);
  in.Float("Direction", &d.Direction);
  in.Float("Spread", &d.Spread);
  in.Float("SpeedMin", &d.SpeedMin);
  in.Float("SpeedMax", &d.SpeedMax);
  in.Float("GravityMin", &d.GravityMin);
  in.Float("GravityMax", &d.GravityMax);
  in.Float("RadialAccelMin", &d.RadialAccelMin);
  in.Float("RadialAccelMax", &d.RadialAccelMax);
  in.Float("TangentialAccelMin", &d.TangentialAccelMin);
  in.Float("TangentialAccelMax", &d.TangentialAccelMax);
  // With an absent or malformed value these leave in.ok alone, and d keeps what its default
  // construction gave it.
  in.OptionalFloat("InitialDistMin", &d.InitialDistMin);
  in.OptionalFloat("InitialDistMax", &d.InitialDistMax);
  in.OptionalFloat("FadeIn", &d.FadeIn);
  in.OptionalFloat("FadeOut", &d.FadeOut);
  in.OptionalFloat("OriginXAmplitude", &d.OriginXAmplitude);
  in.OptionalFloat("OriginYAmplitude", &d.OriginYAmplitude);
  in.Float("SizeStart", &d.SizeStart);
  in.Float("SizeEnd", &d.SizeEnd);
  in.Float("SizeVar", &d.SizeVar);
  in.Float("SpinStart", &d.SpinStart);
  in.Float("SpinEnd", &d.SpinEnd);
  in.Float("SpinVar", &d.SpinVar);
  in.Float("ColorStartR", &d.ColorStartR);
  in.Float("ColorStartG", &d.ColorStartG);
  in.Float("ColorStartB", &d.ColorStartB);
  in.Float("ColorStartA", &d.ColorStartA);
  in.Float("ColorEndR", &d.ColorEndR);
  in.Float("ColorEndG", &d.ColorEndG);
  in.Float("ColorEndB", &d.ColorEndB);
  in.Float("ColorEndA", &d.ColorEndA);
  in.Float("ColorVar", &d.ColorVar);
  in.Float("AlphaVar", &d.AlphaVar);
  in.OptionalFloat("dtDivider", &d.dtDivider);
  in.OptionalInt("BlendMode", &d.BlendMode);
  in.OptionalInt("ParticleHotX", &d.ParticleHotX);
  in.OptionalInt("ParticleHotY", &d.ParticleHotY);
  in.OptionalInt("ParticleWidth", &d.ParticleWidth);
  in.OptionalInt("ParticleHeight", &d.ParticleHeight);
  in.OptionalInt("nEmission", &d.nEmission);
  in.OptionalInt("bRelative", &d.bRelative);
  in.OptionalInt("bRandomAngle", &d.bRandomAngle);
  // Tested before Tex, so an incomplete file never asks the manager for a texture.
  if (!in.ok) return false;

  // Text gives nothing only for an absent attribute; an empty Tex goes on to the manager like any
  // other name.
  std::optional<std::string> tex = in.Text("Tex");
  if (!tex) return false;
  d.Tex = std::move(*tex);
  d.texture = manager ? manager->GetTexture(d.Tex.c_str(), false) : nullptr;
  if (!d.texture) {
    ShowErrorBox(d.Tex.c_str(), "Cannot find texture for particle");
    return false;
  }
  *desc = std::move(d);
  return true;
}
