/*
 * Plays a video into a texture by pulling decoded frames from a stream. StartVideoTexture opens
 * the stream and returns a heap-allocated renderer that the caller owns. PollVideoTexture then has
 * to be called repeatedly: it turns the engine clock into a stream position, restarts the stream
 * when it is over and copies a due frame through CopyFrameToTexture. StopVideoTexture ends the
 * stream for good; the destructor and a failed stream both go through it.
 */
#include "engine/video_renderer.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/message_box.h"
#include "engine/process_flags.h"
#include "engine/qor.h"
#include "platform/fs.h"

namespace {

// The steps' texts; FFmpeg's error code stands in for the result code.
constexpr const char* kSourceFailed = "Could not create source filter to graph!  hr=0x%x";
constexpr const char* kConnectFailed = "Could not connect pins!  hr=0x%x";
constexpr const char* kRunFailed = "Could not run the DirectShow graph!  hr=0x%x";

double EngineTime() { return g_qor ? g_qor->Timer_GetTime() : 0.0; }

}  // namespace

CTextureRenderer::CTextureRenderer() = default;

CTextureRenderer::~CTextureRenderer() { StopVideoTexture(this); }

void ShowDirectShowError(const char* format, long hr) {
  if (!format) return;
  const unsigned code = static_cast<unsigned>(hr);
  std::vector<char> text(256);
  const int n = std::snprintf(text.data(), text.size(), format, code);
  if (n < 0) return;
  // snprintf returns the full length without the terminator, so a text of 256 characters already
  // needs the second pass, with 257 bytes.
  if (static_cast<size_t>(n) >= text.size()) {
    text.resize(static_cast<size_t>(n) + 1);
    std::snprintf(text.data(), text.size(), format, code);
  }
  ShowErrorBox(text.data(), kVideoErrorCaption);
}

CTextureRenderer* StartVideoTexture(QorTexture tex, const char* path, int loopTime) {
  if (!tex || !path) return nullptr;  // nothing to play into
  // The path as spelled, else matched without regard to case below the program folder.
  const std::string spelled = path;
  const std::string native = plat::fs::ResolveNoCase(spelled).value_or(spelled);
  plat::video::VideoError error = plat::video::VideoError::None;
  int code = 0;
  std::unique_ptr<plat::video::VideoStream> stream = plat::video::VideoStream::Open(native, &error, &code);
  if (!stream) {
    switch (error) {
      case plat::video::VideoError::Source: ShowDirectShowError(kSourceFailed, code); break;
      case plat::video::VideoError::Run: ShowDirectShowError(kRunFailed, code); break;
      default: ShowDirectShowError(kConnectFailed, code); break;
    }
    return nullptr;
  }
  auto* r = new CTextureRenderer();
  r->texture = tex;
  r->loopTime = loopTime;
  r->width = stream->Width();
  r->height = stream->Height();
  r->pitch = r->width * 4;
  r->startTime = EngineTime();
  r->stream = std::move(stream);
  return r;
}

void PollVideoTexture(CTextureRenderer* r) {
  if (!r || r->stopped || !r->stream) return;
  plat::video::VideoStream& s = *r->stream;
  if (s.Failed()) {  // damaged data mid-way: the video ends on its last good frame
    StopVideoTexture(r);
    return;
  }
  const double now = EngineTime();
  double position = now - r->startTime;
  // With loopTime 10, the first poll past 10 seconds restarts the stream; startTime moves to now
  // so that the position counts from 0 again.
  if (s.EndedAt(position) || (r->loopTime > 0 && position > r->loopTime)) {
    s.Restart();
    r->startTime = now;
    position = 0;
  }
  if (ShuttingDown.load()) return;  // frames are dropped once the program is closing
  if (s.TakeFrameDueAt(position, &r->frame)) {
    r->width = r->frame.width;
    r->height = r->frame.height;
    r->pitch = r->width * 4;
    CopyFrameToTexture(r->frame, r->texture);
  }
}

void StopVideoTexture(CTextureRenderer* r) {
  if (!r) return;
  r->texture = 0;
  if (r->stopped) return;
  // Once this is set, later calls return early, and so does PollVideoTexture, which needs the
  // stream released below.
  r->stopped = true;
  if (r->stream) r->stream->Stop();
  r->stream.reset();
}

void CopyFrameToTexture(const plat::video::Frame& frame, QorTexture tex) {
  // bgra holds one 32-bit element per pixel; with fewer than width times height of them the row
  // copy would read past the end.
  if (!g_qor || !tex || frame.bgra.size() < static_cast<size_t>(frame.width) * frame.height) return;
  const int pitch = g_qor->Texture_GetWidth(tex, false);
  const int w = std::min(frame.width, pitch), h = std::min(frame.height, g_qor->Texture_GetHeight(tex, false));
  if (w <= 0 || h <= 0) return;
  uint32_t* texels = g_qor->Texture_Lock(tex, false, 0, 0, w, h);
  if (!texels) return;  // the frame is dropped
  for (int y = 0; y < h; ++y) {
    // Source rows are frame.width apart and texture rows pitch apart: for a 640-wide frame in a
    // 1024-wide texture, row 1 is read at 640 and written at 1024.
    std::copy_n(frame.bgra.data() + static_cast<size_t>(y) * frame.width, w, texels + static_cast<size_t>(y) * pitch);
  }
  g_qor->Texture_Unlock(tex);
}
