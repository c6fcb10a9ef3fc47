/*
 * Checks the core Widget tree. It covers hit tests, the order in which children are offered events
 * and drawn, hiding, moving and stretching, and painting backgrounds, images and borders. It also
 * covers full-name lookups and the order of destruction. Probe widgets log each event they see and
 * their own destruction into a shared vector, and can accept or decline an event. Tests that read
 * pixels open a display through the fixture first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiFixture.h"
#include "gui/widgets/Widget.h"

namespace {

using gui::core::Rect;
using gui::widgets::Widget;
using guitest::GuiFixture;

// A widget that logs its own reactions and its destruction.
struct Probe : Widget {
  // The take flag decides whether this probe claims the events it sees, which lets a test make a
  // child decline so the next child is asked.
  Probe(Widget* parent, const std::string& name, const Rect& r, std::vector<std::string>* log, bool take = true)
      : Widget(parent, name, r), log(log), take(take) {}
  ~Probe() override { log->push_back("~" + name); }
  bool OnMouseButtonDown(const SDL_MouseButtonEvent*) override {
    log->push_back(name + " down");
    return take;
  }
  bool OnKeyDown(const SDL_KeyboardEvent*) override {
    log->push_back(name + " key");
    return take;
  }
  std::vector<std::string>* log;
  bool take;
};

class WidgetTest : public GuiFixture {
 protected:
  bool Touch(Widget& w, int x, int y) {
    // Only the type and position are set; the coordinates are cast to Uint16.
    SDL_MouseButtonEvent e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.x = Uint16(x);
    e.y = Uint16(y);
    return w.eventMouseButtonDown(&e);
  }
  std::vector<std::string> log;
};

// For the rectangle (10, 20, 30, 40), points are inside only when 10 < x < 40 and 20 < y < 60, so
// every edge counts as outside.
TEST_F(WidgetTest, EdgesOfTheRectangleAreOutside) {
  Widget w(nullptr, "w", Rect(10, 20, 30, 40));
  EXPECT_FALSE(w.IsInside(10, 30));
  EXPECT_FALSE(w.IsInside(20, 20));
  EXPECT_FALSE(w.IsInside(40, 30));
  EXPECT_FALSE(w.IsInside(20, 60));
  EXPECT_TRUE(w.IsInside(11, 21));
  EXPECT_TRUE(w.IsInside(39, 59));
}

// Children are asked in the order they were added, and the first one that accepts stops the
// search. The widget's own handler runs only when the point is in no child. A point outside the
// widget is not handled at all and returns false.
TEST_F(WidgetTest, FirstAddedOverlappingChildIsAskedFirst) {
  Probe root(nullptr, "root", Rect(0, 0, 200, 200), &log);
  Probe* a = new Probe(&root, "a", Rect(10, 10, 50, 50), &log, false);
  new Probe(&root, "b", Rect(20, 20, 50, 50), &log, true);
  EXPECT_TRUE(Touch(root, 30, 30));
  EXPECT_EQ((std::vector<std::string>{"a down", "b down"}), log);
  log.clear();
  a->take = true;
  EXPECT_TRUE(Touch(root, 30, 30));
  EXPECT_EQ(std::vector<std::string>{"a down"}, log);
  log.clear();
  // Outside every child: the widget's own reaction.
  EXPECT_TRUE(Touch(root, 150, 150));
  EXPECT_EQ(std::vector<std::string>{"root down"}, log);
  log.clear();
  EXPECT_FALSE(Touch(root, 250, 150));
  EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTest, HiddenParentHidesItsWholeTree) {
  OpenDisplay();
  Fill(Color(0, 0, 0));
  Probe root(nullptr, "root", Rect(0, 0, 100, 100), &log);
  Probe* child = new Probe(&root, "child", Rect(10, 10, 50, 50), &log);
  child->SetBackgroundColor(Color(255, 0, 0));
  root.Hide(false);
  // While the root is hidden, neither a mouse event nor a key event reaches any widget in its
  // tree.
  EXPECT_FALSE(Touch(root, 30, 30));
  SDL_KeyboardEvent key = {};
  EXPECT_FALSE(root.eventKeyDown(&key));
  root.eventBlit();
  // Even a direct Update on the child draws nothing while its parent is hidden.
  child->Update();
  EXPECT_EQ(0, Drawn(Rect(0, 0, 100, 100), Color(0, 0, 0)).w);
  EXPECT_TRUE(log.empty());
  root.Show(false);
  // After Show, the key event goes to the child first, and because the child accepts it, the root
  // never logs it.
  EXPECT_TRUE(root.eventKeyDown(&key));
  EXPECT_EQ(std::vector<std::string>{"child key"}, log);
}

// Children are drawn in the order they were added, so b covers the part it shares with a, while a
// still shows where they do not overlap.
TEST_F(WidgetTest, LastAddedChildIsDrawnOnTop) {
  OpenDisplay();
  Widget root(nullptr, "root", Rect(0, 0, 100, 100));
  Widget* a = new Widget(&root, "a", Rect(10, 10, 50, 50));
  Widget* b = new Widget(&root, "b", Rect(30, 30, 50, 50));
  a->SetBackgroundColor(Color(255, 0, 0));
  b->SetBackgroundColor(Color(0, 0, 255));
  root.Update();
  EXPECT_EQ(255, PixelAt(40, 40).GetB());
  EXPECT_EQ(255, PixelAt(15, 15).GetR());
}

// Under an 800 by 342 panel at x 0, a child of the 768-wide holder is scaled by 800 / 768: x 698
// becomes 727 and width 56 becomes 58. A 768-wide panel, a panel at x 10, or a panel 300 high
// leaves the child as it was given.
TEST_F(WidgetTest, PanelStretchesChildrenToItsWidth) {
  struct {
    Rect panel;
    Rect expected;
  } cases[] = {{Rect(0, 138, 800, 342), Rect(727, 80, 58, 30)},
               {Rect(0, 682, 768, 342), Rect(698, 80, 56, 30)},
               {Rect(10, 138, 800, 342), Rect(698, 80, 56, 30)},
               {Rect(0, 138, 800, 300), Rect(698, 80, 56, 30)}};
  for (const auto& c : cases) {
    Widget panel(nullptr, "panel", c.panel);
    Widget* holder = new Widget(&panel, "holder", Rect(0, 0, 768, 342));
    Widget child(holder, "child", Rect(698, 80, 56, 30));
    EXPECT_EQ(c.expected, child.GetRect()) << c.panel.x << " " << c.panel.w << " " << c.panel.h;
  }
}

// MoveChildren skips widgets marked as not moveable. Moving the root with SetRect keeps each
// child's relative offset, so the child, now 17, 20 inside the root, lands at 17, 20.
TEST_F(WidgetTest, AbsoluteRectangleFollowsMoves) {
  Widget root(nullptr, "root", Rect(100, 200, 300, 300));
  Widget* child = new Widget(&root, "child", Rect(10, 20, 30, 40));
  Widget* fixed = new Widget(&root, "fixed", Rect(5, 5, 5, 5));
  fixed->SetMoveable(false);
  EXPECT_EQ(Rect(110, 220, 30, 40), child->GetDstRect());
  root.MoveChildren(7, 0, false);
  EXPECT_EQ(Rect(117, 220, 30, 40), child->GetDstRect());
  EXPECT_EQ(Rect(105, 205, 5, 5), fixed->GetDstRect());
  root.SetRect(0, 0, 300, 300, false);
  EXPECT_EQ(Rect(17, 20, 30, 40), child->GetDstRect());
}

TEST_F(WidgetTest, BackgroundModifierAndBorders) {
  OpenDisplay();
  struct {
    int mod;
    int red;
  } mods[] = {{100, 100}, {50, 177}, {0, 100}, {-1, 255}};
  for (const auto& m : mods) {
    Widget w(nullptr, "w", Rect(0, 0, 40, 40));
    w.SetBackgroundColor(Color(100, 0, 0));
    w.SetBackgroundColorMod(m.mod);
    w.Update();
    EXPECT_EQ(m.red, PixelAt(20, 20).GetR()) << m.mod;
  }
  // A border is drawn in full green from the outer pixel inward. A size of 1 colours only the edge
  // pixel. Sizes 2 and 3 also colour the next pixel in, but never the pixel two in.
  for (int size : {1, 2, 3}) {
    Widget w(nullptr, "w", Rect(0, 0, 40, 40));
    w.SetBackgroundColor(Color(0, 0, 0));
    w.SetBorderSize(Uint8(size));
    w.Update();
    EXPECT_EQ(255, PixelAt(0, 20).GetG()) << size;
    EXPECT_EQ(255, PixelAt(39, 39).GetG()) << size;
    EXPECT_EQ(size >= 2 ? 255 : 0, PixelAt(1, 20).GetG()) << size;
    EXPECT_EQ(0, PixelAt(2, 20).GetG()) << size;
  }
}

// A background image gives its own colours where it is opaque and blends
// with the background colour where it is not, on a display with an alpha
// channel of its own (scaled) as on one without.
TEST_F(WidgetTest, BackgroundImagesKeepTheirColoursAndTheirSeeThroughPixels) {
  const Color below(0, 0, 200);
  for (double zoom : {1.0, 0.5}) {
    for (bool seethrough : {false, true}) {
      // Each pass opens a 768 by 1024 display at full and at half zoom, so the images are checked
      // both with the display's own scaling and without it.
      OpenDisplay(768, 1024, zoom);
      sdl::SurfacePtr image(SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, 8, 8, 32, 0x000000FF, 0x0000FF00,
                                                 0x00FF0000, 0xFF000000),
                            SDL_FreeSurface);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          sdl::putpixel(image.get(), x, y, SDL_MapRGBA(image->format, Uint8(30 * x), Uint8(30 * y), 7, 255));
      if (seethrough) sdl::putpixel(image.get(), 3, 3, SDL_MapRGBA(image->format, 200, 100, 0, 128));
      Widget w(nullptr, "w", Rect(0, 0, 8, 8));
      w.SetBackgroundColor(below);
      w.SetBackgroundImage(image);
      w.Update();
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          const Color c = PixelAt(x, y);
          if (seethrough && x == 3 && y == 3) {
            // Half-transparent (200, 100, 0) over the background (0, 0, 200) blends to about (100,
            // 50, 100).
            EXPECT_NEAR(c.GetR(), 100, 2) << zoom;
            EXPECT_NEAR(c.GetG(), 50, 2) << zoom;
            EXPECT_NEAR(c.GetB(), 100, 2) << zoom;
            continue;
          }
          // Blending an opaque pixel may land one step off its colour.
          const std::string where = std::to_string(x) + "," + std::to_string(y) + " zoom " + std::to_string(zoom) +
                                    (seethrough ? " with a see-through pixel" : "");
          EXPECT_NEAR(c.GetR(), 30 * x, 1) << where;
          EXPECT_NEAR(c.GetG(), 30 * y, 1) << where;
          EXPECT_NEAR(c.GetB(), 7, 1) << where;
        }
      // The app and SDL are closed so that the next pass can open a display with its own zoom.
      app.reset();
      SDL_Quit();
    }
  }
}

// A full name joins each ancestor's name with dots. FindChild needs the full name. FindChildSN
// also finds a direct child by its short name, but not a grandchild by its short name alone.
TEST_F(WidgetTest, FullNamesAndLookups) {
  Widget window(nullptr, "Utilities", Rect(0, 0, 768, 342));
  Widget* back = new Widget(&window, "back.but", Rect(0, 0, 10, 10));
  Widget* group = new Widget(&window, "group", Rect(0, 0, 10, 10));
  Widget* inner = new Widget(group, "inner", Rect(0, 0, 10, 10));
  EXPECT_EQ("Utilities.back.but", back->GetFullName());
  EXPECT_EQ(back, window.FindChild("Utilities.back.but"));
  EXPECT_EQ(back, window.FindChildSN("back.but"));
  EXPECT_EQ(inner, window.FindChild("Utilities.group.inner"));
  EXPECT_EQ(inner, window.FindChildSN("Utilities.group.inner"));
  EXPECT_EQ(nullptr, window.FindChildSN("inner"));
  EXPECT_EQ(nullptr, window.FindChild("back.but"));
  window.HideWidget("Utilities.group.inner", false);
  EXPECT_FALSE(inner->IsVisible());
  // Hiding a widget by its full name marks the window as needing an update.
  EXPECT_TRUE(window.NeedsUpdate());
  // Deleting the group also removes its inner child, which leaves only back.but.
  window.DeleteChild("Utilities.group");
  EXPECT_EQ(1u, window.GetChildren().size());
}

// The parent's destructor body logs first, then the children go in the order they were added, each
// with its own subtree first: ~root, ~a, ~a1, ~b.
TEST_F(WidgetTest, DestroyingAParentDestroysChildrenInOrder) {
  {
    Probe root(nullptr, "root", Rect(0, 0, 10, 10), &log);
    Probe* a = new Probe(&root, "a", Rect(0, 0, 10, 10), &log);
    new Probe(a, "a1", Rect(0, 0, 10, 10), &log);
    new Probe(&root, "b", Rect(0, 0, 10, 10), &log);
  }
  // The body of a destructor runs before its children go.
  EXPECT_EQ((std::vector<std::string>{"~root", "~a", "~a1", "~b"}), log);
}

}  // namespace
