// The scene and the vertex batch: primitives of one kind, texture and blend mode are collected and
// drawn with one call when any of them changes, the batch is full or the scene ends.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/engine_hooks.h"
#include "engine/logical_screen.h"
#include "engine/projection.h"
#include "engine/qor_impl.h"

namespace {

// The device draws the engine's vertices as they are.
static_assert(sizeof(QorVertex) == sizeof(plat::gfx::Vertex));
static_assert(offsetof(QorVertex, col) == offsetof(plat::gfx::Vertex, col));
static_assert(offsetof(QorVertex, tx) == offsetof(plat::gfx::Vertex, tx));
static_assert(sizeof(QorVertex2) == sizeof(plat::gfx::Vertex2));
static_assert(offsetof(QorVertex2, col) == offsetof(plat::gfx::Vertex2, col));
static_assert(offsetof(QorVertex2, tx2) == offsetof(plat::gfx::Vertex2, tx2));
static_assert(QOR_BLEND_COLORADD == plat::gfx::kBlendColorAdd && QOR_BLEND_ALPHABLEND == plat::gfx::kBlendAlphaBlend &&
              QOR_BLEND_ZWRITE == plat::gfx::kBlendZWrite && QOR_BLEND_VERTEXCOLOR == plat::gfx::kBlendNoTexColor);

// Primitives of a kind that fit the vertex buffer: 1000 quads, 1333 triangles, 2000 lines.
int Capacity(int kind) { return plat::gfx::kBatchVertices / kind; }

bool ValidKind(int kind) { return kind == QOR_PRIM_LINES || kind == QOR_PRIM_TRIPLES || kind == QOR_PRIM_QUADS; }

}  // namespace

bool Qor_Impl::Gfx_BeginScene(QorTarget* target) {
  if (!device_) return false;
  const plat::gfx::CoopLevel level = device_->TestCooperativeLevel();
  if (level == plat::gfx::CoopLevel::Lost) return false;
  // A restore that did not finish left nothing to draw with, or not the back buffer the states ask
  // for: it needs a reset as much as a device waiting for one. The settings store's next apply resets
  // the device.
  if (level == plat::gfx::CoopLevel::NotReset || !deviceObjects_ || restorePending_) {
    GetEngineHooks().SettingsSetVideoMode(kLogicalScreenW, kLogicalScreenH, !windowed_, true);
    return false;
  }
  if (sceneOpen_) {
    PostError("Gfx_BeginScene: Scene is already being rendered");
    return false;
  }
  TargetRecord* rec = target ? FindTarget(target) : nullptr;
  if ((target && (!rec || !rec->rt->Valid())) || !device_->BeginScene(rec ? rec->rt.get() : nullptr)) {
    PostError("Gfx_BeginScene: Can't set render target");
    return false;
  }
  if (!targetSet_ || target != curTarget_) {
    curTarget_ = target;
    targetSet_ = true;
    clipped_ = false;
    ApplyDepthTest();
    view_ = plat::math::Identity();
    if (rec)
      proj_ = qor::ScreenProjection(rec->rt->Width(), rec->rt->Height(), false, ws_, screenWidth_, screenHeight_);
    else
      proj_ = qor::ScreenProjection(screenWidth_, screenHeight_, wsActive_, ws_, screenWidth_, screenHeight_);
    device_->SetTransforms(proj_, view_, plat::math::Identity());
  } else if (clipped_) {
    device_->SetViewport(clip_.x, clip_.y, clip_.w, clip_.h);
  }
  sceneOpen_ = true;
  remapAfterExternal_ = false;
  batchPtr_ = batch_.data();
  nPrim_ = 0;
  return true;
}

void Qor_Impl::Gfx_EndScene() {
  if (!sceneOpen_ || !device_) return;
  BatchFlush(true);
  device_->EndScene();
  sceneOpen_ = false;
  remapAfterExternal_ = false;
  if (!curTarget_) device_->Present();
}

void Qor_Impl::BatchFlush(bool endOfScene) {
  if (batchPtr_ && nPrim_ > 0 && device_) {
    const auto* v = reinterpret_cast<const plat::gfx::Vertex*>(batch_.data());
    switch (primKind_) {
      case QOR_PRIM_LINES:
        device_->DrawLines(v, nPrim_);
        break;
      case QOR_PRIM_TRIPLES:
        device_->DrawTriangles(v, nPrim_);
        break;
      default:
        device_->DrawIndexedQuads(v, nPrim_);
        break;
    }
  }
  nPrim_ = 0;
  if (batchPtr_ && endOfScene) batchPtr_ = nullptr;
}

bool Qor_Impl::BatchJoin(int kind, QorTexture tex, int blend) {
  if (!batchPtr_) return false;
  if (primKind_ == kind && nPrim_ < Capacity(kind) && tex == curTex_ && blend == curBlend_) return true;
  BatchFlush(false);
  primKind_ = kind;
  if (blend != curBlend_) {
    device_->SetBlendFlags(blend);
    curBlend_ = blend;
  }
  if (tex != curTex_) {
    device_->BindTexture(0, TextureOf(tex));
    curTex_ = tex;
  }
  return true;
}

void Qor_Impl::Gfx_RenderQuad(const QorQuad* quad) {
  if (!quad || !BatchJoin(QOR_PRIM_QUADS, quad->tex, quad->blend)) return;
  std::memcpy(batchPtr_ + static_cast<size_t>(nPrim_) * 4, quad->v, sizeof quad->v);
  ++nPrim_;
}

void Qor_Impl::Gfx_RenderTriple(const QorTriple* triple) {
  if (!triple || !BatchJoin(QOR_PRIM_TRIPLES, triple->tex, triple->blend)) return;
  std::memcpy(batchPtr_ + static_cast<size_t>(nPrim_) * 3, triple->v, sizeof triple->v);
  ++nPrim_;
}

void Qor_Impl::Gfx_RenderLine(float x1, float y1, float x2, float y2, uint32_t color, float z) {
  if (!BatchJoin(QOR_PRIM_LINES, 0, QOR_BLEND_DEFAULT)) return;
  QorVertex* v = batchPtr_ + static_cast<size_t>(nPrim_) * 2;
  v[0] = QorVertex{x1, y1, z, color, 0, 0};
  v[1] = QorVertex{x2, y2, z, color, 0, 0};
  ++nPrim_;
}

void Qor_Impl::Gfx_RenderQuadBlend2(const QorQuad2* quad) {
  if (!quad || !batchPtr_) return;
  BatchFlush(false);
  device_->BindTexture(0, TextureOf(quad->tex1));
  device_->BindTexture(1, TextureOf(quad->tex2));
  // Alpha blending without depth writes; the vertex alpha mixes the two textures.
  device_->SetBlendFlags(QOR_BLEND_ALPHABLEND);
  device_->SetCombiner(plat::gfx::Combiner::Blend2ByDiffuseAlpha);
  device_->DrawQuad2(reinterpret_cast<const plat::gfx::Vertex2*>(quad->v));
  // Back to one texture: stage 0 texture x vertex by the quad's blend mode, nothing bound.
  primKind_ = QOR_PRIM_QUADS;
  device_->SetBlendFlags(quad->blend);
  curBlend_ = quad->blend;
  device_->BindTexture(0, nullptr);
  device_->BindTexture(1, nullptr);
  curTex_ = 0;
}

QorVertex* Qor_Impl::Gfx_StartBatch(int primType, QorTexture tex, int blend, int* maxPrim) {
  if (maxPrim) *maxPrim = 0;
  if (!batchPtr_ || !ValidKind(primType)) return nullptr;
  BatchFlush(false);
  BatchJoin(primType, tex, blend);
  if (maxPrim) *maxPrim = Capacity(primType);
  return batchPtr_;
}

void Qor_Impl::Gfx_FinishBatch(int nPrim) {
  if (!batchPtr_) return;
  nPrim_ = std::clamp(nPrim, 0, Capacity(primKind_));
}

void Qor_Impl::Gfx_Clear(uint32_t color) {
  if (!device_) return;
  // What was batched before the clear is drawn before it.
  BatchFlush(false);
  const TargetRecord* t = curTarget_ ? FindTarget(curTarget_) : nullptr;
  const bool depthBuffer = t ? t->rt->HasDepth() : zbuffer_;
  device_->Clear(color, depthBuffer && depthTest_);
}

void Qor_Impl::Gfx_SetClipping(int x, int y, int w, int h) {
  if (!device_) return;
  int screenW = screenWidth_, screenH = screenHeight_;
  if (const TargetRecord* t = curTarget_ ? FindTarget(curTarget_) : nullptr) {
    screenW = t->rt->Width();
    screenH = t->rt->Height();
  }
  const qor::ClipRect c = qor::CutClipRect(x, y, w, h, screenW, screenH);
  BatchFlush(false);
  clip_ = plat::gfx::Rect{c.x, c.y, c.w, c.h};
  clipped_ = true;
  device_->SetViewport(c.x, c.y, c.w, c.h);
  // An empty rectangle draws nothing; its projection only has to stay finite.
  proj_ = qor::ClipProjection(c.x, c.y, std::max(c.w, 1), std::max(c.h, 1));
  device_->SetTransforms(proj_, view_, plat::math::Identity());
}

void Qor_Impl::Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale) {
  BatchFlush(false);
  view_ = qor::TransformView(x, y, dx, dy, rot, hscale, vscale);
  if (device_) device_->SetTransforms(proj_, view_, plat::math::Identity());
}

bool Qor_Impl::Gfx_BeginExternal(plat::gfx::Device** device, QorVertex** batchVertices) {
  if (device) *device = device_.get();
  if (batchVertices) *batchVertices = device_ ? batch_.data() : nullptr;
  if (!device_) return false;
  if (batchPtr_) {
    BatchFlush(false);
    batchPtr_ = nullptr;
    remapAfterExternal_ = true;
  }
  return true;
}

void Qor_Impl::Gfx_EndExternal() {
  if (!device_) return;
  if (remapAfterExternal_ && sceneOpen_) {
    batchPtr_ = batch_.data();
    nPrim_ = 0;
  }
  remapAfterExternal_ = false;
  device_->BindTexture(0, nullptr);
  curTex_ = 0;
  // The borrower may have changed the blend state; the batch's idea of it must stay true.
  device_->SetBlendFlags(curBlend_);
}
