/*
 * Checks the effect editing screens, one for each generated effect type. Each test builds a
 * pattern with given parameters and control points, runs the screen from QScaler, and reads back
 * widgets, stored parameters and transformed points. Generated makes and adds each new pattern,
 * Open runs a screen and returns its instance, and Touch turns quilt coordinates into mouse events
 * on the View at a fixed 20 pixels per inch. The tests cover clamping on entry, the abort on the
 * wrong kind of pattern, picking, moving and inserting control points, input by sweep, plus button
 * and keypad, the star's relative size, and a save and load round trip.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "screens/generators/EffectArc.h"
#include "screens/generators/EffectBaptistFan.h"
#include "screens/generators/EffectDoubleSpiral.h"
#include "screens/generators/EffectPolyline.h"
#include "screens/generators/EffectRays.h"
#include "screens/generators/EffectSpiral.h"
#include "screens/generators/EffectStar.h"
#include "screens/generators/GeneratorFixture.h"
#include "view/View.h"

namespace {

using entities::Point;
using generatortest::Push;
using generatortest::Step;
using generatortest::operator+;
using gui::widgets::SettingsWidget;
typedef PointEffects::EffectParam Param;

class EffectScreensTest : public generatortest::GeneratorFixture {
 protected:
  // A generated pattern of `type` with these parameters and control
  // points, the quilt's only current pattern.
  PatternManagerPtr Generated(const std::string& type, std::map<std::string, Param> params,
                              std::vector<std::vector<Point>> controls = {}) {
    PatternManagerPtr p(new PatternManager);
    p->SetEffectType(type);
    for (const auto& entry : params) p->effectparams[entry.first] = entry.second;
    for (const std::vector<Point>& list : controls) {
      // Each inner list becomes one control point list, in order.
      p->epoints.emplace_back();
      for (const Point& q : list) p->epoints.back().push_back(q);
    }
    // Transforms before adding, so the pattern already has transformed points before any screen
    // opens on it.
    p->CalcTrans(0);
    quilt().Add(p);
    return p;
  }
  template <class ScreenClass>
  ScreenClass* Open(const std::string& name, std::vector<Step> steps = {}) {
    Run(name, "QScaler", steps);
    return Generator<ScreenClass>(name);
  }
  // View pixels of a quilt point at the fixture's 20 pixels per inch.
  static int PX(float x) { return int(x * 20); }
  // y is flipped: quilt y 10 lands on pixel row 682 - 200 = 482.
  static int PY(float y) { return 682 - int(y * 20); }
  // The View back at 20 pixels per inch from the origin, then the touch.
  Step Touch(Point down, Point up) {
    View* v = view;
    return [=] {
      // The dpi and scroll are reset inside the step, when it runs, so whatever the screen did to
      // the View before then cannot throw off the pixel math.
      v->dpi = 20;
      v->startx = v->starty = 0;
      Push(SDL_MOUSEBUTTONDOWN, PX(down.x), PY(down.y));
      // Down, a move to the release point, then up; when down and up are the same point this is a
      // plain tap.
      Push(SDL_MOUSEMOTION, PX(up.x), PY(up.y));
      Push(SDL_MOUSEBUTTONUP, PX(up.x), PY(up.y));
    };
  }
  // at() throws if the list does not exist instead of reading past the end.
  std::vector<Point> Controls(size_t list = 0) { return Current()->epointstran.at(list).ps; }
};

TEST_F(EffectScreensTest, EntryShowsStoredValuesAndWritesThemBackClamped) {
  AddBlock(8, 10);
  PatternManagerPtr spiral = Generated("Spiral", {{"innerspiralsize", Param(9.5)}, {"numofspirals", Param(3.0)}});
  EffectSpiral* s = Open<EffectSpiral>("EffectSpiral");
  // A stored 9.5 comes back as 8 on this 8 x 10 block, and both the inner and outer sizes are
  // written as 8.
  EXPECT_FLOAT_EQ(s->innerspiralsizess->GetValFloat(), 8.0f);
  EXPECT_DOUBLE_EQ(spiral->effectparams["innerspiralsize"].GetDouble(), 8.0);
  EXPECT_DOUBLE_EQ(spiral->effectparams["spiralsize"].GetDouble(), 8.0);
  EXPECT_FLOAT_EQ(s->numofspiralsss->GetValFloat(), 3.0f);
  EXPECT_EQ(spiral->GetName(), "CAP Spiral");

  PatternManagerPtr poly = Generated("Polyline", {{"segdist", Param(7.0)}, {"sharpangle", Param(100.0)}},
                                     {{Point(2, 2), Point(8, 2), Point(8, 8)}});
  Open<EffectPolyline>("EffectPolyline");
  // A stored 7 is written back as 5, while sharpangle 100 is kept.
  EXPECT_DOUBLE_EQ(poly->effectparams["segdist"].GetDouble(), 5.0);
  EXPECT_DOUBLE_EQ(poly->effectparams["sharpangle"].GetDouble(), 100.0);
  EXPECT_FALSE(poly->pointstran.empty());

  PatternManagerPtr rays = Generated("Rays", {{"lines", Param(7)}});
  EffectRays* r = Open<EffectRays>("EffectRays");
  EXPECT_EQ(r->linessw->GetValInt(), 7);
  EXPECT_EQ(rays->effectparams["lines"].GetInt(), 7);
  // type was never stored, yet the screen writes "Full".
  EXPECT_EQ(rays->effectparams["type"].GetStr(), "Full");

  // Nothing stored: the least counts, and the widgets' own values.
  PatternManagerPtr star = Generated("Star", {});
  EffectStar* st = Open<EffectStar>("EffectStar");
  // With no stored values the star shows 2 points and writes 1 rotation.
  EXPECT_EQ(st->starpointssw->GetValInt(), 2);
  EXPECT_EQ(star->effectparams["rotations"].GetInt(), 1);
  PatternManagerPtr poly2 = Generated("Polyline", {}, {{Point(1, 1), Point(4, 4)}});
  Open<EffectPolyline>("EffectPolyline");
  // segdist is written even when it was absent.
  EXPECT_TRUE(poly2->effectparams["segdist"].Exists());
  EXPECT_DOUBLE_EQ(poly2->effectparams["sharpangle"].GetDouble(), 100.0);

  // A fan from the catalog, made 5 in wide there.
  PatternManagerPtr fan = Generated(
      "BaptistFan", {{"size", Param(5.0)}, {"number", Param(10)}, {"bottomcurved", Param(1)}, {"leftcurved", Param(0)}});
  EffectBaptistFan* f = Open<EffectBaptistFan>("EffectBaptistFan");
  // A stored size of 5 is replaced by 12 on entry; the left widget shows "Curved" while leftcurved
  // stays 0 as stored.
  EXPECT_DOUBLE_EQ(fan->effectparams["size"].GetDouble(), 12.0);
  EXPECT_EQ(fan->GetName(), "CAP Baptist Fan");
  EXPECT_EQ(f->bfleftsw->GetValString(), "Curved");
  EXPECT_EQ(fan->effectparams["leftcurved"].GetInt(), 0);
}

TEST_F(EffectScreensTest, ArcOnAnotherKindOfPatternEndsAtOnce) {
  PatternManagerPtr poly = Generated("Polyline", {{"segdist", Param(1.0)}, {"sharpangle", Param(135.0)}},
                                     {{Point(2, 2), Point(8, 2)}});
  // Opening the arc screen on a polyline aborts in OnShow.
  Open<EffectArc>("EffectArc");
  EXPECT_NE(output.find("EffectArc::OnShow() Current pattern is not a Arc3Point, Abort"), std::string::npos);
  EXPECT_EQ(Glob::ifmgr->GetAll("screen"), "QScaler");
}

// Touches on the View at 20 pixels per inch: the pick radius is 2 in.
TEST_F(EffectScreensTest, TouchesPickMoveAndInsertControlPoints) {
  // Worked, with controls (5,10), (8,10) and (8,15): from (6.8, 10) the distances are 1.8 and 1.2,
  // so (8,10) moves; from (6.5, 10) both are 1.5 and the earlier point wins; from (9.5, 12.5)
  // every point is about 2.9 away, beyond 2, but segment x = 8 is 1.5 away, so a new point is
  // inserted at the release; from (20, 20) nothing is in reach.
  const struct {
    const char* what;
    Point down, up;
    std::vector<Point> after;
  } rows[] = {
      {"the nearer of two", Point(6.8f, 10), Point(12, 12), {Point(5, 10), Point(12, 12), Point(8, 15)}},
      {"equal distance: the earlier", Point(6.5f, 10), Point(6.5f, 13), {Point(6.5f, 13), Point(8, 10), Point(8, 15)}},
      {"near a segment: one point where released",
       Point(9.5f, 12.5f),
       Point(9.8f, 12.5f),
       {Point(5, 10), Point(8, 10), Point(9.8f, 12.5f), Point(8, 15)}},
      {"far from all", Point(20, 20), Point(20, 20), {Point(5, 10), Point(8, 10), Point(8, 15)}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Clears the current set, so in each row the new polyline is the only current pattern.
    quilt().curpats.clear();
    Generated("Polyline", {{"segdist", Param(1.0)}, {"sharpangle", Param(135.0)}},
              {{Point(5, 10), Point(8, 10), Point(8, 15)}});
    Open<EffectPolyline>("EffectPolyline", {Touch(row.down, row.up)});
    const std::vector<Point> got = Controls();
    ASSERT_EQ(got.size(), row.after.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i] == row.after[i]) << i;
    // The pattern's points are regenerated after the edit.
    EXPECT_FALSE(Current()->pointstran.empty());
  }
  // At twice the zoom the pick radius is 1 in: a touch 1.5 in from a point
  // and a segment changes nothing.
  quilt().curpats.clear();
  Generated("Polyline", {{"segdist", Param(1.0)}, {"sharpangle", Param(135.0)}},
            {{Point(5, 10), Point(8, 10), Point(8, 15)}});
  view->dpi = 40;
  Open<EffectPolyline>("EffectPolyline", {[] {
                         // At 40 dpi pixel (380, 282) maps back to quilt (9.5, 10), which is 1.5
                         // in from both (8, 10) and the segment.
                         Push(SDL_MOUSEBUTTONDOWN, int(9.5f * 40), 682 - 10 * 40);
                         Push(SDL_MOUSEBUTTONUP, int(9.5f * 40), 682 - 10 * 40);
                       }});
  EXPECT_EQ(Controls().size(), 3u);
}

// The arc keeps its pick after the finger lifts: a later touch far from
// every point brings the picked one there.
TEST_F(EffectScreensTest, ArcKeepsItsPickAfterRelease) {
  Generated("Arc3Point", {}, {{Point(5, 10), Point(10, 15), Point(15, 10)}});
  quilt().CalcDimensions();
  std::vector<Point> first;
  // Worked: the far touch at (30, 30), with nothing picked yet, leaves the points alone; the touch
  // at (10, 15.5) picks the middle point and drags it to (10, 17); the last far touch at (25, 5)
  // moves that same point, and both ends stay where they were.
  Open<EffectArc>("EffectArc", {[&] {
                                  view->dpi = 20;
                                  view->startx = view->starty = 0;
                                },
                                Touch(Point(30, 30), Point(30, 30)), [&] { first = Controls(); },
                                Touch(Point(10, 15.5f), Point(10, 17)), Touch(Point(25, 5), Point(25, 5))});
  ASSERT_EQ(first.size(), 3u);
  EXPECT_TRUE(first[1] == Point(10, 15));
  const std::vector<Point> got = Controls();
  EXPECT_TRUE(got[0] == Point(5, 10));
  EXPECT_TRUE(got[1] == Point(25, 5));
  EXPECT_TRUE(got[2] == Point(15, 10));
}

TEST_F(EffectScreensTest, ValuesFollowSweepsKeysAndKeypad) {
  Generated("BaptistFan", {{"number", Param(10)}, {"bottomcurved", Param(1)}, {"leftcurved", Param(1)}});
  EffectBaptistFan* fan = Generator<EffectBaptistFan>("EffectBaptistFan");
  std::vector<float> swept, typed;
  Open<EffectBaptistFan>("EffectBaptistFan",
                         Sweep(fan->bfnumbersb, {-39, -40}, &swept) + std::vector<Step>{[&] {
                           // The keypad value 7.9 truncates to 7, 0 rises to the lowest count 2,
                           // and both 250 and 1e30 stop at 100.
                           for (float v : {7.9f, 0.0f, 250.0f, 1e30f}) {
                             fan->OnViewKeypadEnter(v);
                             typed.push_back(fan->bfnumbersb->GetValInt());
                           }
                         }});
  EXPECT_EQ(swept, (std::vector<float>{11, 12}));
  EXPECT_EQ(typed, (std::vector<float>{7, 2, 100, 100}));
  EXPECT_EQ(Current()->effectparams["number"].GetInt(), 100);

  Generated("Spiral", {{"numofspirals", Param(10.0)}});
  EffectSpiral* spiral = Generator<EffectSpiral>("EffectSpiral");
  std::vector<float> turns;
  // At 200 px a turn, 50 px up adds 0.25 and 200 px down takes 1 from 10.
  Open<EffectSpiral>("EffectSpiral", Sweep(spiral->numofspiralsss, {-50, 200}, &turns));
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_NEAR(turns[0], 10.25f, 1e-5);
  EXPECT_NEAR(turns[1], 9.0f, 1e-5);

  Generated("DoubleSpiral", {{"numofspirals", Param(10.5)}});
  EffectDoubleSpiral* twin = Generator<EffectDoubleSpiral>("EffectDoubleSpiral");
  std::vector<float> whole;
  // Whole turns only: the stored 10.5 gives 10 at 19 px and 11 at 20 px.
  Open<EffectDoubleSpiral>("EffectDoubleSpiral", Sweep(twin->numofspiralsss, {-19, -20}, &whole));
  EXPECT_EQ(whole, (std::vector<float>{10, 11}));

  Generated("Rays", {{"lines", Param(4)}});
  EffectRays* rays = Generator<EffectRays>("EffectRays");
  std::vector<float> lines;
  std::vector<int> stepped;
  // 20 px up gives 5, the plus button gives 6, and a typed 9 is held at 8.
  Open<EffectRays>("EffectRays", Sweep(rays->linessw, {-20}, &lines) + std::vector<Step>{[&] {
                                   rays->OnPlusClick();
                                   stepped.push_back(rays->linessw->GetValInt());
                                   rays->OnViewKeypadEnter(9);
                                   stepped.push_back(rays->linessw->GetValInt());
                                 }});
  EXPECT_EQ(lines, std::vector<float>{5});
  EXPECT_EQ(stepped, (std::vector<int>{6, 8}));
  EXPECT_EQ(Current()->effectparams["lines"].GetInt(), 8);
}

// The size follows the value shown, even after a value the widget took
// without telling.
TEST_F(EffectScreensTest, StarSizeIsAShareOfTheSizeOnEntry) {
  PatternManagerPtr star = Generated("Star", {{"starpoints", Param(5)}, {"rotations", Param(2)}});
  star->scale = 2.0f;
  EffectStar* s = Generator<EffectStar>("EffectStar");
  // 150 and 75 notify, 110 is set silently, and the final 100 notifies; the scale follows the
  // shown 100 per cent, so it stays 2.
  Open<EffectStar>("EffectStar", {[&] {
                     for (int v : {150, 75}) s->scalesw->SetVal(v, true, true);
                     s->scalesw->SetVal(110, false, false);
                     s->scalesw->SetVal(100, true, true);
                   }});
  EXPECT_FLOAT_EQ(star->scale, 2.0f);
  Open<EffectStar>("EffectStar", {[&] { s->scalesw->SetVal(75, true, true); }});
  // 75 per cent of the entry size 2 is 1.5.
  EXPECT_FLOAT_EQ(star->scale, 1.5f);
  // A new entry takes 1.5 as its 100 per cent, so the widget reads 100 and the scale does not
  // change.
  Open<EffectStar>("EffectStar");
  EXPECT_EQ(s->scalesw->GetValInt(), 100);
  EXPECT_EQ(s->starpointssw->GetValInt(), 5);
  EXPECT_FLOAT_EQ(star->scale, 1.5f);
}

TEST_F(EffectScreensTest, EditedPatternsSurviveSaveAndLoad) {
  Generated("Arc3Point", {}, {{Point(5, 10), Point(10, 15), Point(15, 10)}});
  Open<EffectArc>("EffectArc");
  Generated("Polyline", {}, {{Point(2, 2), Point(8, 2), Point(8, 8)}});
  Open<EffectPolyline>("EffectPolyline");
  Generated("BaptistFan", {{"bottomcurved", Param(1)}, {"leftcurved", Param(0)}});
  Open<EffectBaptistFan>("EffectBaptistFan");
  Generated("Spiral", {});
  Open<EffectSpiral>("EffectSpiral");
  Generated("DoubleSpiral", {});
  Open<EffectDoubleSpiral>("EffectDoubleSpiral");
  Generated("Rays", {{"type", Param(std::string("Half"))}});
  Open<EffectRays>("EffectRays");
  Generated("Star", {{"starpoints", Param(7)}, {"rotations", Param(3)}});
  Open<EffectStar>("EffectStar");

  const std::string file = root->Path("effects.vlq");
  ASSERT_EQ(quilt().WriteFile(file), 0);
  QuiltManager loaded;
  ASSERT_EQ(loaded.LoadFile(file), 0);
  ASSERT_EQ(loaded.patterns.size(), quilt().patterns.size());
  // Patterns are compared by index, so loading must keep their order.
  for (size_t i = 1; i < quilt().patterns.size(); ++i) {
    PatternManager& before = *quilt().patterns[i];
    PatternManager& after = *loaded.patterns[i];
    SCOPED_TRACE(before.effecttype);
    EXPECT_EQ(after.effecttype, before.effecttype);
    for (const auto& entry : before.effectparams) {
      // Only parameters that exist are compared, and each is read as an int, a double and a
      // string.
      if (!entry.second.Exists()) continue;
      EXPECT_TRUE(after.effectparams[entry.first].Exists()) << entry.first;
      EXPECT_EQ(after.effectparams[entry.first].GetInt(), entry.second.GetInt()) << entry.first;
      EXPECT_DOUBLE_EQ(after.effectparams[entry.first].GetDouble(), entry.second.GetDouble()) << entry.first;
      EXPECT_EQ(after.effectparams[entry.first].GetStr(), entry.second.GetStr()) << entry.first;
    }
    before.CalcTrans(0);
    // The loaded copy is marked tainted before CalcTrans, so its points are rebuilt from what was
    // loaded; its first point list must then match the original exactly.
    after.SetTainted();
    after.CalcTrans(0);
    ASSERT_EQ(after.pointstran.size(), before.pointstran.size());
    ASSERT_FALSE(after.pointstran.empty());
    ASSERT_EQ(after.pointstran[0].size(), before.pointstran[0].size());
    for (size_t j = 0; j < after.pointstran[0].size(); ++j)
      EXPECT_TRUE(after.pointstran[0][j] == before.pointstran[0][j]) << j;
  }
}

}  // namespace
