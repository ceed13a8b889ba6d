// The story-teller: reading a story's pages, turning them, and the end of the story.
#include "town/personage.h"

#include <tinyxml.h>

#include "engine/logical_screen.h"
#include "engine/qor.h"
#include "gui/pictures_set.h"
#include "media/resource_manager.h"
#include "media/sound_manager.h"
#include "media/string_table.h"
#include "shell/profile_manager.h"
#include "town/town_xml.h"

namespace {
constexpr int kScreenW = kLogicalScreenW, kScreenH = kLogicalScreenH;
}  // namespace

CPersonage::CPersonage() = default;

CPersonage::~CPersonage() = default;

void CPersonage::Init(CMessage* owner, const std::string& name) {
  owner_ = owner;
  page_ = pageCount_ = 0;
  pause_ = 0;
  thunderBlocks_ = false;
  thunderState_ = kThunderNone;
  thunderTimer_ = 0;
  flashed_ = false;
  ending_ = false;

  set_.reset();
  set_ = std::make_unique<CPicturesSet>(this, 0);
  set_->Load(kDialogFile);
  // Without its click the dialog could never be passed, and the controller would wait for it for ever.
  if (!set_->FindElement(kTurnPage)) set_->AddTouch(kTurnPage, 0, 0, kScreenW, kScreenH);

  // Must be set before ReadStory, which lets thunder block page turns only in stories other than
  // the closing one.
  closing_ = name == kClosingStory;
  end.closing = closing_;
  ReadStory(name);
  // A negative pause would never show the dialog.
  if (!(pause_ >= 0)) pause_ = 0;
  thunder_ = g_soundManager ? g_soundManager->GetSample(kThunderSample) : nullptr;
}

// Every Personage of this name adds its pages, in file order.
void CPersonage::ReadStory(const std::string& name) {
  TiXmlDocument doc;
  if (!CResourceManager::LoadXml(kStoriesFile, &doc)) return;  // no pages
  CFont* font = g_resourceManager ? g_resourceManager->GetFont(kFont) : nullptr;
  bool dropped = false;
  for (const TiXmlElement* story = doc.FirstChildElement("Personage"); story;
       story = story->NextSiblingElement("Personage")) {
    const char* storyName = story->Attribute("name");
    if (!storyName || name != storyName) continue;
    // The previous value is the default, so a later Personage of the same name without a pause
    // keeps the earlier one.
    pause_ = town_xml::Double(*story, "pause", pause_);
    for (const TiXmlElement* t = story->FirstChildElement("Text"); t; t = t->NextSiblingElement("Text")) {
      if (pageCount_ >= kMaxPages) {
        dropped = true;
        // Leaves only this Personage; later ones of the same name still have their pause read.
        break;
      }
      const char* txt = t->Attribute("txt");
      std::string text = txt ? txt : "";
      // The marker becomes an empty page, and OnMessage starts the thunder on reaching an empty
      // text. A missing txt gives an empty page too, but does not make thunder block clicks.
      if (text == kThunderText) {
        text.clear();
        if (!closing_) thunderBlocks_ = true;
      }
      const int id = PageId(pageCount_);
      set_->AddTextCopy(font, text.c_str(), id, kTextX1, kTextY1, kTextX2, kTextY2, 0);
      const int lineSpace = town_xml::Int(*t, "line_space", 0);
      if (lineSpace != 0) set_->SetLineSpace(id, lineSpace);
      set_->SetWrap(id, true);
      // Only the first page starts visible; OnMessage fades the others in as they are turned to.
      if (pageCount_ > 0) set_->SetAlpha(id, 0);
      set_->SetScale(id, town_xml::Double(*t, "scale", 1.0));
      // A translated page takes the translation and its layout; thunder pages stay empty.
      const char* shown = text.c_str();
      // Zero means the translation gives no value of its own, so the scale and line space set
      // above stay.
      double scale = 0;
      int space = 0;
      if (!text.empty() && g_stringTable && g_stringTable->GetTextLayout(&shown, &scale, &space)) {
        set_->SetText(id, shown);
        if (scale > 0) set_->SetScale(id, scale);
        if (space != 0) set_->SetLineSpace(id, space);
      }
      ++pageCount_;
    }
  }
  if (dropped && g_qor) g_qor->System_Log("Story %s: pages past %d dropped", name.c_str(), kMaxPages);
}

void CPersonage::OnMessage(int message, CPicturesSet* sender) {
  if (!set_) return;
  if (message == kTurnPage) {
    if (ending_) return;
    // A range test: it relies on the thunder states between these two being numbered in order.
    const bool thundering = thunderState_ >= kThunderStorm && thunderState_ <= kThunderAfterSwap;
    if (thunderBlocks_ && thundering) return;
    // With 3 pages, clicks on pages 0 and 1 turn the page and a click on page 2 ends the story.
    // With no pages the first click ends it.
    if (page_ + 1 < pageCount_) {
      set_->FadeOutElement(PageId(page_), kPageFade);
      ++page_;
      set_->FadeInElement(PageId(page_), kPageFade);
      const char* text = set_->GetText(PageId(page_));
      if (!text || !*text) {
        StartThunder();
        set_->FadeOutElement(kFrame, kPageFade);
      } else {
        // Brings the frame back after a thunder page has faded it out.
        set_->FadeInElement(kFrame, kPageFade);
      }
    } else {
      // Set before the fade so that further clicks are ignored while the set fades out. The owner
      // hears of the end only when the set reports that it has faded out.
      ending_ = true;
      set_->FadeOut(-1);
      if (closing_ && g_profileManager) g_profileManager->SetOutroShown();
    }
  } else if (message == kMsgSetFadedOut && sender == set_.get()) {
    // The owner deletes the story-teller here: nothing may follow.
    if (owner_) owner_->OnMessage(kMsgStoryEnded, nullptr);
  }
}

void CPersonage::Update(double dt) {
  if (!set_) return;
  UpdateThunder(dt);
  // A negative pause means the dialog has already been told to appear, so FadeIn runs once. With a
  // pause of 0.5 and steps of 0.2 it goes 0.3, 0.1, -0.1 and fades in on the third update.
  if (pause_ >= 0) {
    pause_ -= dt;
    if (pause_ < 0) set_->FadeIn(-1);
  }
}
