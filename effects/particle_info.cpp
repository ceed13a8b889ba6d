/*
 * Reads emission settings from a particle description into a ParticleInfo. The XML is loaded,
 * ParticleRoot finds the root element, and a ParticleAttributes reader fetches the values one by
 * one. The reads aren't checked singly: failures gather in the reader's ok flag, which is tested
 * once at the end.
 */
#include "effects/particle_info.h"

#include <tinyxml.h>

#include "effects/particle_xml.h"
#include "media/resource_manager.h"

bool LoadParticleInfo(const char* file, ParticleInfo* info) {
  if (!file || !info) return false;
  TiXmlDocument doc;
  if (!CResourceManager::LoadXml(file, &doc)) return false;
  ParticleAttributes in{ParticleRoot(doc)};
  if (!in.root) return false;

  // Values collect in a local, so a failure part way through can't leave the caller's info half
  // filled.
  ParticleInfo p;
  // The struct's own default is 0, so 2 must be set before the optional reads, which leave it
  // standing when the attribute is absent.
  p.OriginXAmplitude = p.OriginYAmplitude = 2;
  in.Int("nEmission", &p.nEmission);
  in.Float("Lifetime", &p.Lifetime);
  in.Float("ParticleLifeMin", &p.ParticleLifeMin);
  in.Float("ParticleLifeMax", &p.ParticleLifeMax);
  in.Float("Direction", &p.Direction);
  in.Float("Spread", &p.Spread);
  in.Int("bRelative", &p.bRelative);
  in.Int("bAlwaysMoveParticles", &p.bAlwaysMoveParticles);
  in.Float("SpeedMin", &p.SpeedMin);
  in.Float("SpeedMax", &p.SpeedMax);
  in.Float("GravityMin", &p.GravityMin);
  in.Float("GravityMax", &p.GravityMax);
  in.Float("RadialAccelMin", &p.RadialAccelMin);
  in.Float("RadialAccelMax", &p.RadialAccelMax);
  in.Float("TangentialAccelMin", &p.TangentialAccelMin);
  in.Float("TangentialAccelMax", &p.TangentialAccelMax);
  in.OptionalFloat("OriginXAmplitude", &p.OriginXAmplitude);
  in.OptionalFloat("OriginYAmplitude", &p.OriginYAmplitude);
  in.OptionalFloat("InitialDistMin", &p.InitialDistMin);
  in.OptionalFloat("InitialDistMax", &p.InitialDistMax);
  in.Float("ScaleStart", &p.ScaleStart);
  in.Float("ScaleEnd", &p.ScaleEnd);
  in.Float("ScaleVar", &p.ScaleVar);
  in.Float("SpinStart", &p.SpinStart);
  in.Float("SpinEnd", &p.SpinEnd);
  in.Float("SpinVar", &p.SpinVar);
  in.Float("AlphaMultiplierStart", &p.AlphaMultiplierStart);
  in.Float("AlphaMultiplierEnd", &p.AlphaMultiplierEnd);
  in.Float("AlphaVar", &p.AlphaVar);
  if (!in.ok) return false;
  *info = p;
  return true;
}
