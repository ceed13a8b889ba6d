/*
 * Turns the layout XML into one slot per level and holds the rules that tie card values to text,
 * picture names and each other. Loading runs from LoadSolitaireLayouts through
 * ReadSolitaireLayouts and ReadCard to ParseCardValue. Both public readers reset the slots before
 * filling them, so results from an earlier read never mix in. Nothing is kept between calls.
 */
#include "minigames/solitaire/solitaire_cards.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "media/resource_manager.h"

namespace {

// A letter's position is its suit number, so reordering the letters would change what parsed
// values mean.
constexpr char kSuitLetters[] = "CDHS";
constexpr const char* kRankTexts[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};

int IntAttr(const TiXmlElement& el, const char* name, int fallback) {
  int v = fallback;
  return el.QueryIntAttribute(name, &v) == TIXML_SUCCESS ? v : fallback;
}

// Places far off the screen are kept within reach, so that the centring's sums cannot overflow.
constexpr int kFarthest = 100000;
int Place(const TiXmlElement& el, const char* name) { return std::clamp(IntAttr(el, name, 0), -kFarthest, kFarthest); }

SolitaireCard ReadCard(const TiXmlElement& el) {
  SolitaireCard c;
  c.num = IntAttr(el, "num", 0);
  c.x = Place(el, "x");
  c.y = Place(el, "y");
  c.hidden = IntAttr(el, "hidden", 0);
  c.angle = IntAttr(el, "angle", 0);
  c.coin = IntAttr(el, "coin", 0);
  c.finish = IntAttr(el, "finish", 0);
  if (const char* val = el.Attribute("val")) {
    // A valid text has at most three characters, so the cut cannot turn an overlong text into a
    // valid one.
    c.valueText = std::string(val).substr(0, kValueTextChars);
    c.hasValue = ParseCardValue(c.valueText, &c.value);
  }
  for (const TiXmlElement* b = el.FirstChildElement("blocked_with"); b; b = b->NextSiblingElement("blocked_with"))
    c.blockedWith.push_back(IntAttr(*b, "num", 0));
  return c;
}

}  // namespace

std::string CardPictureName(CardValue v) {
  if (v.rank == kJokerRank) return "graph\\Cards\\card_JOKER.png";
  const char suit[2] = {static_cast<char>(kSuitLetters[v.suit & 3] - 'A' + 'a'), 0};
  return std::string("graph\\Cards\\card_") + suit + "_" + kRankTexts[v.rank % kCardRanks] + ".png";
}

// The open card's joker is tested first, so a joker fits on a joker but on no other card. King
// (11) on ace (12) passes as one apart; ace and 2 (0) need the explicit pair.
bool CardFits(int a, int b) {
  if (b == kJokerRank) return true;
  if (a == kJokerRank) return false;
  return std::abs(a - b) == 1 || (a == 0 && b == kAceRank) || (a == kAceRank && b == 0);
}

bool ParseCardValue(const std::string& text, CardValue* out) {
  if (text.size() < 2) return false;
  const char* s = std::strchr(kSuitLetters, text[0]);
  // strchr also finds the terminating zero, so a text starting with a zero character needs the
  // second test.
  if (!s || !*s) return false;
  const std::string rank = text.substr(1);
  int r = -1;
  if (rank == "A") r = kAceRank;
  else if (rank == "J") r = 9;
  else if (rank == "Q") r = 10;
  else if (rank == "K") r = 11;
  else if (rank.size() <= 2 && rank.find_first_not_of("0123456789") == std::string::npos)
    r = std::atoi(rank.c_str()) - 2;
  // "10" gives 8, while "1" gives -1 and is refused. No text can yield the joker's rank 13, and on
  // refusal *out stays untouched.
  if (r < 0 || r > kAceRank) return false;
  out->suit = static_cast<int>(s - kSuitLetters);
  out->rank = r;
  return true;
}

void ReadSolitaireLayouts(const TiXmlDocument& doc, SolitaireSlots* slots) {
  slots->assign(kSolitaireSlots, SolitaireLayoutSlot{});
  for (const TiXmlElement* el = doc.FirstChildElement("layout"); el; el = el->NextSiblingElement("layout")) {
    const int level = IntAttr(*el, "level", 0);
    if (level < 1 || level > kSolitaireSlots) continue;
    SolitaireLayoutSlot slot;
    slot.seed = IntAttr(*el, "seed", 0);
    for (const TiXmlElement* c = el->FirstChildElement("card"); c; c = c->NextSiblingElement("card"))
      slot.cards.push_back(ReadCard(*c));
    for (const TiXmlElement* d = el->FirstChildElement("deck"); d; d = d->NextSiblingElement("deck"))
      for (const TiXmlElement* c = d->FirstChildElement("card"); c; c = c->NextSiblingElement("card")) {
        SolitaireCard card = ReadCard(*c);
        if (card.hasValue) slot.deck.push_back(std::move(card));
      }
    // A layout with too many cards still replaces an earlier one of its level, keeping its seed
    // and deck but no cards.
    slot.loaded = slot.cards.size() <= static_cast<size_t>(kMaxTableauCards);
    if (!slot.loaded) slot.cards.clear();
    (*slots)[static_cast<size_t>(level - 1)] = std::move(slot);
  }
}

bool LoadSolitaireLayouts(SolitaireSlots* slots) {
  // Sized before loading, so indexing by level - 1 stays in range even after a failure.
  slots->assign(kSolitaireSlots, SolitaireLayoutSlot{});
  TiXmlDocument doc;
  if (!CResourceManager::LoadXml(kSolitaireLayoutFile, &doc)) return false;
  ReadSolitaireLayouts(doc, slots);
  return true;
}
