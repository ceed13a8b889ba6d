/*
 * Checks the manifest's video entries, draws the numbered test pattern and drives the encoding.
 * VideoManifest::Add collects accepted descriptions, and MakeVideos later passes each through
 * EncodeVideo and puts the bytes into the output tree. VideoPatternFrame depends on its arguments
 * alone, so a frame can be drawn in any order.
 */
#include "tools/datagen/video.h"

#include <algorithm>

namespace datagen {

namespace {

constexpr uint32_t kStripeA = 0xFF2A5898u, kStripeB = 0xFF1E3152u, kBall = 0xFFE0C888u;
constexpr uint32_t kBand = 0xFFB84A32u, kOn = 0xFFF4F0E8u, kOff = 0xFF040818u;

// Segments a..g of the digits 0-9 (bit 0 = a, the top one; then clockwise, g in the middle).
constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// The rectangle is half-open, so x1 and y1 are not painted, and it is clipped to the picture.
void Fill(std::vector<uint32_t>* px, int w, int h, int x0, int y0, int x1, int y1, uint32_t c) {
  for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(w, x1); ++x) (*px)[static_cast<size_t>(y) * w + x] = c;
}

// One digit of height dh, with its top-left corner at x, y.
void Digit(std::vector<uint32_t>* px, int w, int h, int x, int y, int dh, int digit) {
  // For dh = 30 this gives t = 3, dw = 15 and mid = y + 13. The side segments all include the
  // middle bar's rows, so the strokes join without gaps.
  const int t = std::max(2, dh / 8), dw = dh / 2, mid = y + (dh - t) / 2;
  const uint8_t s = kSegments[digit];
  if (s & 0x01) Fill(px, w, h, x, y, x + dw, y + t, kOn);
  if (s & 0x02) Fill(px, w, h, x + dw - t, y, x + dw, mid + t, kOn);
  if (s & 0x04) Fill(px, w, h, x + dw - t, mid, x + dw, y + dh, kOn);
  if (s & 0x08) Fill(px, w, h, x, y + dh - t, x + dw, y + dh, kOn);
  if (s & 0x10) Fill(px, w, h, x, mid, x + t, y + dh, kOn);
  if (s & 0x20) Fill(px, w, h, x, y, x + t, mid + t, kOn);
  if (s & 0x40) Fill(px, w, h, x, mid, x + dw, mid + t, kOn);
}

}  // namespace

bool IsVideoKind(const std::string& kind) { return kind == "video"; }

bool VideoManifest::Add(const Entry& e, std::string* error) {
  Attrs a(e);
  VideoDesc d;
  d.name = e.name;
  d.where = e.where;
  if (!a.OnlyKnown({"size", "seconds", "fps"}, error) || !a.Size("size", &d.width, &d.height, error) ||
      !a.Int("seconds", 1, 60, &d.seconds, error) || !a.Int("fps", 1, 60, &d.fps, error))
    return false;
  // The encoder takes even sizes only; the pattern needs room for its cells and digits.
  if (d.width < 64 || d.height < 48 || d.width > 1920 || d.height > 1080 || d.width % 2 || d.height % 2) {
    *error = e.where + ": a video's size is even, from 64x48 to 1920x1080";
    return false;
  }
  if (d.name.size() < 5 || !d.name.ends_with(".avi")) {
    *error = e.where + ": a video's name ends in .avi";
    return false;
  }
  videos.push_back(std::move(d));
  return true;
}

std::vector<uint32_t> VideoPatternFrame(int w, int h, int index, int frames) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  const int band = h / 6;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The added 32 keeps the phase in 0..31, because % yields a negative value once 3 * index
      // exceeds x + y: at the top left corner in frame 1, -3 becomes 29.
      const int phase = (((x + y - 3 * index) % 32) + 32) % 32;
      px[static_cast<size_t>(y) * w + x] = phase < 16 ? kStripeA : kStripeB;
    }
  const int r = band / 2;
  // The centre runs from r to w - r: at 320 x 240 with 75 frames, r is 20 and cx goes from 20 to
  // 300. The max avoids a division by zero for a single frame.
  const int cx = r + (w - 2 * r) * index / std::max(1, frames - 1), cy = h / 2;
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r && x >= 0 && x < w) px[static_cast<size_t>(y) * w + x] = kBall;
  const int cell = w / 8;
  for (int bit = 0; bit < 8; ++bit)
    Fill(&px, w, h, bit * cell, 0, (bit + 1) * cell, band, (index >> (7 - bit)) & 1 ? kOn : kOff);
  Fill(&px, w, h, 0, h - band, w, h, kBand);
  // For h = 240, band is 40, dh 30 and step 22: digits 15 wide, 7 apart.
  const int dh = band - 10, step = dh / 2 + dh / 4;
  const int number = index % 1000;
  const int digits[3] = {number / 100, number / 10 % 10, number % 10};
  for (int i = 0; i < 3; ++i) Digit(&px, w, h, w - 8 - (3 - i) * step, h - band + 5, dh, digits[i]);
  return px;
}

bool MakeVideos(const VideoManifest& m, OutputTree* tree, int* count, std::string* error) {
  std::vector<uint8_t> bytes;
  for (const VideoDesc& d : m.videos) {
    if (!EncodeVideo(d, &bytes, error) || !tree->Add(d.name, bytes, d.where, error)) {
      // EncodeVideo's messages carry only the cause, so the manifest line is put in front unless
      // it is already there.
      if (error->find(d.where) == std::string::npos) *error = d.where + ": " + *error;
      return false;
    }
    ++*count;
  }
  return true;
}

}  // namespace datagen
