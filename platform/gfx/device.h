#pragma once
// The drawing device over OpenGL 3.3 core, shaped like the Direct3D 8 device the engine was written
// for: a virtual back buffer of the size the engine chooses (scaled and centred into the window at
// present), render targets, textures with CPU shadows, one dynamic vertex buffer with a static quad
// index buffer, and small shader programs for the blend flags and combiners.
//
// Matrices are row-vector (v' = v * M) as Direct3D takes them; depth 0..1 as in Direct3D. Render
// states set once stay until changed; Reset keeps them. Use from one thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/mesh.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"
#include "platform/gfx/types.h"
#include "platform/math/matrix.h"
#include "platform/pixels.h"

namespace plat {
class Window;
}

namespace plat::gfx {

struct PresentParams {
  int backBufferW = 800;
  int backBufferH = 600;
  bool vsync = true;
  bool depthBuffer = false;  // a 16-bit depth buffer with the back buffer
};

class Device {
 public:
  static std::unique_ptr<Device> Create(Window& window, const PresentParams& params, std::string* error);
  // Textures, targets and meshes may outlive the device; they become inert.
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Rebuilds the back buffer for new parameters and re-creates the render targets (their content is
  // lost). Fails while the device is Lost, or when the size is not possible (the old back buffer stays).
  bool Reset(const PresentParams& params);
  const PresentParams& Params() const { return params_; }
  const std::string& LastError() const;

  // Ok unless a test forced another answer; a forced Lost or NotReset holds until a Reset succeeds
  // (Reset itself fails while Lost). Forcing Ok clears it.
  CoopLevel TestCooperativeLevel() const { return coop_; }
  void ForceCoopLevel(CoopLevel level) { coop_ = level; }

  // Draws go to `target`, or to the back buffer when null; the viewport becomes the whole target.
  // False (no scene) when the device is not Ok, a scene is open, or the target is not valid.
  bool BeginScene(RenderTarget* target = nullptr);
  void EndScene();
  bool InScene() const { return inScene_; }
  // Shows the back buffer in the window; paces by sleeping where the swap interval is not honoured.
  // A frame the configuration asks for is read before the swap. Where the window's own framebuffer
  // serves as the back buffer, what it holds after the swap is whatever the window system leaves
  // (the offscreen driver keeps the frame), as after a discarding Direct3D swap. False while the
  // device is not Ok.
  bool Present();
  // Clears the viewport of the current target (the back buffer outside a scene); depth too when asked
  // and the target has a depth buffer.
  void Clear(uint32_t argb, bool depth = false);

  void SetTransforms(const math::Mat4& proj, const math::Mat4& view, const math::Mat4& world);
  const math::Mat4& Projection() const { return proj_; }
  const math::Mat4& View() const { return view_; }
  const math::Mat4& World() const { return world_; }
  // Pixels of the current target, top-left origin; clamped to it.
  void SetViewport(int x, int y, int w, int h);
  Rect Viewport() const { return viewport_; }

  // Blend flags (kBlend*): picks the combiner (Modulate, Add or DiffuseOnly), the destination factor
  // and depth writes. Source factor is always source alpha.
  void SetBlendFlags(int flags);
  int BlendFlags() const { return blendFlags_; }
  // Overrides the combiner until the next SetBlendFlags or SetCombiner. The factor is used by
  // SceneTextureTimesFactor only.
  void SetCombiner(Combiner combiner, uint8_t factorAlpha = 255);
  Combiner CurrentCombiner() const { return combiner_; }
  // Depth test (less-or-equal) on or off; off by default.
  void SetDepthTest(bool on);
  // Clipping against the depth range; off clamps depth instead (what the scenes draw with).
  void SetClipping(bool on);
  // Stages 0 and 1: linear filtering, or anisotropic up to maxAnisotropy where offered.
  void SetSamplerFilter(bool linearOnly, int maxAnisotropy);
  int MaxAnisotropy() const;  // 1 when anisotropic filtering is not offered
  bool HasS3tc() const;       // compressed textures uploaded as they are (else decompressed)

  // Stage 0 or 1; null binds an opaque white texel, so untextured draws show the vertex colour.
  void BindTexture(int stage, Texture* texture);
  Texture* BoundTexture(int stage) const;

  // Draws in a scene only. Quads use the index pattern n, n+1, n+2, n+2, n+3, n; counts beyond the
  // buffer's capacity are drawn in several calls.
  void DrawIndexedQuads(const Vertex* v, int quads);
  void DrawTriangles(const Vertex* v, int triangles);
  void DrawLines(const Vertex* v, int lines);
  // Four vertices as a quad with two coordinate pairs (Blend2ByDiffuseAlpha samples both stages).
  void DrawQuad2(const Vertex2* v4);
  void DrawMesh(const StaticMesh& mesh);

  // w x h texels of `format` and `levels` mip levels (0 or less: a full chain). `data` holds level 0
  // with rows of pitchBytes (0: tightly packed; ignored for DXT, whose blocks are always packed); the
  // further levels are generated. Null data gives transparent black. Null when the size is not possible.
  std::unique_ptr<Texture> CreateTexture(int w, int h, TexFormat format, int levels, const void* data,
                                         int pitchBytes);
  // As above from a decoded image; stored mip levels are used when it has enough of them.
  std::unique_ptr<Texture> CreateTexture(const image::DecodedImage& img, int levels);
  // A8R8G8B8 colour (+ 16-bit depth); null when the framebuffer cannot be made.
  std::unique_ptr<RenderTarget> CreateRenderTarget(int w, int h, bool depth16);
  // Null when an index is not below nv or the counts are not positive.
  std::unique_ptr<StaticMesh> CreateMesh(const Vertex* v, int nv, const uint16_t* indices, int ni);
  // Textures keep their shadows and GPU copies; nothing to drop.
  void EvictManagedResources() {}

  // The back buffer as the screen shows it: top row first, every pixel opaque (the back buffer has
  // no alpha of its own).
  bool ReadBackBuffer(Image* out);
  uint64_t PresentCount() const { return presents_; }
  const DeviceStats& Stats() const { return stats_; }
  void ResetStats() { stats_ = DeviceStats{}; }

  struct Gl;

 private:
  friend class Texture;
  friend class RenderTarget;
  friend class StaticMesh;
  explicit Device(Window& window);

  void Forget(Texture* t);
  void Forget(RenderTarget* t);
  void Forget(StaticMesh* m);
  void UploadLocked(Texture& t);
  struct TexSource;
  std::unique_ptr<Texture> MakeTexture(const TexSource& src, int levels);
  bool MakeTargetObjects(RenderTarget& t);
  void DropTargetObjects(RenderTarget& t);
  int TargetW() const;
  int TargetH() const;
  bool TargetHasDepth() const;
  // Binds the current target's framebuffer and applies the viewport, first made the whole target
  // when asked.
  void BindTarget(bool wholeViewport);
  // Draws go straight into the window's framebuffer while it has the back buffer's size (and no
  // depth buffer is wanted), else into the back buffer's own, copied into the window at present.
  // Leaves the framebuffer binding to be made again.
  void ChoosePresentPath();
  void ApplyViewport();
  // Brings GL's state to the device's before a draw; false when nothing may be drawn.
  bool PrepareDraw();
  void DrawStreamed(unsigned mode, const void* v, int vertices, int stride, int perPrimitive, bool indexed);

  Window& window_;
  PresentParams params_;
  std::unique_ptr<Gl> gl_;
  uint64_t presents_ = 0;
  uint32_t lastPresentMs_ = 0;

  CoopLevel coop_ = CoopLevel::Ok;
  bool inScene_ = false;
  RenderTarget* target_ = nullptr;
  math::Mat4 proj_, view_, world_;
  Rect viewport_;
  int blendFlags_ = kBlendAlphaBlend;
  Combiner combiner_ = Combiner::Modulate;
  uint8_t factorAlpha_ = 255;
  bool depthTest_ = false;
  bool clipping_ = true;
  Texture* bound_[2] = {nullptr, nullptr};
  std::vector<Texture*> textures_;
  std::vector<RenderTarget*> targets_;
  std::vector<StaticMesh*> meshes_;
  DeviceStats stats_;
};

}  // namespace plat::gfx
