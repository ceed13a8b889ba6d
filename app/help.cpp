#include "app/help.h"

#include <algorithm>

#include "app/help_links.h"
#include "engine/qor.h"
#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "media/texture_info.h"

namespace {
constexpr double kButtonFade = 0.2;
constexpr double kHighlightFade = 0.2;
constexpr double kCloseInterfaceFade = 0.4, kClosePageFade = 0.2, kCloseBackFade = 0.5;

// The link of a row, or null for a row without one ("NULL", missing, or not a web address).
const std::string* LinkRow(int row) {
  if (row < 0 || row >= CHelp::kLinkRows) return nullptr;
  const std::string& link = GetHelpLinks().rows[static_cast<size_t>(row)];
  return IsWebLink(link) ? &link : nullptr;
}

// An end button of the interface: invisible, and it takes no press either.
void HideButton(CPicturesSet* set, int id) {
  set->SetAlpha(id, 0);
  set->SetVisible(id, false);
}
}  // namespace

CHelp::CHelp() = default;

CHelp::~CHelp() {
  background_.reset();
  pageSet_.reset();
  interface_.reset();
}

std::string CHelp::PageFile(int page) { return "helps\\" + std::to_string(page) + ".xml"; }

CHelp::SetPtr CHelp::MakeSet(const std::string& file, int highLayer) {
  auto set = std::make_unique<CPicturesSet>(this, highLayers_ ? highLayer : 0);
  set->Load(file.c_str());  // a missing file leaves the set empty: an empty page, still working
  set->SetOffset(kOffsetX, kOffsetY);
  return set;
}

void CHelp::ShowPage(CMessage* owner, int page, bool highLayers) {
  highLayers_ = highLayers;
  closing_ = false;
  if (background_) DeleteLater(std::move(background_));
  background_ = MakeSet(kBackFile, kBackLayer);
  background_->FadeIn(-1);
  owner_ = owner;
  page_ = std::clamp(page, kFirstPage, kLinksPage);
  BuildPage(-1);
}

void CHelp::BuildPage(double interfaceFade) {
  // The set made last is the one that takes the mouse: the interface on the ordinary pages, the page
  // itself on the links page.
  if (pageSet_) DeleteLater(std::move(pageSet_));
  if (interface_) DeleteLater(std::move(interface_));
  if (page_ >= kLinksPage) {
    interface_ = MakeSet(kInterfaceFile, kInterfaceLayer);
    interface_->FadeIn(interfaceFade);
    pageSet_ = MakeSet(PageFile(page_), kPageLayer);
    pageSet_->FadeIn(-1);
    // The interface lies under the page in the input stack here, so the page takes the presses meant
    // for previous and close, over the same places.
    for (int id : {kPrevious, kClose}) {
      const PictureElement* button = interface_->FindElement(id);
      if (button && button->visible && !pageSet_->FindElement(id))
        pageSet_->AddTouch(id, button->tx1, button->ty1, button->tx2, button->ty2);
    }
  } else {
    pageSet_ = MakeSet(PageFile(page_), kPageLayer);
    pageSet_->FadeIn(-1);
    interface_ = MakeSet(kInterfaceFile, kInterfaceLayer);
    interface_->FadeIn(interfaceFade);
  }
  if (page_ == kFirstPage) HideButton(interface_.get(), kPrevious);
  if (page_ == kLinksPage) HideButton(interface_.get(), kNext);
}

void CHelp::TurnPage(int step) {
  const int next = page_ + step;
  if (next < kFirstPage || next > kLinksPage) return;
  page_ = next;
  // The new page is built once the old one has faded out.
  pageSet_->FadeOut(-1);
  if (page_ == kFirstPage) interface_->FadeOutElement(kPrevious, kButtonFade);
  if (page_ == kLinksPage) interface_->FadeOutElement(kNext, kButtonFade);
}

void CHelp::Close() {
  closing_ = true;
  interface_->FadeOut(kCloseInterfaceFade);
  pageSet_->FadeOut(kClosePageFade);
  if (background_) background_->FadeOut(kCloseBackFade);
}

void CHelp::OpenLink(int row) {
  const std::string* link = LinkRow(row);
  // The shell opens web addresses only; whether the browser came up is not the help's concern.
  if (link && g_qor) g_qor->System_Launch(link->c_str());
}

void CHelp::OnMessage(int message, CPicturesSet* sender) {
  const bool fromPage = sender && sender == pageSet_.get();
  const bool fromInterface = sender && sender == interface_.get();
  if (!fromPage && !fromInterface) return;
  // Page buttons count only while the page stands: not while it turns, fades in or closes.
  const bool settled = !closing_ && pageSet_->FadeValue() == 1;
  switch (message) {
    case kPrevious:
      if (settled) TurnPage(-1);
      break;
    case kNext:
      if (settled) TurnPage(+1);
      break;
    case kClose:
      if (settled) Close();
      break;
    case kMsgSetFadedOut:
      if (fromInterface && closing_) {
        // The owner deletes this screen on the message: nothing of it may run after this.
        if (owner_) owner_->OnMessage(kMsgHelpClosed, nullptr);
        return;
      }
      if (fromPage && !closing_) BuildPage(0);
      break;
    default:
      if (message >= kFirstLink && message < kFirstLink + kLinkRows) OpenLink(message - kFirstLink);
      break;
  }
}

void CHelp::OnMouseMove(double x, double y) {
  if (page_ < kLinksPage || !pageSet_) return;
  const double px = x - pageSet_->OffsetX(), py = y - pageSet_->OffsetY();
  // The interface does not take moves under the page: its buttons glow from here instead.
  if (interface_ && pageSet_->FadeValue() == 1) {
    for (int id : {kPrevious, kClose}) {
      if (PictureElement* b = interface_->FindElement(id))
        b->hover = b->visible && b->tx1 <= px && px <= b->tx2 && b->ty1 <= py && py <= b->ty2;
    }
  }
  for (int row = 0; row < kLinkRows; ++row) {
    if (!LinkRow(row)) continue;  // rows without a link keep their highlight as it is
    const int id = kFirstGlow + row;
    const PictureElement* glow = pageSet_->FindElement(id);
    double ex = 0, ey = 0, w = 0, h = 0;
    if (!glow || !pageSet_->GetPosition(id, &ex, &ey)) continue;
    if (const CTextureInfo* picture = glow->Picture()) picture->GetSize(&w, &h);
    if (ex < px && px < ex + w && ey < py && py < ey + h)
      pageSet_->FadeInElement(id, kHighlightFade);
    else
      pageSet_->FadeOutElement(id, kHighlightFade);
  }
}
