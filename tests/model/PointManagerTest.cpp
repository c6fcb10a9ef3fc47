/*
 * Tests for PointManager's plain state handling, with no file or stream work. They cover the
 * defaults of a new object, name and description trimming, internal-name generation and copying,
 * and how AddPoint drops repeats and opens lists. They also check which setters raise the tainted
 * flag and how the quick setters edit the transformed points in place. Most tests build their
 * pattern with PatternWith and then clear the taint with CalcTrans(0), so that a later taint can
 * only come from the call under test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/PointManager.h"

using entities::Point;

namespace {

// Each inner list becomes its own point list: AddNewPointList is called before that list's points
// are added.
PointManager PatternWith(std::initializer_list<std::initializer_list<Point> > lists) {
  PointManager pm(PointManagerType::PatternManager);
  for (const auto& list : lists) {
    pm.AddNewPointList();
    for (const Point& p : list) pm.AddPoint(p);
  }
  return pm;
}

bool IsDecimal(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  // Leading zeros are refused except for a lone digit, so "0" and "70" pass while "007" fails.
  return text.size() == 1 || text[0] != '0';
}

// Bounds read -1 until a transform has computed them, and a new object starts tainted with a
// generated decimal internal name.
TEST(PointManager, NewObjectIsNeutralTaintedAndNamed) {
  PointManager pm(PointManagerType::BlockManager);
  EXPECT_EQ(PointManagerType::BlockManager, pm.GetType());
  EXPECT_EQ(1, pm.GetScale());
  EXPECT_EQ(1, pm.GetScaleX());
  EXPECT_EQ(1, pm.GetScaleY());
  EXPECT_EQ(0, pm.GetRotation());
  EXPECT_EQ(0, pm.GetOffset().x);
  EXPECT_EQ(0, pm.GetOffset().y);
  for (float v : {pm.GetWidth(), pm.GetHeight(), pm.GetMinX(), pm.GetMinY(), pm.GetMaxX(), pm.GetMaxY()})
    EXPECT_EQ(-1, v);
  EXPECT_TRUE(pm.IsVisible());
  EXPECT_FALSE(pm.isFaded());
  EXPECT_TRUE(pm.tainted);
  EXPECT_TRUE(IsDecimal(pm.iname)) << pm.iname;
  EXPECT_EQ(TransitionType::Continuous, pm.snappoints.TransType());
}

// Both texts are trimmed of spaces, tabs and CR/LF. SetName also replaces the internal name with a
// fresh decimal one, while SetDesc leaves it alone.
TEST(PointManager, SetNameTrimsAndRenewsIdentitySetDescKeepsIt) {
  PointManager pm(PointManagerType::PatternManager);
  pm.SetIName("fixed");
  pm.SetDesc(" \t a description\r\n");
  EXPECT_EQ("a description", pm.desc);
  EXPECT_EQ("fixed", pm.GetIName());
  pm.SetName("\n\t Feather  \r\n");
  EXPECT_EQ("Feather", pm.GetName());
  EXPECT_NE("fixed", pm.GetIName());
  EXPECT_TRUE(IsDecimal(pm.GetIName()));
}

// An empty internal name is generated on the first read and stored in the field, so later reads
// return the same value.
TEST(PointManager, EmptyINameIsGeneratedWhenRead) {
  PointManager pm(PointManagerType::PatternManager);
  pm.SetIName("");
  std::string generated = pm.GetIName();
  EXPECT_TRUE(IsDecimal(generated));
  EXPECT_EQ(generated, pm.iname);
}

TEST(PointManager, CopyKeepsIdentityAndLists) {
  PointManager source = PatternWith({{{0, 0}, {1, 1}}});
  source.SetName("orig");
  PointManager copy(PointManagerType::BlockManager);
  // The target starts as a BlockManager to show that assignment carries over the type as well as
  // the internal name and the lists.
  copy = source;
  EXPECT_EQ(source.iname, copy.iname);
  EXPECT_EQ(PointManagerType::PatternManager, copy.GetType());
  EXPECT_EQ(2u, copy.NumOfPoints());
}

TEST(PointManager, SeededINamesDifferBetweenRuns) {
  // Reseeding before each construction must still give two different internal names.
  PointManager::SeedINames();
  PointManager first(PointManagerType::PatternManager);
  PointManager::SeedINames();
  PointManager second(PointManagerType::PatternManager);
  EXPECT_NE(first.iname, second.iname);
}

TEST(PointManager, AddPointDropsRepeatsAndOpensTheFirstList) {
  PointManager pm(PointManagerType::PatternManager);
  // The taint is cleared first so the next check shows that AddPoint raises it.
  pm.tainted = false;
  // With no list yet, AddPoint opens the first list, and pointstran gets a matching one.
  pm.AddPoint(1, 1);
  EXPECT_TRUE(pm.tainted);
  ASSERT_EQ(1u, pm.points.size());
  EXPECT_EQ(1u, pm.pointstran.size());
  // (1.0005, 0.9995) lies within 0.001 of (1,1) on both axes and is dropped as a repeat, so after
  // (2,2) the count is 2.
  pm.AddPoint(Point(1.0005f, 0.9995f));
  pm.AddPoint(2, 2);
  EXPECT_EQ(2u, pm.NumOfPoints());
  // The given transition lands on the list just ended (points[0]), and the new list starts
  // Continuous.
  pm.AddNewPointList(TransitionType::JumpStitch);
  EXPECT_EQ(TransitionType::JumpStitch, pm.points[0].TransType());
  EXPECT_EQ(TransitionType::Continuous, pm.points[1].TransType());
  pm.AddPoint(2, 2);  // a new list accepts the point that ended the last one
  EXPECT_EQ(3u, pm.NumOfPoints());
  // This removes the (2,2) held by the second list, taking the count from 3 to 2.
  pm.RemoveLastPoint();
  EXPECT_EQ(2u, pm.NumOfPoints());
}

TEST(PointManager, SettersTaint) {
  struct Case {
    const char* what;
    void (*change)(PointManager&);
  } cases[] = {
      {"scale", [](PointManager& p) { p.SetScale(2, false); }},
      {"scalex", [](PointManager& p) { p.SetScaleX(2); }},
      {"modscaley", [](PointManager& p) { p.ModScaleY(2); }},
      {"offset", [](PointManager& p) { p.ModOffset(1, 1, false); }},
      {"offsety", [](PointManager& p) { p.SetOffsetY(3); }},
      {"flipx", [](PointManager& p) { p.FlipX(); }},
      {"flipy", [](PointManager& p) { p.SetFlipY(true); }},
      {"rotation", [](PointManager& p) { p.SetRotation(1, false); }},
      {"clip", [](PointManager& p) { p.SetClipToBlock("7"); }},
      {"effect", [](PointManager& p) { p.SetEffectType("Rect"); }},
  };
  // Every case starts from a fresh pattern whose CalcTrans(0) cleared the taint, so any taint seen
  // afterwards comes from that case's setter alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PointManager pm = PatternWith({{{0, 0}, {1, 0}}});
    pm.CalcTrans(0);
    ASSERT_FALSE(pm.tainted);
    c.change(pm);
    EXPECT_TRUE(pm.tainted);
  }
}

TEST(PointManager, UnchangedFlipDoesNotTaint) {
  PointManager pm = PatternWith({{{0, 0}, {1, 0}}});
  pm.CalcTrans(0);
  // Setting both flips to the value they already hold must leave the taint clear.
  pm.SetFlipX(false, true);
  pm.SetFlipY(false);
  EXPECT_FALSE(pm.tainted);
}

TEST(PointManager, QuickSettersMoveTheTransformedPoints) {
  PointManager pm = PatternWith({{{0, 0}, {1, 0}, {2, 0}}});
  pm.SetOffset(1, 1, false);
  pm.CalcTrans(0);  // pointstran: (1,1) (2,1) (3,1)
  // Quick setters (last argument true) patch pointstran directly. Moving the offset from (1,1) to
  // (2,1) moves the first point from x 1 to x 2. Scale 2 about that offset then puts the second
  // point at 2 + 2·1 = 4, and a flip on X mirrors it to 2 − 2 = 0.
  pm.SetOffset(2, 1, true);
  EXPECT_FLOAT_EQ(2, pm.pointstran[0][0].x);
  pm.SetScale(2, true);
  EXPECT_FLOAT_EQ(4, pm.pointstran[0][1].x);
  pm.SetFlipX(true, true);
  EXPECT_FLOAT_EQ(0, pm.pointstran[0][1].x);
  EXPECT_TRUE(pm.tainted);
}

TEST(PointManager, QuickRotationTurnsAboutTheOffsetAndKeepsThePointOnIt) {
  PointManager pm = PatternWith({{{0, 0}, {1, 0}}});
  pm.SetOffset(5, 5, false);
  pm.CalcTrans(0);  // (5,5) (6,5)
  // A quarter turn about the offset (5,5) leaves the first point on the offset and carries (6,5)
  // to (5,6).
  pm.SetRotation(float(M_PI / 2), true);
  EXPECT_FLOAT_EQ(5, pm.pointstran[0][0].x);
  EXPECT_FLOAT_EQ(5, pm.pointstran[0][0].y);
  EXPECT_NEAR(5, pm.pointstran[0][1].x, 1e-5);
  EXPECT_NEAR(6, pm.pointstran[0][1].y, 1e-5);
  pm.CalcTrans(0);
  Point before = pm.pointstran[0][1];
  // Reapplying the current rotation moves nothing, yet it still taints.
  pm.SetRotation(pm.GetRotation(), true);
  EXPECT_EQ(before.x, pm.pointstran[0][1].x);
  EXPECT_TRUE(pm.tainted);
}

TEST(PointManager, InitKeepsKindNameAndDescription) {
  PointManager pm = PatternWith({{{0, 0}, {1, 0}}});
  pm.SetName("keep");
  pm.SetDesc("this");
  pm.SetScale(3, false);
  pm.SetClipToBlock("9");
  pm.effectparams["x"].SetInt(1);
  // Init clears the points, the scale, the clip block and the effect parameters, but the name and
  // the description survive it.
  pm.Init();
  EXPECT_EQ("keep", pm.GetName());
  EXPECT_EQ("this", pm.desc);
  EXPECT_EQ(1, pm.GetScale());
  EXPECT_TRUE(pm.points.empty());
  EXPECT_TRUE(pm.clipToBlock.empty());
  EXPECT_TRUE(pm.effectparams.empty());
}

TEST(PointManager, EffectScreenName) {
  PointManager pm(PointManagerType::PatternManager);
  pm.SetEffectType("Rays");
  // The screen name is "Effect" followed by the type, except that Arc3Point maps to EffectArc.
  EXPECT_EQ("EffectRays", pm.GetEffectScreenName());
  pm.SetEffectType("Arc3Point");
  EXPECT_EQ("EffectArc", pm.GetEffectScreenName());
}

}  // namespace
