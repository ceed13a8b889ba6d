// Nothing is allocated while sprites and beams are emitted, updated and drawn.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "effects/beam_particle_system.h"
#include "effects/particle_system.h"
#include "particle_fixture.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};
}  // namespace

// Replacements of the global forms, counting while asked to. GCC takes free() inside a replaced delete
// for a mismatch; here the pair is malloc and free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace mvtest {
namespace {

using ParticleAllocation = ParticleTest;

TEST_F(ParticleAllocation, NoneInFireUpdateAndRenderAfterInit) {
  File("s.psi", SpriteAttributes());
  Attributes beams = BeamAttributes();
  beams["nEmission"] = "3000";
  File("b.psb", beams);
  CParticleSystem sprites;
  CBeamParticleSystem rays;
  ASSERT_TRUE(sprites.Init(resources->GetParticleDescription("s.psi")));
  ASSERT_TRUE(rays.Init(resources->GetBeamParticleInfo("b.psb")));
  qor->quads.clear();

  // The counter sees an allocation that escapes.
  static std::vector<int>* probe = nullptr;
  g_counting = true;
  probe = new std::vector<int>(8);
  g_counting = false;
  delete probe;
  ASSERT_EQ(g_allocations.exchange(0), 2);

  g_counting = true;
  sprites.FireAt(100, 100);
  rays.FireAt(100, 100);
  for (int f = 0; f < 120; ++f) {
    sprites.MoveTo(100.0f + f, 100.0f, f % 2 == 0);
    sprites.Update(1.0f / 60);
    rays.Update(1.0f / 60);
    sprites.Render(1.0);
    rays.Render(1.0);
    qor->quads.clear();
  }
  sprites.Stop(true);
  rays.Stop(true);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_GT(rays.Beams().Capacity(), 0u);
}

}  // namespace
}  // namespace mvtest
