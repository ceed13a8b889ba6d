/*
 * Draws a fixed picture of textures, texture-pack regions and font samples over the rest of the
 * program. ShowCheckScreen needs g_resourceManager and g_renderList to exist: it loads the fonts
 * and the pack, then registers a raw pointer while the caller owns the object. HideCheckScreen
 * therefore takes it off the list before freeing it.
 */
#include "app/check_screen.h"

#include "media/font.h"
#include "media/resource_manager.h"
#include "media/texture_info.h"

CheckScreen::CheckScreen() {
    g_resourceManager->LoadFonts();
    g_resourceManager->LoadTexPack("check\\pieces.xml");
}

void CheckScreen::Render(unsigned, unsigned) {
    Draw("check\\background.jpg", 0, 0);
    Draw("check\\title.png", 503, 24);
    Draw("check\\check.png", 60, 140);
    Draw("check\\photo.jpg", 400, 150);
    Draw("check\\loose.png", 760, 150);
    Draw("check\\sprite.png", 1000, 170, true);
    const char* regions[] = {"check\\piece_red.png",   "check\\piece_blue.png",  "check\\piece_green.png",
                             "check\\piece_yellow.png", "check\\piece_purple.png", "check\\piece_white.png",
                             "check\\button_ok.png",    "check\\button_cancel.png"};
    double x = 60;
    // Regions are laid out by their own widths with 16 between them: one 100 wide at 60 puts the
    // next at 176. A missing one still moves x by 16.
    for (const char* r : regions) x += Draw(r, x, 380) + 16;
    const char* fonts[] = {"FONT_text", "FONT_text_italic", "FONT_match3", "title32", "small14"};
    double y = 520;
    for (const char* name : fonts) {
      // A font that is not found takes up no line.
      if (CFont* f = g_resourceManager->GetFont(name)) {
        std::string line = std::string(name) + ": The quick brown fox jumps over the lazy dog 0123456789";
        f->Render(60, y, line.c_str(), 0xFFFFFFFF);
        y += f->GetHeight() + 4;
      }
    }
}

// Draws the picture with its top left at x, y; its width, 0 when it is missing.
double CheckScreen::Draw(const char* name, double x, double y, bool additive) {
    CTextureInfo* t = g_resourceManager->GetTexture(name);
    if (!t) return 0;
    double w = 0, h = 0;
    t->GetSize(&w, &h);
    t->Render(x, y, 1.0, 1.0, 0.0, additive);
    return w;
}

std::unique_ptr<CheckScreen> ShowCheckScreen() {
  auto screen = std::make_unique<CheckScreen>();
  g_renderList->Add(screen.get(), 1000, 0);  // over whatever the program draws
  return screen;
}

void HideCheckScreen(std::unique_ptr<CheckScreen>* screen) {
  // The pointer is null when no check screen was shown, and then nothing is removed.
  if (*screen) g_renderList->RemoveObject(screen->get());
  screen->reset();
}
