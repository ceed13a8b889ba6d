#pragma once
// A picture element's video: plays a video file of the program folder into the element's picture,
// looping, until stopped.
#include <memory>

#include "engine/qor_types.h"

class CTextureInfo;
class CTextureRenderer;

class CVideoTexture {
 public:
  CVideoTexture();
  ~CVideoTexture();  // stops
  CVideoTexture(const CVideoTexture&) = delete;
  CVideoTexture& operator=(const CVideoTexture&) = delete;

  // Plays `file` (a name below the program folder, never from "data.bin") into the picture's
  // texture, restarting after loopTime seconds when that is above 0. Playing afterwards even when the
  // video could not start (an error box said why; the picture then stays as it is).
  void Open(CTextureInfo* picture, const char* file, int loopTime);
  // Once a frame: the frame due now into the texture.
  void Update();
  // Stops the video and its decoder thread; the texture may be freed afterwards.
  void Stop();

  bool Playing() const { return playing_; }
  CTextureRenderer* Renderer() const { return renderer_.get(); }

 private:
  QorTexture texture_ = 0;
  bool playing_ = false;
  std::unique_ptr<CTextureRenderer> renderer_;
};
