#pragma once
// The particle tests' world: the headless platform (its message boxes go to a sink), the engine double
// as g_qor, a resource manager with the particle readers, and description files made from attribute
// tables.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "effects/particle_readers.h"
#include "engine/engine_fixture.h"
#include "media/resource_manager.h"
#include "particle_test_qor.h"
#include "support/service_guard.h"

namespace mvtest {

using Attributes = std::map<std::string, std::string>;

// A root "ps" element with the attributes.
inline std::string PsXml(const Attributes& attributes) {
  std::string s = "<ps";
  for (const auto& [k, v] : attributes) s += " " + k + "=\"" + v + "\"";
  return s + "/>\n";
}

// Every attribute a sprite description needs, and a few optional ones, with quiet values.
inline Attributes SpriteAttributes() {
  return {{"Lifetime", "-1"},        {"ParticleLifeMin", "10"},    {"ParticleLifeMax", "10"},
          {"Direction", "0"},        {"Spread", "0"},              {"SpeedMin", "0"},
          {"SpeedMax", "0"},         {"GravityMin", "0"},          {"GravityMax", "0"},
          {"RadialAccelMin", "0"},   {"RadialAccelMax", "0"},      {"TangentialAccelMin", "0"},
          {"TangentialAccelMax", "0"}, {"SizeStart", "1"},         {"SizeEnd", "1"},
          {"SizeVar", "0"},          {"SpinStart", "0"},           {"SpinEnd", "0"},
          {"SpinVar", "0"},          {"ColorStartR", "1"},         {"ColorStartG", "1"},
          {"ColorStartB", "1"},      {"ColorStartA", "1"},         {"ColorEndR", "1"},
          {"ColorEndG", "1"},        {"ColorEndB", "1"},           {"ColorEndA", "1"},
          {"ColorVar", "0"},         {"AlphaVar", "0"},            {"Tex", "particles\\spark.png"},
          {"nEmission", "10"},       {"ParticleWidth", "32"},      {"ParticleHeight", "32"},
          {"OriginXAmplitude", "0"}, {"OriginYAmplitude", "0"}};
}

// Every attribute of a beam description, all required but Tx and Ty.
inline Attributes BeamAttributes() {
  Attributes a;
  for (const char* n :
       {"Lifetime", "ParticleLifeMin", "ParticleLifeMax", "Direction", "Spread", "BeamWidthMin", "BeamWidthMax",
        "BeamLengthMin", "BeamLengthMax", "SpawnRadiusMin", "SpawnRadiusMax", "BeamEndWidenMin", "BeamEndWidenMax",
        "BeamLScaleMin", "BeamLScaleMax", "BeamWScaleMin", "BeamWScaleMax", "AppearingInterval", "StartRotVelMin",
        "StartRotVelMax", "RotAccelMin", "RotAccelMax", "ColorVar", "AlphaVar", "ColorStartR", "ColorStartG",
        "ColorStartB", "ColorStartA", "ColorEndR", "ColorEndG", "ColorEndB", "ColorEndA"})
    a[n] = "1";
  a["Lifetime"] = "-1";
  a["Direction"] = a["Spread"] = a["AppearingInterval"] = "0";
  a["StartRotVelMin"] = a["StartRotVelMax"] = a["RotAccelMin"] = a["RotAccelMax"] = "0";
  a["ColorVar"] = a["AlphaVar"] = "0";
  a["BlendMode"] = "2";
  a["nEmission"] = "10";
  a["Tex"] = "particles\\ray.png";
  return a;
}

class ParticleTest : public PlatformOnly {
 protected:
  void SetUp() override {
    PlatformOnly::SetUp();
    qor = std::make_unique<ParticleQor>();
    qor->pictures = {"particles\\spark.png", "particles\\ray.png"};
    resources = std::make_unique<CResourceManager>();
    services.Install(g_resourceManager, resources);
    InstallParticleReaders(*resources);
  }
  void TearDown() override {
    services.Restore();
    qor.reset();
    PlatformOnly::TearDown();
  }
  void File(const std::string& name, const Attributes& attributes) { qor->files[name] = PsXml(attributes); }

  std::unique_ptr<ParticleQor> qor;
  std::unique_ptr<CResourceManager> resources;
  ServiceGuard services;
};

}  // namespace mvtest
