/*
 * Preloads the resources named in an XML list, one element a frame, moves a bar by the elements'
 * weights and then waits for a click. CLoadingGUI opens the window and adds the widget, whose Init
 * prepares the services, the pictures and the list. Update walks the list until it runs out, and
 * Finish then switches to waiting. A click starts a short delay whose end sends command 100 with
 * parameter 1, on which OnCommand clears busy. The parsed document has to live as long as the
 * walk, because current_ points into it.
 */
#include "app/loading_gui.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "engine/qor.h"
#include "gui/pictures_set.h"
#include "gui/widget_manager.h"
#include "media/resource_manager.h"
#include "media/settings.h"
#include "media/sound_manager.h"
#include "media/sound_sample.h"
#include "media/xml_attribute.h"

namespace {

// What the start of the loading screen sets up, also when its window is missing.
void PrepareServices() {
  if (g_resourceManager) g_resourceManager->LoadFonts();
  if (g_soundManager) {
    g_soundManager->ApplyVolumesFromSettings();
    g_soundManager->SetMusic(1, 1500);
  }
}

}  // namespace

CLoadingScreenWidget::CLoadingScreenWidget() {
  id = 100;
  layer = 1000;
  w = CSettings::kLogicalWidth;
  h = CSettings::kLogicalHeight;
  x2 = w;
  y2 = h;
}

CLoadingScreenWidget::~CLoadingScreenWidget() = default;

bool CLoadingScreenWidget::Init() {
  PrepareServices();
  progress_ = 0;
  clickDelay_ = 0;
  done_ = false;

  set_ = std::make_unique<CPicturesSet>(nullptr, 0);
  set_->Load(kPicturesFile);
  // The bar starts with zero width, so it is empty while the set fades in; Update widens it to
  // progress_.
  set_->SetSubRect(kElementBar, 0, 0, 0, 1);
  set_->FadeIn(-1);

  doc_ = std::make_unique<TiXmlDocument>();
  current_ = nullptr;
  total_ = 1;
  loaded_ = 0;
  // The entries are siblings at the top level of the file, so the walk starts at the document's
  // first element. "total" may stand anywhere among them; without it the total stays 1, and a
  // first entry of weight 1 already fills the bar.
  if (CResourceManager::LoadXml(kListFile, doc_.get())) {
    current_ = doc_->FirstChildElement();
    if (const TiXmlElement* t = doc_->FirstChildElement("total")) total_ = IntAttribute(*t, "val", 1);
  }
  return true;
}

// Nothing is reported back: Update adds the element's weight whether or not the tag is known or
// the load worked, so a bad entry cannot hold up the bar.
void CLoadingScreenWidget::LoadEntry(const TiXmlElement& e) {
  const char* tag = e.Value();
  auto attr = [&](const char* name) { return e.Attribute(name); };
  if (!tag || !g_resourceManager) return;
  if (!std::strcmp(tag, "texpack")) {
    if (const char* f = attr("subdef")) g_resourceManager->LoadTexPack(f);
  } else if (!std::strcmp(tag, "texture")) {
    if (const char* f = attr("file")) g_resourceManager->GetTexture(f, false);
  } else if (!std::strcmp(tag, "scn")) {
    if (const char* f = attr("file")) g_resourceManager->GetScene(f);
  } else if (!std::strcmp(tag, "bpsparam")) {
    if (const char* f = attr("file")) g_resourceManager->GetBeamParticleInfo(f);
  } else if (!std::strcmp(tag, "cpsparam")) {
    if (const char* f = attr("file")) g_resourceManager->GetParticleInfo(f);
  } else if (!std::strcmp(tag, "psparam")) {
    if (const char* f = attr("file")) g_resourceManager->GetParticleDescription(f);
  } else if (!std::strcmp(tag, "bytes")) {
    if (const char* f = attr("file")) g_resourceManager->GetFileData(f, false);
  } else if (!std::strcmp(tag, "sound")) {
    if (const char* f = attr("file"); f && g_soundManager) g_soundManager->GetSample(f);
  }
  // fonts (loaded at Init), city and anything else load nothing.
}

void CLoadingScreenWidget::Update(float dt, bool) {
  if (!done_) {
    // The end is noticed one frame after the last entry, whose own frame leaves current_ null. A
    // missing or empty list therefore finishes on the first update.
    if (!current_) {
      progress_ = 1;
      Finish();
      clickDelay_ = 0;
    } else {
      const TiXmlElement& e = *current_;
      if (std::strcmp(e.Value(), "total") != 0) {
        LoadEntry(e);
        loaded_ += IntAttribute(e, "val", 1);
        // With a total of 40 and 10 loaded the bar stands at 0.25. Weights that add up to more
        // than the total stop at 1, and a total of 0 counts as full instead of dividing by zero.
        progress_ = total_ != 0 ? std::clamp(double(loaded_) / double(total_), 0.0, 1.0) : 1.0;
      }
      current_ = e.NextSiblingElement();
      // An empty list never comes through here; OnCommand switches the state off in that case.
      if (!current_ && g_qor) g_qor->System_SetStateBool(QOR_RUNINACTIVE, false);
    }
    if (set_) set_->SetSubRect(kElementBar, 0, progress_, 0, 1);
    return;
  }
  if (clickDelay_ > 0) {
    clickDelay_ -= dt;
    if (clickDelay_ <= 0) {
      clickDelay_ = 0;
      if (window) window->SendCommand(100, 1);
    }
  }
}

void CLoadingScreenWidget::OnLButtonDown(double, double) {
  // Clicks during loading do nothing, and a further click within the delay starts it again from
  // 0.1.
  if (done_) clickDelay_ = 0.1;
}

void CLoadingScreenWidget::Finish() {
  done_ = true;
  if (g_soundManager) g_soundManager->ApplyVolumesFromSettings();
  if (!set_) return;
  set_->FadeOutElement(kElementBack, 0.5);
  set_->FadeOutElement(kElementBar, 0.5);
  set_->SetFlash(kElementPrompt, 1.0, 0, 1);
}

bool CLoadingGUI::Start() {
  busy = true;
  if (g_soundManager) clickSample = g_soundManager->GetSample("mouse_click.ogg");
  if (g_qor) g_qor->System_SetStateBool(QOR_RUNINACTIVE, true);
  if (!g_widgetManager || !g_widgetManager->OpenMainWindow(kWindowFile, this) ||
      !g_widgetManager->MainWindow()) {
    // Without its window nothing could end the screen: skip it, keeping what the game needs.
    PrepareServices();
    if (g_qor) g_qor->System_SetStateBool(QOR_RUNINACTIVE, false);
    busy = false;
    return false;
  }
  auto widget = std::make_unique<CLoadingScreenWidget>();
  if (widget->Init()) g_widgetManager->MainWindow()->AddWidget(std::move(widget));
  g_widgetManager->HoldTransition();
  return true;
}

void CLoadingGUI::OnCommand(int, int widgetId, int param, CWidgetWnd*) {
  if (widgetId != 100 || param != 1) return;
  if (g_qor) g_qor->System_SetStateBool(QOR_RUNINACTIVE, false);
  busy = false;
  PlaySample(clickSample, 0, -1);
}
