// The screen's frame and drawing, the dying list, and its place in the controller's factory.
#include "board_fixture.h"
#include "match3/m3_screen_maker.h"
#include "shell/screen_factory.h"

namespace mvtest {
namespace {

using BoardScreenTest = BoardTest;

// A piece that counts its deletions and dies when told.
class ProbePiece final : public CM3Item {
 public:
  // The counter belongs to the test and must outlive the piece, because the destructor writes to
  // it. The kind is an ordinary box, so the board handles the probe like any other piece.
  explicit ProbePiece(int* deleted) : deleted_(deleted) { kind = kM3ItemBox; }
  ~ProbePiece() override { ++*deleted_; }
  void Update(double dt) override {
    ++updates;
    CM3Item::Update(dt);
  }
  // Recording the layer instead of drawing shows which layers the board asks for and in what
  // order.
  void Render(int layer) override { layers.push_back(layer); }
  void Destroy() override { CM3Item::Destroy(); }
  int updates = 0;
  std::vector<int> layers;

 private:
  int* deleted_;
};

TEST_F(BoardScreenTest, DestroyedPiecesLiveInTheDyingListUntilDead) {
  CM3& b = StartLevel(LevelXml(Items(4), Rect(0, 0, 3, 1, "")));
  int deleted = 0;
  auto owned = std::make_unique<ProbePiece>(&deleted);
  // Ownership moves into the cell and then into the dying list. The raw pointer stays valid
  // through both moves, until the board deletes the piece.
  ProbePiece* piece = owned.get();
  b.Cell(1, 0)->item = std::move(owned);
  b.Cell(1, 0)->DestroyItem();
  EXPECT_EQ(b.Cell(1, 0)->item, nullptr);
  ASSERT_EQ(b.dying.size(), 1u);
  EXPECT_TRUE(piece->dying);
  b.Update(0.02);
  b.Render();
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(piece->updates, 1);
  EXPECT_EQ(piece->layers, (std::vector<int>{kM3LayerDying, 32}));  // the dying list draws in both layers
  // Nothing else in this test marks the probe dead, so its end is set by hand. The next Update
  // must then delete it and take it off the list.
  piece->dead = true;
  b.Update(0.02);
  EXPECT_EQ(deleted, 1);
  EXPECT_TRUE(b.dying.empty());

  // Whatever is left goes with the board.
  auto second = std::make_unique<ProbePiece>(&deleted);
  // One piece stays in its cell and another waits in the dying list when the board goes. With the
  // first deletion that makes 3, so neither owner leaks or deletes twice.
  b.Cell(0, 0)->item = std::move(second);
  b.Cell(2, 0)->item = std::make_unique<ProbePiece>(&deleted);
  b.Cell(2, 0)->DestroyItem();
  board.reset();
  EXPECT_EQ(deleted, 3);
}

TEST_F(BoardScreenTest, APieceThatDestroyFindsNoListForIsDeletedByItsCell) {
  int deleted = 0;
  CM3Cell cell;  // no board is current
  cell.item = std::make_unique<ProbePiece>(&deleted);
  // The dying list belongs to the current board. With none, nobody could take the piece over, so
  // the cell has to delete it at once.
  cell.DestroyItem();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(cell.item, nullptr);
}

TEST_F(BoardScreenTest, TheFrameMovesPiecesAndTheFlyInEndsInTheCell) {
  CM3& b = StartLevel(LevelXml(Items(4), Rect(0, 0, 4, 4, "AnyItem=\"1\"")));
  b.Update(0.01);
  EXPECT_TRUE(b.piecesFlying);
  EXPECT_FALSE(b.levelStart.inputHeld);
  // The limit of 600 steps, 6 seconds of game time, turns a flight that never lands into a failed
  // check instead of an endless loop.
  for (int i = 0; i < 600 && b.piecesFlying; ++i) b.Update(0.01);
  EXPECT_FALSE(b.piecesFlying);
  const CM3Cell* cell = b.Cell(3, 2);
  const CM3StandartItem* p = Standard(cell);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->flight1.active);
  for (int i = 0; i < 60; ++i) b.Update(0.01);  // the landing bounce settles
  EXPECT_DOUBLE_EQ(p->x, cell->screenX);
  EXPECT_DOUBLE_EQ(p->y, cell->screenY);
}

TEST_F(BoardScreenTest, TheControllerMakesAStartedBoardForTheLevelOrdinal) {
  // The Ftd entry is not counted, so ordinal 2 means the second Level, file 9. Using
  // args.fileNumber instead would ask for file 4, which is not written here.
  engine.files["level\\levels.xml"] = "<Levels><Level number=\"4\"/><Ftd number=\"1\"/><Level number=\"9\"/></Levels>";
  WriteLevel(9, LevelXml(Items(4), Rect(0, 0, 5, 5, "AnyItem=\"1\""), "TimeLimit=\"31\" MovesLimit=\"3\""));
  RegisterMatch3Screen();
  ASSERT_TRUE(HasScreenMaker(ScreenKind::Match3));
  // The owner is declared before the screen, so it is destroyed after it and the screen's pointer
  // to it stays valid.
  struct Owner : CMessage {
    void OnMessage(int, CPicturesSet*) override {}
  } owner;
  ScreenArgs args;
  args.number = 2;
  args.fileNumber = 4;  // the board finds its file through the sequence itself
  std::unique_ptr<CGameScreen> screen = MakeScreen(ScreenKind::Match3, &owner, args);
  // The factory table outlives the test, so the maker is taken out again. This comes before the
  // checks, so a failed ASSERT cannot skip it.
  RegisterScreenMaker(ScreenKind::Match3, nullptr);
  ASSERT_NE(screen, nullptr);
  auto* m3 = dynamic_cast<CM3*>(screen.get());
  ASSERT_NE(m3, nullptr);
  EXPECT_EQ(CM3::Current(), m3);
  EXPECT_EQ(m3->owner, &owner);
  EXPECT_TRUE(m3->levelLoaded);
  EXPECT_EQ(m3->levelFileNumber, 9);
  EXPECT_EQ(m3->TimeLimit, 31);
  screen->Update(0.01);
  screen->Render();
  screen->OnMouseMove(700, 300);
  EXPECT_EQ(m3->mouseX, 700);
  // The board is deleted through its base class pointer, and this too must clear the current
  // board.
  screen.reset();
  EXPECT_EQ(CM3::Current(), nullptr);
}

}  // namespace
}  // namespace mvtest
