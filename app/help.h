#pragma once
// The paged help screen: pages 1 to 10 over a common background, with an interface of previous, next
// and close buttons. The last page carries the link buttons whose targets are the rows of "links.txt";
// each link has a highlight that lights while the pointer is over it. The screen tells its owner
// kMsgHelpClosed once it has faded out after a close; the owner deletes it (later, not inside the call).
#include <memory>
#include <string>

#include "shell/game_screen.h"

class CPicturesSet;

class CHelp : public CGameScreen {
 public:
  static constexpr int kFirstPage = 1;
  static constexpr int kLinksPage = 10;  // also the last page
  static constexpr int kPrevious = 1, kNext = 2, kClose = 3;  // interface elements
  static constexpr int kFirstLink = 101;                      // link buttons 101 + row
  static constexpr int kFirstGlow = 201;                      // their highlights 201 + row
  static constexpr int kLinkRows = 20;
  static constexpr double kOffsetX = 171, kOffsetY = 0;  // pages are authored 1024 wide
  static constexpr int kBackLayer = 130, kPageLayer = 131, kInterfaceLayer = 132;
  static constexpr const char* kBackFile = "helps\\help_back.xml";
  static constexpr const char* kInterfaceFile = "helps\\help_iface.xml";

  CHelp();
  ~CHelp() override;

  // Shows the page (kept within 1..10) with the background and the interface fading in. With high
  // layers the sets are drawn above the match-3 board; otherwise on the default layer.
  void ShowPage(CMessage* owner, int page, bool highLayers);
  void OnMessage(int message, CPicturesSet* sender) override;
  // Lights the highlight of the link under the pointer on the links page and dims the others.
  void OnMouseMove(double x, double y) override;

  // The page file: "helps\N.xml".
  static std::string PageFile(int page);

  // State, for owners and tests.
  int page() const { return page_; }
  bool closing() const { return closing_; }
  bool highLayers() const { return highLayers_; }
  CPicturesSet* background() const { return background_.get(); }
  CPicturesSet* interfaceSet() const { return interface_.get(); }
  CPicturesSet* pageSet() const { return pageSet_.get(); }

 private:
  using SetPtr = std::unique_ptr<CPicturesSet>;
  SetPtr MakeSet(const std::string& file, int highLayer);
  // Makes the page set and the interface set for the current page, in the order that puts the set
  // with the page's buttons on top of the input stack; the interface fades in over interfaceFade.
  void BuildPage(double interfaceFade);
  void TurnPage(int step);
  void Close();
  void OpenLink(int row);

  SetPtr background_;
  SetPtr interface_;
  SetPtr pageSet_;
  bool highLayers_ = false;
  int page_ = kFirstPage;
  bool closing_ = false;
  CMessage* owner_ = nullptr;
};

// Registers the makers of the help screen and the hint pop-up with the screen factory.
void RegisterHelpScreens();
