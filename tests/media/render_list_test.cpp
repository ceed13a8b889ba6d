/*
 * Drives CRenderList and CUpdatingList with small recording objects and checks who was called, in
 * which order and how often. Drawn appends to a log that several objects share, while Counter
 * keeps a count and the last time step. Both can run an action inside the callback, which is how
 * the tests add, remove or delete entries while the list is being walked.
 */
#include "media/render_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "media/updating_list.h"

namespace {

// Writes "name:layer" for every call, then runs an optional action.
struct Drawn final : CRenderable {
  Drawn(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
  void Render(unsigned layer, unsigned param) override {
    log->push_back(name + ":" + std::to_string(layer) + (param ? "/" + std::to_string(param) : ""));
    // Comes last because the action may delete this object: no member may be touched once it
    // returns.
    if (action) action();
  }
  std::string name;
  std::vector<std::string>* log;
  std::function<void()> action;
};

using Log = std::vector<std::string>;

TEST(RenderList, LayersAscendUnsignedAndEqualLayersKeepTheirOrder) {
  Log log;
  Drawn a("a", &log), b("b", &log), c("c", &log), d("d", &log), e("e", &log);
  CRenderList list;
  list.Add(&a, 5, 0);
  list.Add(&b, 3, 0);
  list.Add(&c, 5, 0);
  list.Add(&d, 1, 0);
  // As a signed number this layer would be negative and drawn first; unsigned it is 2147483648 and
  // drawn last.
  list.Add(&e, 0x80000000u, 0);
  list.RenderAll();
  EXPECT_EQ(log, (Log{"d:1", "b:3", "a:5", "c:5", "e:2147483648"}));
}

TEST(RenderList, RemoveMatchesAllThreeFieldsAndRemoveObjectEverything) {
  Log log;
  Drawn r("r", &log), other("o", &log);
  CRenderList list;
  list.Add(&r, 2, 0);
  list.Add(&r, 2, 1);
  list.Add(&r, 3, 0);
  list.Add(&r, 2, 0);  // identical entries are allowed, and removed together
  list.Add(&other, 2, 0);
  // Takes both (2, 0) entries of r and leaves (2, 1) and (3, 0), which differ in one field.
  list.Remove(&r, 2, 0);
  list.RenderAll();
  EXPECT_EQ(log, (Log{"r:2/1", "o:2", "r:3"}));
  list.RemoveObject(&r);
  list.Remove(&r, 9, 9);  // not registered: nothing happens
  log.clear();
  list.RenderAll();
  EXPECT_EQ(log, (Log{"o:2"}));
}

TEST(RenderList, EntriesRemovedDuringTheWalkAreSkippedAndAddedOnesWaitForTheNextWalk) {
  Log log;
  Drawn a("a", &log), b("b", &log), c("c", &log), late("late", &log);
  auto* selfDeleting = new Drawn("self", &log);
  CRenderList list;
  list.Add(&a, 1, 0);
  list.Add(selfDeleting, 2, 0);
  list.Add(&b, 3, 0);
  list.Add(&c, 4, 0);
  // a removes the next-but-one entry and adds one behind everything; the second entry removes and
  // deletes itself while being drawn.
  a.action = [&] {
    list.RemoveObject(&b);
    list.Add(&late, 9, 0);
    // Layer 2 sorts between the entry being drawn and those still to come, so a walk going by
    // position alone would draw it at once.
    list.Add(&late, 2, 0);
  };
  selfDeleting->action = [&, selfDeleting] {
    list.RemoveObject(selfDeleting);
    delete selfDeleting;
  };
  list.RenderAll();
  EXPECT_EQ(log, (Log{"a:1", "self:2", "c:4"}));
  EXPECT_EQ(list.Count(), 4u);  // a, late:2, c, late:9

  a.action = nullptr;
  log.clear();
  list.RenderAll();
  EXPECT_EQ(log, (Log{"a:1", "late:2", "c:4", "late:9"}));
}

TEST(RenderList, RenderAllCalledFromARenderDoesNotRecurse) {
  Log log;
  Drawn a("a", &log);
  CRenderList list;
  // The inner call has to return without drawing, or a would be drawn again without end.
  a.action = [&] { list.RenderAll(); };
  list.Add(&a, 0, 0);
  list.RenderAll();
  EXPECT_EQ(log, (Log{"a:0"}));
}

struct Counter final : CUpdatingObject {
  void Update(float dt) override {
    ++calls;
    last = dt;
    if (action) action();
  }
  int calls = 0;
  float last = 0;
  std::function<void()> action;
};

TEST(UpdatingList, AnObjectRemovingItselfIsCalledOnceAndGoneAfterThePass) {
  CUpdatingList list;
  Counter self, next;
  // Removal from inside its own Update must not make the pass skip next.
  self.action = [&] { list.Remove(&self); };
  list.Add(&self);
  list.Add(&next);
  list.UpdateAll(0.25f);
  EXPECT_EQ(self.calls, 1);
  EXPECT_EQ(next.calls, 1);
  EXPECT_EQ(next.last, 0.25f);
  EXPECT_EQ(list.Count(), 1u);
  list.UpdateAll(0.5f);
  EXPECT_EQ(self.calls, 1);
  EXPECT_EQ(next.calls, 2);
}

TEST(UpdatingList, RemovedLaterInThePassIsNotCalledAndAddedDuringItWaits) {
  CUpdatingList list;
  Counter first, second, added;
  first.action = [&] {
    list.Remove(&second);
    list.Add(&added);
  };
  list.Add(&first);
  list.Add(&second);
  list.UpdateAll(1);
  EXPECT_EQ(second.calls, 0);
  EXPECT_EQ(added.calls, 0);
  first.action = nullptr;
  list.UpdateAll(1);
  EXPECT_EQ(added.calls, 1);
}

TEST(UpdatingList, RemoveThenAddKeepsAMarkedEntryUntilTheNextPass) {
  CUpdatingList list;
  Counter o;
  list.Add(&o);
  // Remove only marks the entry, and the Add that follows does not revive it but makes a second
  // one. UpdateAll then calls the live entry and drops the marked one.
  list.Remove(&o);
  list.Add(&o);
  EXPECT_EQ(list.Count(), 2u);  // one marked, one live
  list.UpdateAll(1);
  EXPECT_EQ(o.calls, 1);
  EXPECT_EQ(list.Count(), 1u);
}

}  // namespace
