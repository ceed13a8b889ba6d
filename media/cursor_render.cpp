// Drawing of the cursor: the widescreen margins, then the pointer over everything.
#include "engine/logical_screen.h"
#include "engine/qor.h"
#include "media/cursor.h"
#include "media/texture_info.h"

namespace {

constexpr float kScreenW = kLogicalScreenW;
constexpr float kScreenH = kLogicalScreenH;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// One quad from x0 to x1 and y0 to y1; the picture's left edge (vertex 0) is at x0, so x0 > x1 mirrors it.
void PictureQuad(const CTextureInfo& pic, float x0, float y0, float x1, float y1) {
  QorQuad q{};
  q.v[0] = {x0, y0, 0.0f, kWhite, pic.tx0, pic.ty0};
  q.v[1] = {x1, y0, 0.0f, kWhite, pic.tx1, pic.ty0};
  q.v[2] = {x1, y1, 0.0f, kWhite, pic.tx1, pic.ty1};
  q.v[3] = {x0, y1, 0.0f, kWhite, pic.tx0, pic.ty1};
  q.tex = pic.texture;
  q.blend = QOR_BLEND_DEFAULT;
  g_qor->Gfx_RenderQuad(&q);
}

void ColouredRect(float x, float y, float w, float h, uint32_t colour) {
  QorQuad q{};
  q.v[0] = {x, y, 0.0f, colour, 0, 0};
  q.v[1] = {x + w, y, 0.0f, colour, 1, 0};
  q.v[2] = {x + w, y + h, 0.0f, colour, 1, 1};
  q.v[3] = {x, y + h, 0.0f, colour, 0, 1};
  q.tex = 0;
  q.blend = QOR_BLEND_DEFAULT;
  g_qor->Gfx_RenderQuad(&q);
}

}  // namespace

void CCursor::Render() {
  if (!g_qor) return;
  // The pointer goes last, so it stays visible when it is moved into a margin.
  RenderMargins();
  if (ShowsPointer()) RenderPointer();
}

void CCursor::RenderPointer() const {
  const float left = static_cast<float>(x_ - scaledHotX_);
  const float top = static_cast<float>(y_ - scaledHotY_);
  PictureQuad(*cursor_, left, top, left + static_cast<float>(scaledWidth_),
              top + static_cast<float>(scaledHeight_));
}

void CCursor::RenderMargins() {
  const int offset = g_qor->Gfx_GetWideScreenOffset();
  if (offset < 0) {
    const float n = static_cast<float>(-offset);
    ColouredRect(0, -n, kScreenW, n, kBarColour);
    ColouredRect(0, kScreenH, kScreenW, n, kBarColour);
    return;
  }
  if (offset == 0) return;
  margin_ = offset;
  RenderSidePatterns(offset);
}

void CCursor::RenderSidePatterns(int offset) const {
  double w1 = 0, w2 = 0;
  if (pattern1_) pattern1_->GetSize(&w1, nullptr);
  if (pattern2_) pattern2_->GetSize(&w2, nullptr);
  const float n = static_cast<float>(offset);
  if (!pattern1_ || !pattern2_ || w1 <= 0 || w2 <= 0) {
    // Without both patterns the side margins get the same black bars as the top and bottom ones.
    ColouredRect(-n, 0, n, kScreenH, kBarColour);
    ColouredRect(kScreenW, 0, n, kScreenH, kBarColour);
    return;
  }
  const float fw1 = static_cast<float>(w1), fw2 = static_cast<float>(w2);
  PictureQuad(*pattern1_, -fw1, 0, 0, kScreenH);
  PictureQuad(*pattern1_, kScreenW + fw1, 0, kScreenW, kScreenH);
  if (w1 >= offset) return;
  // Enough tiles to reach the display's edge; each overlaps its neighbour towards the screen by a pixel.
  const int k = static_cast<int>((offset - w1) / w2) + 1;
  for (int i = 0; i < k; ++i) {
    const float fi = static_cast<float>(i);
    PictureQuad(*pattern2_, 1 - (fi + 1) * fw2 - fw1, 0, 1 - fi * fw2 - fw1, kScreenH);
    const float inner = kScreenW + fw1 - 2 + fi * fw2;
    PictureQuad(*pattern2_, inner + fw2, 0, inner, kScreenH);
  }
}
