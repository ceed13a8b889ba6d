// Drawing a scene through the lent device: one indexed draw per track of the frame, each with its
// track's matrix as the world transform and its texture's opacity as the texture factor.
#include <algorithm>

#include "engine/qor.h"
#include "media/scene.h"
#include "media/texture_info.h"
#include "platform/gfx/device.h"

namespace {

using plat::math::Mat4;

// Scene space onto the logical screen: screen x = model x + x, screen y = y - model z, model y dropped.
Mat4 ToScreen(double x, double y) {
  Mat4 b{};
  b.m[0] = 1;    // model x -> screen x
  b.m[9] = -1;   // model z -> up the screen
  b.m[12] = static_cast<float>(x);
  b.m[13] = static_cast<float>(y);
  b.m[15] = 1;
  return b;
}

// The factor's alpha byte: integer part of a x 255 + 0.5, within 0..255 (opacities come from the file).
uint8_t AlphaByte(double a) {
  const double v = a * 255.0 + 0.5;
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<uint8_t>(v);
}

// The engine's texture handle is the device's texture object.
plat::gfx::Texture* DeviceTexture(const CTextureInfo* info) {
  return info ? reinterpret_cast<plat::gfx::Texture*>(info->texture) : nullptr;
}

}  // namespace

void CScene2D::Render(int frame, double alpha, double x, double y, double angle, bool mirrored, double scale) {
  currentFrame = static_cast<uint32_t>(frame);
  if (!g_qor) return;
  plat::gfx::Device* dev = nullptr;
  QorVertex* batch = nullptr;
  if (!g_qor->Gfx_BeginExternal(&dev, &batch)) return;
  if (!dev) {
    g_qor->Gfx_EndExternal();
    return;
  }

  const Mat4 proj = dev->Projection(), savedView = dev->View(), savedWorld = dev->World();
  const plat::gfx::Combiner savedCombiner = dev->CurrentCombiner();
  const int savedBlend = dev->BlendFlags();

  dev->SetClipping(false);
  dev->SetBlendFlags(savedBlend | plat::gfx::kBlendAlphaBlend);
  // V = R x S x B: turned about the model's y axis (clockwise on screen), scaled, placed.
  const float s = static_cast<float>(scale);
  const Mat4 view = plat::math::Multiply(
      plat::math::Multiply(plat::math::RotationY(static_cast<float>(angle)), plat::math::Scaling(mirrored ? -s : s, s, s)),
      ToScreen(x, y));

  const TrackSpan span = TracksOf(currentFrame);
  for (uint32_t i = 0; i < span.count; ++i) {
    const SceneTrack& track = *tracks[span.first + uint64_t{i} * span.stride];
    const SceneMesh* mesh = track.mesh;
    if (!mesh || !mesh->buffers || track.matrices.empty()) continue;
    const SceneTexture* tex = mesh->texture;
    double opacity = 1.0;
    if (tex && !tex->opacity.empty())
      opacity = tex->opacity[std::min<size_t>(currentFrame, tex->opacity.size() - 1)];
    const double a = opacity * alpha;
    if (a == 1.0)
      dev->SetCombiner(plat::gfx::Combiner::SceneTexture);
    else
      dev->SetCombiner(plat::gfx::Combiner::SceneTextureTimesFactor, AlphaByte(a));
    dev->SetTransforms(proj, view, track.matrices[std::min<size_t>(currentFrame, track.matrices.size() - 1)]);
    if (tex && tex->info) dev->BindTexture(0, DeviceTexture(tex->info));
    dev->DrawMesh(*mesh->buffers);
  }

  dev->SetTransforms(proj, savedView, savedWorld);
  dev->SetBlendFlags(savedBlend);
  if (dev->CurrentCombiner() != savedCombiner) dev->SetCombiner(savedCombiner);
  g_qor->Gfx_EndExternal();
}
