#pragma once
// A test picture for people checking a build: textures from the pack and a loose one, texture-pack
// regions and a line of text in each font of the sample data. Shown by mirrowvale-headless --check-screen.
#include <memory>

#include "media/render_list.h"

class CheckScreen final : public CRenderable {
 public:
  CheckScreen();
  void Render(unsigned layer, unsigned param) override;

 private:
  double Draw(const char* name, double x, double y, bool additive = false);
};

// Registers the check screen in the render list; the returned object must outlive the frame loop.
std::unique_ptr<CheckScreen> ShowCheckScreen();
void HideCheckScreen(std::unique_ptr<CheckScreen>* screen);
