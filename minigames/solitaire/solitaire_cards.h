#pragma once
// Card solitaire's values and layouts: a card value is a suit 0..3 (clubs, diamonds, hearts, spades)
// and a rank 0..12 for 2, 3, ..., 10, J, Q, K, A, or the joker (rank 13). The layout file
// "graph\Cards\Layout.xml" holds up to 50 hand-made tableaux, one per level.
#include <string>
#include <vector>

class TiXmlDocument;

struct CardValue {
  int suit = 0, rank = 0;
  bool operator==(const CardValue&) const = default;
};

constexpr int kCardSuits = 4, kCardRanks = 13, kJokerRank = 13, kAceRank = 12;
constexpr int kCardW = 100, kCardH = 150;

// "graph\Cards\card_<suit letter>_<rank text>.png", or the joker's picture.
std::string CardPictureName(CardValue v);
// Whether a card of rank a may go onto an open card of rank b: one apart, 2 and A wrap round, and
// anything goes onto the joker.
bool CardFits(int a, int b);

// "C2" .. "SA": suit letter C, D, H or S, then A, J, Q, K or the number 2..10. False for anything else
// (another letter, a rank outside 2..A, trailing text): such a value counts as none.
bool ParseCardValue(const std::string& text, CardValue* out);

// One card of a layout as the file gives it.
struct SolitaireCard {
  int x = 0, y = 0;  // top-left corner before centring
  int num = 0;       // names the card in blocked_with lists
  int angle = 0;     // degrees
  int coin = 0;      // kept; a dealt card carries no coin
  int finish = 0;    // deck cards: the card the stock ends with
  int hidden = 0;    // non-zero: dealt face down
  bool hasValue = false;
  std::vector<int> blockedWith;  // numbers of the cards lying on this one
  CardValue value;
  std::string valueText;  // the file's text, cut to 11 characters
};

struct SolitaireLayoutSlot {
  std::vector<SolitaireCard> cards;  // the tableau
  std::vector<SolitaireCard> deck;   // the stock in file order, when the layout fixes it
  bool loaded = false;
  int seed = 0;
};

constexpr int kSolitaireSlots = 50;
// The tableau takes one value per card from the 52 and the open card one more.
constexpr int kMaxTableauCards = 51;
constexpr size_t kValueTextChars = 11;
constexpr const char* kSolitaireLayoutFile = "graph\\Cards\\Layout.xml";

using SolitaireSlots = std::vector<SolitaireLayoutSlot>;  // kSolitaireSlots of them

// Fills slot level - 1 from every top-level `layout` with a level 1..50 (a later one of the same level
// replaces it); other levels are ignored. A layout with more than 51 tableau cards cannot be dealt and
// stays unloaded. A deck card without a valid value is skipped.
void ReadSolitaireLayouts(const TiXmlDocument& doc, SolitaireSlots* slots);
// The same from the layout file; false when it is missing or does not parse (all slots empty).
bool LoadSolitaireLayouts(SolitaireSlots* slots);
