#pragma once
// Video into a texture: each video has its own decoder on its own thread (plat::video), which keeps
// its newest frames under a lock; PollVideoTexture, on the UI thread once a frame, uploads the frame
// that has fallen due by the engine's clock into the top-left of the texture and loops the video at
// its end or after its loop time. No other thread touches the texture or the device.
#include <memory>

#include "engine/qor_types.h"
#include "platform/video/video_stream.h"

// The caption of every video error box.
constexpr const char* kVideoErrorCaption = "DirectShow Texture3D problem";

class CTextureRenderer {
 public:
  CTextureRenderer();
  ~CTextureRenderer();  // stops when not yet stopped
  CTextureRenderer(const CTextureRenderer&) = delete;
  CTextureRenderer& operator=(const CTextureRenderer&) = delete;

  int width = 0, height = 0;  // of the video's frames
  int pitch = 0;              // bytes of one decoded row (4 per pixel)
  QorTexture texture = 0;     // the target; 0 once stopped
  bool stopped = false;
  int loopTime = 0;  // seconds; 0 or less: play to the end

  std::unique_ptr<plat::video::VideoStream> stream;
  double startTime = 0;       // the engine time at which the stream's position was 0
  plat::video::Frame frame;   // the last frame taken, kept for its buffer
};

// Null on failure: an error box names the step (none without a texture to play into).
CTextureRenderer* StartVideoTexture(QorTexture tex, const char* path, int loopTime);
void PollVideoTexture(CTextureRenderer* renderer);
// Stops the decoder and joins its thread; the texture keeps the last frame. Later calls do nothing.
void StopVideoTexture(CTextureRenderer* renderer);
// The box with the formatted text (printf style, the code in hexadecimal) under kVideoErrorCaption.
void ShowDirectShowError(const char* format, long hr);
// The frame's texels copied into the texture's top-left, clipped to its surface (already opaque: the
// decoder gives every texel alpha 255).
void CopyFrameToTexture(const plat::video::Frame& frame, QorTexture tex);
