#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "view/DrawingFixture.h"
#include "view/View.h"

using entities::Point;

namespace {

using namespace viewtest;

const Color kPathBlue(0, 90, 160, 255);

// A zigzag of many close points from `from`, `teeth` teeth of the given
// width and height; dense enough that the drawing thins it.
PatternManagerPtr Zigzag(Point from, int teeth, float width, float height) {
  PatternManagerPtr p(new PatternManager);
  p->AddNewPointList();
  const int steps = 200;
  for (int i = 0; i <= teeth * steps; ++i) {
    const float along = float(i % steps) / steps;
    p->AddPoint(from.x + i * width / steps, from.y + height * (along < 0.5f ? 2 * along : 2 - 2 * along));
  }
  p->CalcTrans(0);
  return p;
}

BlockManagerPtr Square(Point corner, float side) {
  BlockManagerPtr b(new BlockManager);
  b->AddNewPointList();
  for (const Point& p : {Point(0, 0), Point(side, 0), Point(side, side), Point(0, side), Point(0, 0)})
    b->AddPoint(corner + p);
  return b;
}

// The View's pixels, row after row.
std::vector<Uint32> Shot() {
  SDL_Surface* s = gui::core::App::screen;
  std::vector<Uint32> pixels;
  for (int y = 0; y < kViewArea.h; ++y)
    for (int x = 0; x < kViewArea.w; ++x) pixels.push_back(sdl::getpixel(s, x, y));
  return pixels;
}

int Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// Patterns that cross and overlap one another and blocks; as a finger
// slides over them the current pattern changes.
class KeptPictureTest : public Drawing {
 protected:
  void SetUp() override {
    Drawing::SetUp();
    Reset();
  }
  // The quilt made afresh and seen as the fixture's View first shows it.
  void Reset() {
    view->dpi = 20;
    // Every pattern's centre cross stands at the quilt origin, away from
    // its points: brought into the View.
    view->startx = view->starty = -1;
    view->CalcEndAndViewpoints();
    view->showstartend = false;
    colour = kPathBlue;
    under = kWhite;
    sequencevisible = false;
    view->ForgetKeptPicture();
    quilt.reset(new QuiltManager);
    Glob::qmgr = quilt;
    quilt->Add(Square(Point(3, 3), 10));
    quilt->Add(Square(Point(10, 8), 6));
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column)
        quilt->Add(Zigzag(Point(2 + column * 9.5f, 4 + row * 8.5f), 6, 1.8f, 9));
    quilt->Add(Zigzag(Point(1, 12), 18, 1.7f, 2));  // across a row of the others
    // Placed a little off the origin: its cross overlaps the others'.
    quilt->Add(Zigzag(Point(30, 1), 2, 1, 2));
    quilt->patterns.back()->SetOffset(Point(0.3f, 0.2f), false);
    quilt->curpats.clear();
  }
  void TearDown() override {
    Glob::qmgr.reset();
    quilt.reset();
    view->ForgetKeptPicture();
    Drawing::TearDown();
  }
  // White with the wash over the top rows, clipped to the View, as the View
  // leaves the display before a screen draws the quilt.
  void Underlay() {
    Probe::Fill(under);
    SDL_Rect area = kViewArea;
    SDL_SetClipRect(gui::core::App::screen, &area);
    view->DrawTopBands();
  }
  // A quilt other than the open one is drawn whole, the picture kept of
  // the open one left as it is.
  std::vector<Uint32> Full() {
    Underlay();
    Glob::qmgr.reset();
    view->DrawQuilt(quilt, colour, sequencevisible);
    Glob::qmgr = quilt;
    return Shot();
  }
  std::vector<Uint32> Kept() {
    Underlay();
    view->DrawQuilt(quilt, colour, sequencevisible);
    return Shot();
  }
  // The kept drawing first (it may be drawn from the picture), then a full
  // drawing of the same state to compare with.
  void ExpectAsFull(const std::string& what) {
    const std::vector<Uint32> kept = Kept();
    EXPECT_EQ(0, Differing(kept, Full())) << what;
  }
  void Select(std::initializer_list<int> indices) {
    quilt->curpats.clear();
    for (int i : indices) quilt->curpats.push_back(quilt->patterns[size_t(i)]);
  }

  QuiltManagerPtr quilt;
  Color colour = kPathBlue;
  bool sequencevisible = false;
  Color under = kWhite;
};

TEST_F(KeptPictureTest, EveryPixelIsThatOfAFullDrawingAsTheSelectionChanges) {
  const struct {
    std::vector<int> selected;
    const char* what;
  } slide[] = {
      {{}, "nothing selected"},        {{4}, "the middle pattern"},  {{4}, "the same again"},
      {{9}, "the pattern across a row"}, {{0}, "a pattern at the corner"}, {{3, 9}, "two at once"},
      {{}, "the finger lifted"},
  };
  for (const auto& step : slide) {
    quilt->curpats.clear();
    for (int i : step.selected) quilt->curpats.push_back(quilt->patterns[size_t(i)]);
    ExpectAsFull(step.what);
  }
}

TEST_F(KeptPictureTest, AChangeOfQuiltViewColourOrWhatLiesUnderIsDrawn) {
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"a pattern moved", [this] { quilt->patterns[4]->SetOffset(Point(14, 15), false); }},
      {"a pattern turned",
       [this] { quilt->patterns[2]->SetRotation(float(M_PI) / 5, false); }},
      {"a pattern added", [this] { quilt->Add(Zigzag(Point(5, 5), 3, 1, 20)); }},
      {"a pattern removed", [this] { quilt->Remove(quilt->patterns[5]); }},
      {"a pattern faded", [this] { quilt->patterns[1]->SetFaded(true); }},
      {"a pattern hidden", [this] { quilt->patterns[7]->SetIsVisible(false); }},
      {"the block no longer current", [this] { quilt->curblocks.clear(); }},
      {"a block made current", [this] { quilt->curblocks.push_back(quilt->blocks[1]); }},
      {"a block brought to the top",
       [this] {
         BlockManagerPtr first = quilt->blocks[0];
         quilt->Remove(first);
         quilt->Add(first);
       }},
      {"a pattern brought to the top",
       [this] {
         PatternManagerPtr crossing = quilt->patterns[9];
         quilt->patterns.erase(quilt->patterns.begin() + 9);
         quilt->patterns.insert(quilt->patterns.begin(), crossing);
       }},
      {"the selection's order turned round", [this] { Select({9, 4}); }},
      {"a block faded", [this] { quilt->blocks[1]->SetFaded(true); }},
      {"patterns in the stitching order left to its drawing",
       [this] {
         sequencevisible = true;
         quilt->seqmgr->patinames.push_back(quilt->patterns[3]->GetIName());
       }},
      {"a background picture laid under",
       [this] {
         quilt->bgimage.img.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, 300, 200, 32, 0xFF0000, 0xFF00, 0xFF, 0),
                                  SDL_FreeSurface);
         SDL_FillRect(quilt->bgimage.img.get(), nullptr, 0x30C080);
         quilt->bgimage.center = Point(12, 14);
       }},
      {"zoomed in",
       [this] {
         view->dpi = 31;
         view->startx = 3;
         view->starty = 2;
         view->CalcEndAndViewpoints();
       }},
      {"moved sideways",
       [this] {
         view->startx = -4;
         view->CalcEndAndViewpoints();
       }},
      {"another colour", [this] { colour = Color(0, 160, 40, 255); }},
      {"start and end marks shown", [this] { view->showstartend = true; }},
      {"grey under the quilt", [this] { under = Color(200, 200, 200); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    Reset();
    Select({4});
    ExpectAsFull("before");
    c.change();
    ExpectAsFull("after the change");
    Select({8});
    ExpectAsFull("another pattern selected after the change");
  }
}

TEST_F(KeptPictureTest, ABackgroundPictureChangedUnderTheKeptPictureIsDrawn) {
  quilt->bgimage.img.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, 300, 200, 32, 0xFF0000, 0xFF00, 0xFF, 0),
                           SDL_FreeSurface);
  SDL_FillRect(quilt->bgimage.img.get(), nullptr, 0x30C080);
  quilt->bgimage.center = Point(12, 14);
  Select({4});
  ExpectAsFull("laid under");
  Select({5});
  ExpectAsFull("another pattern over it");
  for (const char* transparency : {"Low", "High"}) {
    quilt->bgimage.transparency = transparency;
    ExpectAsFull(transparency);
  }
  quilt->bgimage.rotation = 30;
  ExpectAsFull("turned");
  quilt->bgimage.img.reset();
  ExpectAsFull("taken away");
}

// The View painted white outside a block's outline, as a clip preview
// paints it, over the quilt's patterns and under the other blocks: as the
// block is dragged about, every pixel is that of a full drawing.
TEST_F(KeptPictureTest, TheWhiteOutsideADraggedOutlineIsThatOfAFullDrawing) {
  BlockManagerPtr dragged = quilt->blocks[1];
  auto draw = [&](bool full) {
    if (full) view->ForgetKeptPicture();
    Underlay();
    dragged->CalcTrans(0);
    std::vector<KeptPicture::Item> items;
    for (const PatternManagerPtr& p : quilt->patterns) view->AddObjectItems(items, *p, colour, 3);
    view->AddOutsideItems(items, dragged->pointstran[0]);
    // The dragged block's own lines would mark its old and new place: left
    // out, the painting must mark them itself.
    for (const BlockManagerPtr& b : quilt->blocks)
      if (b != dragged) view->AddObjectItems(items, *b, Color(0, 0, 0, 255), 1);
    view->DrawKept(std::move(items));
    return Shot();
  };
  draw(false);
  for (const Point& to : {Point(1.5f, 0.4f), Point(1.5f, 3), Point(-4, 2.6f), Point(9, -5)}) {
    dragged->SetOffset(to, false);
    dragged->tainted = true;
    const std::vector<Uint32> kept = draw(false);
    EXPECT_EQ(0, Differing(kept, draw(true))) << to.x << ", " << to.y;
  }
}

TEST_F(KeptPictureTest, AQuiltOpenedInsteadIsDrawnWhole) {
  Select({4});
  ExpectAsFull("the first quilt");
  quilt.reset(new QuiltManager);
  Glob::qmgr = quilt;
  quilt->Add(Zigzag(Point(4, 4), 3, 2, 6));
  ExpectAsFull("another quilt");
}

TEST_F(KeptPictureTest, ForgettingThePictureDrawsAll) {
  Select({4});
  ExpectAsFull("kept");
  view->ForgetKeptPicture();
  Select({6});
  ExpectAsFull("after forgetting");
}

}  // namespace
