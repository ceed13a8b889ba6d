// The lightning bolt: reading its description, building, animating and drawing its branches.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "effects/lightning.h"
#include "particle_fixture.h"

namespace mvtest {
namespace {

// Named by the default description and registered as a picture by the fixture; without both,
// loading would fail.
const char* kBrush = "particles\\lightning_brush.png";

// Every attribute of a description with quiet values: one root branch, no children, no harmonics.
Attributes LightningAttributes() {
  Attributes a;
  for (const char* n :
       {"brushPointStep", "childFilterMinLengthChildParentRatio", "childFilterMinLengthChildRootRatio",
        "childFilterMinLengthAbsoluteValue", "childFilterMinTipFadeAlpha", "childFilterMinTipFadeThickness",
        "detachedChildFilterMinLengthChildRootRatio", "detachedChildFilterMinLengthAbsoluteValue",
        "detachedChildFilterMinTipFadeAlpha", "detachedChildFilterMinTipFadeThickness", "childrenMaxGenerations",
        "childrenMaxDetachedGenerations", "childrenProbability", "childrenProbabilityDecay",
        "childrenDetachedProbability", "childrenDetachedProbabilityDecay", "childrenMaxCount",
        "childrenMaxCountDecay", "childrenMaxDetachedCount", "childrenMaxDetachedCountDecay",
        "detachedChildrenLengthDecay", "detachedChildrenAngleVariation", "childrenLifeSpanMin",
        "childrenLifeSpanMax", "detachedChildrenLifeSpanMin", "detachedChildrenLifeSpanMax",
        "smallHarmonicAmplitudeMultiplier", "bigHarmonicAmplitudeMultiplier", "bigHarmonicWavelengthMultiplier",
        "bigHarmonicSpeedMultiplier", "smallHarmonicSpeedMultiplier", "baseAlpha", "baseAlphaDecay", "thickness",
        "thicknessDecay", "stepPerLength", "smoothPoint1", "smoothPoint2", "smoothMaxSmoothing1",
        "smoothMaxSmoothing2", "childSmoothPoint1", "childSmoothPoint2", "childSmoothMaxSmoothing1",
        "childSmoothMaxSmoothing2", "branchAppearTime", "branchDisappearTime", "thicknessFadePoint1",
        "thicknessFadeMax", "alphaFadePoint1", "alphaFadeMax"})
    a[n] = "0";
  // A negative per-generation value means that the generation keeps what the decays give it, so -1
  // switches these overrides off. Zero would count as a real value.
  for (const char* stem : {"childGenThickness", "childGenBaseAlpha", "childGenProbability",
                           "childGenDetachedProbability", "detachedChildGenThickness", "detachedChildGenBaseAlpha",
                           "detachedChildGenProbability", "detachedChildGenDetachedProbability"})
    for (int g = 1; g <= 4; ++g) a[stem + std::to_string(g)] = "-1";
  // These overwrite the zeros set above. The two steps must be above zero or the description is
  // refused; fade points and maxima of 1 leave the whole branch unfaded.
  a["brushPointStep"] = "2";
  a["stepPerLength"] = "10";
  a["thickness"] = "6";
  a["baseAlpha"] = "1";
  a["bigHarmonicWavelengthMultiplier"] = "1";
  a["thicknessFadePoint1"] = a["alphaFadePoint1"] = "1";
  a["thicknessFadeMax"] = a["alphaFadeMax"] = "1";
  a["branchAppearTime"] = "0.05";
  a["colorR"] = "255";
  a["colorG"] = "80";
  a["colorB"] = "60";
  a["initialBranchCount"] = "1";
  a["Tex"] = kBrush;
  return a;
}

// Values go into the element as they are, without escaping, so they must not contain quotes,
// ampersands or angle brackets.
std::string LfxXml(const Attributes& attributes) {
  std::string s = "<lightningFX";
  for (const auto& [k, v] : attributes) s += " " + k + "=\"" + v + "\"";
  return s + "/>\n";
}

class LightningTest : public ParticleTest {
 protected:
  // The base set-up comes first because the next line uses qor.
  void SetUp() override {
    ParticleTest::SetUp();
    qor->pictures.insert(kBrush);
  }
  // The same file name is rewritten for each call, so LoadParams has to read the file afresh.
  // After a failure, out keeps whatever was read up to that point.
  bool Load(const Attributes& a, LightningParams* out) {
    qor->files["bolt.lfx"] = LfxXml(a);
    return CLightning::LoadParams(*out, "bolt.lfx");
  }
  // A bolt with the description's params, started from (x1, y1) to (x2, y2).
  std::unique_ptr<CLightning> Bolt(const Attributes& a, double x1, double y1, double x2, double y2) {
    // The params must be in place before Start, which builds the root branch from them.
    auto bolt = std::make_unique<CLightning>();
    EXPECT_TRUE(Load(a, &bolt->params));
    bolt->Start(x1, y1, x2, y2, 0);
    return bolt;
  }
};

TEST_F(LightningTest, DescriptionsReadAllOrFail) {
  LightningParams p;
  Attributes a = LightningAttributes();
  // 300 is held at 255, and -1 also ends up as 255 and not as 0, which gives FF, 10, FF.
  a["colorR"] = "300";
  a["colorG"] = "16";
  a["colorB"] = "-1";
  ASSERT_TRUE(Load(a, &p));
  EXPECT_EQ(p.colour, 0xFF10FFu);
  EXPECT_EQ(p.initialBranchCount, 1);
  EXPECT_EQ(p.textureName, kBrush);
  EXPECT_NE(p.texture, nullptr);

  // Every case spoils one attribute of a description that otherwise loads, so a refusal can only
  // come from that attribute.
  struct Case {
    const char* what;
    const char* attribute;
    const char* value;  // null removes the attribute
  };
  const Case cases[] = {
      {"no branch count", "initialBranchCount", nullptr},
      {"a brush that does not exist", "Tex", "particles\\none.png"},
      {"no brush", "Tex", nullptr},
      {"a number that is text", "thickness", "thick"},
      {"a zero brush step", "brushPointStep", "0"},
      {"a tiny point step", "stepPerLength", "1e-9"},
      {"a negative point step", "stepPerLength", "-3"},
  };
  for (const Case& c : cases) {
    Attributes b = LightningAttributes();
    if (c.value)
      b[c.attribute] = c.value;
    else
      b.erase(c.attribute);
    LightningParams q;
    EXPECT_FALSE(Load(b, &q)) << c.what;
  }
  // Reading goes attribute by attribute and stops at the first missing one: brushPointStep comes
  // before it and is filled in, stepPerLength comes after it and keeps its initial 0. After false
  // the params are half filled and must not be used.
  LightningParams partial;
  Attributes b = LightningAttributes();
  b.erase("childFilterMinTipFadeAlpha");
  EXPECT_FALSE(Load(b, &partial));
  EXPECT_EQ(partial.brushPointStep, 2) << "values read before the missing one stay";
  EXPECT_EQ(partial.stepPerLength, 0);

  // Three further refusals: a different root element, no file at all, and text that is not
  // complete XML.
  qor->files["other.lfx"] = "<ps/>\n";
  EXPECT_FALSE(CLightning::LoadParams(p, "other.lfx"));
  EXPECT_FALSE(CLightning::LoadParams(p, "missing.lfx"));
  qor->files["broken.lfx"] = "<lightningFX";
  EXPECT_FALSE(CLightning::LoadParams(p, "broken.lfx"));
}

TEST_F(LightningTest, StartBuildsTheRootAlongTheLine) {
  auto bolt = Bolt(LightningAttributes(), 100, 100, 105, 103);
  ASSERT_EQ(bolt->branches.size(), 1u);
  const CLightningBranch& root = *bolt->branches[0];
  // The end asked for is only 5 and 3 away from the start, and it is moved by 10 on both axes, to
  // (115, 113).
  EXPECT_FLOAT_EQ(bolt->curve.controlPoints.back().x, 115);
  EXPECT_FLOAT_EQ(bolt->curve.controlPoints.back().y, 113);
  EXPECT_NEAR(bolt->rootLength, std::hypot(15, 13), 0.01);
  // Shorter than 5 point steps: still 5 points, the last gap twice the others.
  ASSERT_EQ(root.pointCount, 5);
  EXPECT_DOUBLE_EQ(root.points[4].x, 115);
  EXPECT_DOUBLE_EQ(root.points[4].y, 113);
  // The root is about 19.85 long, less than two steps of 10, so the minimum of 5 points applies.
  // They are spaced a fifth of the length apart, about 3.97, and the last one is put on the end
  // itself, which makes index 2 lie at 7.94.
  EXPECT_NEAR(root.points[2].distance, 2 * bolt->rootLength / 5, 1e-9);
  // A lifetime of -1 marks a branch without an end.
  EXPECT_EQ(root.lifetime, -1);

  auto far = Bolt(LightningAttributes(), 0, 0, 1000, 0);
  // 1000 / 10 gives 100 points, 10 apart, so index 50 lies at 500. This end is far enough from the
  // start to stay where it was asked for.
  EXPECT_EQ(far->branches[0]->pointCount, 100);
  EXPECT_NEAR(far->branches[0]->points[50].x, 500, 0.5);
  EXPECT_NEAR(far->branches[0]->points[50].ny, 1, 1e-9) << "the normal turns left of the direction";
}

TEST_F(LightningTest, FadesRunFromTheirPointToTheirMaximum) {
  Attributes a = LightningAttributes();
  // Alpha keeps its full value up to half the length, then falls in a straight line to 0 at the
  // tip. On a root of 200, index 15 at 150 is halfway down that slope, and index 5 at 50 is before
  // it. The thickness fade keeps its maximum of 1 and must not change with it.
  a["alphaFadePoint1"] = "0.5";
  a["alphaFadeMax"] = "0";
  auto bolt = Bolt(a, 0, 0, 200, 0);
  const CLightningBranch& root = *bolt->branches[0];
  ASSERT_EQ(root.pointCount, 20);
  EXPECT_DOUBLE_EQ(root.points[15].distance, 150);
  EXPECT_DOUBLE_EQ(root.points[15].alphaFade, 0.5);
  EXPECT_DOUBLE_EQ(root.points[5].alphaFade, 1);
  EXPECT_DOUBLE_EQ(root.points.back().alphaFade, 0);
  EXPECT_DOUBLE_EQ(root.points.back().thicknessFade, 1);
}

TEST_F(LightningTest, WeightsDampTheEndsWithTheLaterWriteStanding) {
  Attributes a = LightningAttributes();
  a["smoothPoint1"] = "0.1";
  a["smoothPoint2"] = "0.3";
  a["smoothMaxSmoothing1"] = "1";
  a["smoothMaxSmoothing2"] = "0.5";
  // A weight is 1 minus the damping, with the first maximum for the start and the second for the
  // end. Up to index 2 the damping is full, and by index 6 it has gone. Index 4 gets 1 - 1 x 0.5 =
  // 0.5; its mirror, index 15, gets 1 - 0.5 x 0.5 = 0.75.
  auto bolt = Bolt(a, 0, 0, 200, 0);  // 20 points: a = 2, b = 6
  const auto& pts = bolt->branches[0]->points;
  EXPECT_DOUBLE_EQ(pts[0].weight, 0);
  EXPECT_DOUBLE_EQ(pts[19].weight, 0.5);
  EXPECT_DOUBLE_EQ(pts[4].weight, 0.5);  // t = 2 / 4
  EXPECT_DOUBLE_EQ(pts[15].weight, 0.75);
  EXPECT_DOUBLE_EQ(pts[10].weight, 1);
  // On 5 points with the damping reaching past the middle, each index's mirrored write wins over its own.
  a["smoothPoint1"] = "1";
  // Now the full damping covers all 5 indices. i = 0 writes 0 at index 0 and 0.5 at index 4; i = 4
  // later writes 0 at index 4 and 0.5 at index 0, so the two ends come out swapped.
  a["smoothPoint2"] = "1";
  auto tiny = Bolt(a, 0, 0, 20, 0);
  EXPECT_DOUBLE_EQ(tiny->branches[0]->points[0].weight, 0.5) << "written last by i = 4's mirror";
  EXPECT_DOUBLE_EQ(tiny->branches[0]->points[4].weight, 0);
}

TEST_F(LightningTest, ChildrenLiveTheirSpanAndRootsNever) {
  Attributes a = LightningAttributes();
  a["childrenMaxGenerations"] = "3";
  a["childrenMaxCount"] = "4";
  a["childrenProbability"] = "100";
  a["childrenLifeSpanMin"] = "0.1";
  a["childrenLifeSpanMax"] = "0.3";
  a["childrenMaxDetachedGenerations"] = "2";
  a["childrenMaxDetachedCount"] = "2";
  a["childrenDetachedProbability"] = "100";
  a["detachedChildrenLifeSpanMin"] = "0.1";
  a["detachedChildrenLifeSpanMax"] = "0.2";
  a["detachedChildrenAngleVariation"] = "0.1";
  a["branchDisappearTime"] = "0.05";
  auto bolt = Bolt(a, 0, 0, 400, 0);
  // 0.2 s in small steps lies within the range of life spans, 0.1 to 0.3, so the root should be
  // carrying children of both kinds at this moment.
  for (int f = 0; f < 10; ++f) bolt->Update(0.02);
  ASSERT_EQ(bolt->branches.size(), 1u);
  CLightningBranch& root = *bolt->branches[0];
  EXPECT_FALSE(root.children.empty());
  EXPECT_FALSE(root.detachedChildren.empty());
  EXPECT_LE(root.children.size(), 4u);
  for (const auto& c : root.children) {
    // An attached child spans at least five indices of its parent, which makes six points with
    // both ends counted. Its distances start again from 0 at its own first point.
    EXPECT_GE(c->pointCount, 6);
    EXPECT_EQ(c->points[0].distance, 0);
    // A child fades with its parent: it may be less visible, never more.
    EXPECT_LE(c->totalVisibility, root.totalVisibility);
  }
  // A detached child is not tied to points of its parent, and -1 stands for having no such index.
  for (const auto& c : root.detachedChildren) EXPECT_EQ(c->parentIndex1, -1);
  // A single step as long as the longest attached life ends every attached child, and none may be
  // left when the update returns. The live count must drop with them, including whatever hung
  // below them.
  bolt->Update(0.3);
  ASSERT_EQ(bolt->branches.size(), 1u) << "the root never dies";
  EXPECT_TRUE(bolt->branches[0]->children.empty());
  EXPECT_EQ(bolt->liveBranches, 1 + static_cast<int>(bolt->branches[0]->detachedChildren.size()));

  // Five points: no two indices are five apart, so no attached child ever.
  auto tiny = Bolt(a, 0, 0, 20, 0);
  for (int f = 0; f < 50; ++f) tiny->Update(0.02);
  EXPECT_TRUE(tiny->branches[0]->children.empty());
}

TEST_F(LightningTest, GenerationValuesApplyOnlyWhenNotNegativeAndUpToTheFourth) {
  Attributes a = LightningAttributes();
  a["childrenMaxGenerations"] = "10";
  a["childrenMaxCount"] = "4";
  a["thicknessDecay"] = "0.5";
  // The root's thickness is 6. Generation 1 is given 3, generation 2 keeps 3 x 0.5 = 1.5,
  // generation 3 halves that to 0.75, generation 4 is given 9 and generation 5 falls back to 9 x
  // 0.5 = 4.5.
  a["childGenThickness1"] = "3";
  a["childGenThickness2"] = "-1";
  a["childGenThickness4"] = "9";
  auto bolt = Bolt(a, 0, 0, 400, 0);
  CLightningBranch& root = *bolt->branches[0];
  // Builds the chain by hand, one generation at a time. The child limit is set directly, so a
  // branch can take children whatever its own count came to, and a spawn is tried up to 20 times
  // because one attempt may produce nothing. Update is not called, so no child ages while its own
  // children are made.
  auto childOf = [](CLightningBranch& b) -> CLightningBranch& {
    b.maxChildren = 4;
    for (int k = 0; k < 20 && b.children.empty(); ++k) b.SpawnChild();
    EXPECT_FALSE(b.children.empty());
    return *b.children.back();
  };
  CLightningBranch& g1 = childOf(root);
  EXPECT_DOUBLE_EQ(g1.thickness, 3);
  CLightningBranch& g2 = childOf(g1);
  EXPECT_DOUBLE_EQ(g2.thickness, 1.5) << "a negative value keeps the decayed thickness";
  CLightningBranch& g3 = childOf(g2);
  CLightningBranch& g4 = childOf(g3);
  EXPECT_DOUBLE_EQ(g4.thickness, 9);
  CLightningBranch& g5 = childOf(g4);
  EXPECT_DOUBLE_EQ(g5.thickness, 4.5) << "generation 5 uses only the decays";
  EXPECT_EQ(g5.generation, 5);
}

TEST_F(LightningTest, SegmentsStampTheBrush) {
  LightningParams p;
  ASSERT_TRUE(Load(LightningAttributes(), &p));
  CLightning bolt;
  bolt.params = p;
  bolt.Render(1);
  EXPECT_TRUE(qor->quads.empty()) << "nothing to draw before Start";

  // A branch made by hand, outside the bolt's list. It needs Attach to reach the params, and its
  // thickness, alpha and visibility are set because no Start has filled them in.
  CLightningBranch b;
  b.Attach(&bolt);
  b.thickness = 6;
  b.baseAlpha = 1;
  b.totalVisibility = 1;
  LightningPoint from, to;
  from.px = 10;
  from.py = 20;
  to.px = 13.9;  // under two brush steps of 2
  to.py = 20;
  b.DrawSegment(from, to, 1);
  EXPECT_TRUE(qor->quads.empty());
  // The same gap of 3.9 that DrawSegment skipped gets two stamps here, so the fading version does
  // not drop short segments.
  b.DrawFadingSegment(from, to, 1, 0, 1, 1, 1);
  ASSERT_EQ(qor->quads.size(), 2u) << "the first stamp, then one at 1.9 s";
  const QorQuad& q = qor->quads[0];
  // A stamp is a square of the branch's thickness around the point, shifted by half a pixel: 10 -
  // 3 + 0.5 = 7.5 on the left and 10 + 3 + 0.5 = 13.5 on the right.
  EXPECT_FLOAT_EQ(q.v[0].x, 7.5f);
  EXPECT_FLOAT_EQ(q.v[0].y, 17.5f);
  EXPECT_FLOAT_EQ(q.v[2].x, 13.5f);
  EXPECT_EQ(q.blend, 0);
  EXPECT_EQ(q.v[0].col, 0xFFFF503Cu);
  qor->quads.clear();
  // A gap of 20 with a step of 2 gives ten stamps, from 10 to 28; the end point itself gets none,
  // being left to the next segment. An alpha of 0.5 is 127.5 and rounds up to 128.
  to.px = 30;
  b.DrawSegment(from, to, 0.5);
  ASSERT_EQ(qor->quads.size(), 10u);
  EXPECT_EQ(qor->quads[0].v[0].col >> 24, 128u);
  EXPECT_FLOAT_EQ(qor->quads[9].v[0].x, 10 + 18 - 3 + 0.5f);
  qor->quads.clear();
  // 1001 steps is just over the limit, and then the whole segment is dropped, not cut to the first
  // 1000 stamps.
  to.px = 10 + 2 * 1001;
  b.DrawSegment(from, to, 1);
  EXPECT_TRUE(qor->quads.empty()) << "over 1000 stamps draws nothing";

  // A bolt with no brush animates but draws nothing.
  auto drawn = Bolt(LightningAttributes(), 0, 0, 300, 0);
  // 0.1 s is longer than the description's branchAppearTime of 0.05, so the root has had time to
  // appear before it is drawn.
  drawn->Update(0.1);
  drawn->Render(1);
  EXPECT_FALSE(qor->quads.empty());
  qor->quads.clear();
  drawn->params.texture = nullptr;
  drawn->Render(1);
  EXPECT_TRUE(qor->quads.empty());
}

// Perlin's reference two-dimensional gradient noise, written out over the same tables.
double ReferenceNoise(const CLightning& l, double x, double y) {
  auto s_curve = [](double t) { return t * t * (3. - 2. * t); };
  auto lerp = [](double t, double a, double b) { return a + t * (b - a); };
  // Adding 4096 makes a small negative input positive before the cast, so cutting off the fraction
  // acts as a floor. -3.7 becomes 4092.3: cell 4092 & 255 = 252, fraction 0.3. This holds only for
  // inputs above -4096.
  const int BM = 0xff, N = 0x1000;
  double t = x + N;
  int bx0 = ((int)t) & BM, bx1 = (bx0 + 1) & BM;
  double rx0 = t - (int)t, rx1 = rx0 - 1.;
  t = y + N;
  int by0 = ((int)t) & BM, by1 = (by0 + 1) & BM;
  double ry0 = t - (int)t, ry1 = ry0 - 1.;
  int i = l.permutation[bx0], j = l.permutation[bx1];
  // The sum of a table value and a cell number can reach 510. The table's repeated second half
  // takes such an index without another wrap.
  int b00 = l.permutation[i + by0], b10 = l.permutation[j + by0];
  int b01 = l.permutation[i + by1], b11 = l.permutation[j + by1];
  double sx = s_curve(rx0), sy = s_curve(ry0);
  // The dot product of a corner's gradient with the offset from that corner.
  auto at2 = [&](int k, double rx, double ry) { return rx * l.gradient[k][0] + ry * l.gradient[k][1]; };
  double u = at2(b00, rx0, ry0), v = at2(b10, rx1, ry0);
  double a = lerp(sx, u, v);
  u = at2(b01, rx0, ry1);
  v = at2(b11, rx1, ry1);
  double b = lerp(sx, u, v);
  return lerp(sy, a, b);
}

TEST_F(LightningTest, NoiseIsPerlinsReferenceOverAShuffledTable) {
  CLightning bolt;
  // Seeded before InitNoise, which draws from the engine, so the shuffle is the same in every run.
  qor->Random_Seed(7);
  bolt.InitNoise();
  bool shuffled = false;
  for (int i = 0; i < 256; ++i) {
    EXPECT_NEAR(std::hypot(bolt.gradient[i][0], bolt.gradient[i][1]), 1, 1e-12);
    EXPECT_EQ(bolt.permutation[256 + i], bolt.permutation[i]);
    shuffled |= bolt.permutation[i] != i;
  }
  EXPECT_TRUE(shuffled);
  // The inputs cover lattice points, cell interiors, the wrap from cell 255 back to 0, values past
  // the table size and negative values.
  for (double x : {0.0, 0.25, 1.5, 17.3, 255.9, 300.1, -3.7})
    for (double y : {0.0, 0.6, 42.42, -0.1}) EXPECT_DOUBLE_EQ(bolt.Noise(x, y), ReferenceNoise(bolt, x, y));
  EXPECT_EQ(bolt.Noise(3, 5), 0) << "zero on the lattice";
  // Casting NaN or 1e300 to int is undefined in C++, so Noise must deal with them before it forms
  // a cell number. ReferenceNoise does not, which is why these two are compared with plain 0.
  EXPECT_EQ(bolt.Noise(NAN, 1), 0);
  EXPECT_EQ(bolt.Noise(1e300, 1), 0) << "saturated, not undefined";
}

}  // namespace
}  // namespace mvtest
