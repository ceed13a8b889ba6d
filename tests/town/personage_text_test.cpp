// A story's pages: read from every story of the name with their layout, translated through the string
// table, and long translated pages kept, wrapped and drawn whole inside the text box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "personage_fixture.h"

namespace mvtest {
namespace {

TEST_F(StoryTest, PagesComeFromEveryStoryOfTheNameWithTheirLayout) {
  Strings(R"(<String en="Welcome" tr="Welcome to the town!" scale="0.8" line_space="7"/>)"
          R"(<String en="Plain" tr="Plain words"/>)");
  Stories(R"(<Personage name="Intro" pause="0.25"><Text txt="Welcome" scale="1.5"/>)"
          R"(<Text txt="Plain" scale="1.2" line_space="3"/></Personage>)"
          R"(<Personage name="Other"><Text txt="Not ours"/></Personage>)"
          R"(<Personage name="intro"><Text txt="Not ours either"/></Personage>)"
          R"(<Personage name="Intro"><Text txt="Untranslated"/><Text/></Personage>)");
  CPersonage& s = Tell("Intro");
  ASSERT_EQ(s.pageCount(), 4);
  EXPECT_DOUBLE_EQ(s.pause(), 0.25);  // the second story of the name has none and keeps it
  struct Page {
    const char* text;
    double scale;
    int lineSpace;
  } pages[] = {{"Welcome to the town!", 0.8, 7}, {"Plain words", 1.2, 3}, {"Untranslated", 1, 0}, {"", 1, 0}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const PictureElement* e = s.set()->FindElement(CPersonage::kFirstPageId + i);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, PictureElementKind::Text);
    EXPECT_STREQ(e->Text(), pages[i].text);
    EXPECT_DOUBLE_EQ(e->scale, pages[i].scale);
    EXPECT_EQ(e->lineSpace, pages[i].lineSpace);
    EXPECT_TRUE(e->wrap);
    EXPECT_EQ(e->alpha, i == 0 ? 1 : 0);
    EXPECT_EQ(e->font, resources->GetFont(CPersonage::kFont));
    EXPECT_EQ(e->x, CPersonage::kTextX1);
    EXPECT_EQ(e->y, CPersonage::kTextY1);
    EXPECT_EQ(e->right, CPersonage::kTextX2);
    EXPECT_EQ(e->bottom, CPersonage::kTextY2);
  }
  EXPECT_EQ(s.set()->FindElement(CPersonage::kFirstPageId + 4), nullptr);
  EXPECT_FALSE(s.thunderBlocksClicks());
}

// Page ids stay below the click's id, however many pages a file gives.
TEST_F(StoryTest, PagesStopBelowTheClicksId) {
  std::string pages;
  for (int i = 0; i < CPersonage::kMaxPages + 20; ++i) pages += "<Text txt=\"P" + std::to_string(i) + "\"/>";
  Stories("<Personage name=\"Long\">" + pages + "</Personage>");
  CPersonage& s = Tell("Long");
  EXPECT_EQ(s.pageCount(), CPersonage::kMaxPages);
  const PictureElement* click = s.set()->FindElement(CPersonage::kTurnPage);
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->kind, PictureElementKind::Touch);
  int withClickId = 0;
  for (const PictureElement& e : s.set()->Elements()) withClickId += e.id == CPersonage::kTurnPage;
  EXPECT_EQ(withClickId, 1);
}

// Words of one to nine letters, `n` characters in all, without a blank at either end.
std::string Words(size_t n) {
  std::string s;
  for (size_t w = 0; s.size() < n; ++w) {
    if (!s.empty()) s += ' ';
    s.append(1 + w % 9, static_cast<char>('a' + w % 26));
  }
  s.resize(n);
  if (s.back() == ' ') s.back() = 'z';
  return s;
}

TEST_F(StoryTest, ALongTranslatedPageIsWrappedAndDrawnWhole) {
  for (size_t n : {size_t{3000}, size_t{4999}}) {
    SCOPED_TRACE(n);
    const std::string text = Words(n);
    Strings("<String en=\"Long\" tr=\"" + text + "\"/>");
    Stories(Story("Intro", "0", {"Long"}));
    CPersonage& s = Tell("Intro");
    ASSERT_TRUE(RunUntilShown());
    ASSERT_EQ(std::string(s.set()->GetText(CPersonage::kFirstPageId)), text);

    qor.quads.clear();
    s.set()->Render();
    const CFont* font = resources->GetFont(CPersonage::kFont);
    size_t glyphs = 0;
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const QorQuad& q : qor.quads) {
      if (q.tex != font->texture) continue;
      ++glyphs;
      left = std::min(left, q.v[0].x);
      right = std::max(right, q.v[1].x);
      top = std::min(top, q.v[0].y);
      bottom = std::max(bottom, q.v[2].y);
    }
    EXPECT_EQ(glyphs, n - static_cast<size_t>(std::count(text.begin(), text.end(), ' ')));
    // Wrapped into the box's width, centred on it; a page this long runs past its height.
    EXPECT_GE(left, CPersonage::kTextX1);
    EXPECT_LE(right, CPersonage::kTextX2);
    EXPECT_GT(bottom - top, 20.0f * static_cast<float>(n) / 60);
  }
}

}  // namespace
}  // namespace mvtest
