/*
 * Tests Button on a black 768x400 board. Presses and keys are built here and handed straight to
 * the button's handlers. Clicks records each sigClick and returns a chosen result to the button.
 * DrawnOnBoard redraws the board and reports, through the fixture's Drawn, the rectangle of pixels
 * that are not black. The last test routes touches through the app's dispatch so that the panel's
 * stretched layout is exercised. TearDown clears any scripted popup answers before the board goes
 * away.
 */
#include <gtest/gtest.h>

#include <string>

#include "GuiFixture.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "gui/widgets/Window.h"

namespace {

using gui::core::Rect;
using gui::widgets::Button;
using gui::widgets::ScriptedAnswers;
using gui::widgets::Widget;
using gui::widgets::Window;
using guitest::GuiFixture;

struct Clicks {
  bool Click(Button* b) {
    ++count;
    last = b;
    // The value returned here becomes the result of the press, as the queued-events test shows.
    return result;
  }
  int count = 0;
  Button* last = nullptr;
  bool result = true;
};

class ButtonTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    OpenDisplay();
    board.reset(new Widget(nullptr, "board", Rect(0, 0, 768, 400)));
    board->SetBackgroundColor(Color(0, 0, 0));
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    board.reset();
    GuiFixture::TearDown();
  }
  Button* Make(const Rect& r, Button::Type type = Button::Standard, const std::string& text = "Go") {
    // The button is created with the board as its parent, so it goes away with the board or with
    // DeleteAllChildren.
    Button* b = new Button(board.get(), "b", r, text, type, 20, true, 0);
    b->sigClick.connect(&clicks, &Clicks::Click);
    return b;
  }
  static bool Press(Button* b, int x, int y) {
    SDL_MouseButtonEvent e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.x = Uint16(x);
    e.y = Uint16(y);
    return b->OnMouseButtonDown(&e);
  }
  static bool Key(Button* b, SDLKey sym, SDLMod mod, Uint8 scancode) {
    SDL_KeyboardEvent e = {};
    e.keysym.sym = sym;
    e.keysym.mod = mod;
    e.keysym.scancode = scancode;
    return b->OnKeyDown(&e);
  }
  // Only pixels that differ from the board's black count as drawn.
  Rect DrawnOnBoard() {
    board->Update();
    return Drawn(Rect(0, 0, 768, 400), Color(0, 0, 0));
  }
  std::unique_ptr<Widget> board;
  Clicks clicks;
};

// Width 9 is not drawn, width 10 is drawn, and height 9 is not drawn again, which puts the limit
// at 10 pixels on each axis.
TEST_F(ButtonTest, TooSmallButtonsAreNotDrawn) {
  Button* b = Make(Rect(100, 100, 9, 40));
  EXPECT_EQ(0, DrawnOnBoard().w);
  b->ChangeSize(10, 40, false);
  EXPECT_EQ(Rect(100, 100, 10, 40), DrawnOnBoard());
  b->ChangeSize(60, 9, false);
  EXPECT_EQ(0, DrawnOnBoard().w);
}

TEST_F(ButtonTest, StandardButtonFillsItsFaceAndFrame) {
  Make(Rect(100, 100, 111, 53));
  EXPECT_EQ(Rect(100, 100, 111, 53), DrawnOnBoard());
  // A pixel inside the face shows the standard yellow, (255,255,96).
  Color face = PixelAt(112, 112);
  EXPECT_EQ(Color(255, 255, 96).GetUint32(), face.GetUint32());
}

// With a deadband of 5, the 80x40 button at (100,100) clicks for x from 105 to 175 and y up to
// 135. Just outside that range, at x 104 and x 176, the touch is still taken but no click follows.
TEST_F(ButtonTest, DeadbandFiltersTouchesNearTheEdges) {
  Button* b = Make(Rect(100, 100, 80, 40));
  b->SetDeadband(5);
  struct {
    int x, y;
    bool clicks;
  } cases[] = {{105, 105, true}, {175, 135, true}, {104, 120, false}, {176, 120, false}};
  for (const auto& c : cases) {
    clicks.count = 0;
    EXPECT_TRUE(Press(b, c.x, c.y));
    EXPECT_EQ(c.clicks ? 1 : 0, clicks.count) << c.x << "," << c.y;
  }
}

// The label's square is as wide as its height, 40. It covers x 0 to 40 when aligned left, and x
// 260 to 299 when aligned right.
TEST_F(ButtonTest, LabelButtonReactsOnlyOnItsSquare) {
  Button* b = Make(Rect(0, 0, 300, 40), Button::ButtonLabel, "Setting");
  struct {
    Button::Alignment align;
    int x;
    bool clicks;
  } cases[] = {{Button::Left, 40, true},   {Button::Left, 41, false}, {Button::Right, 259, false},
               {Button::Right, 260, true}, {Button::Right, 299, true}};
  for (const auto& c : cases) {
    b->SetAlignment(c.align);
    clicks.count = 0;
    EXPECT_TRUE(Press(b, c.x, 20));
    EXPECT_EQ(c.clicks ? 1 : 0, clicks.count) << c.align << " " << c.x;
  }
  // A Standard button stays centred.
  Button* standard = Make(Rect(0, 50, 100, 40));
  // A Standard button ignores SetAlignment and stays centred.
  standard->SetAlignment(Button::Left);
  EXPECT_EQ(Button::Center, standard->GetAlignment());
}

TEST_F(ButtonTest, ClickHappensOnTheTouchAndDropsQueuedEvents) {
  Button* b = Make(Rect(100, 100, 80, 40));
  clicks.result = false;
  // Two events are queued before the press. The click empties the queue, the false result from
  // Clicks becomes the press's result, and the button is not left pressed.
  PushButton(SDL_MOUSEBUTTONUP, 120, 120);
  PushButton(SDL_MOUSEBUTTONDOWN, 300, 300);
  EXPECT_FALSE(Press(b, 120, 120));
  EXPECT_EQ(1, clicks.count);
  EXPECT_EQ(b, clicks.last);
  EXPECT_FALSE(b->GetPressed());
  SDL_Event e;
  EXPECT_EQ(0, SDL_PollEvent(&e));
  b->sigClick.clear();
  // With no slot connected, the press also returns false.
  EXPECT_FALSE(Press(b, 120, 120));
}

TEST_F(ButtonTest, BoundKeysClickWithoutModifiers) {
  Button* b = Make(Rect(100, 100, 80, 40));
  // The third argument is matched against the scancode. With 0, F5 clicks under any scancode; with
  // 42, F6 needs exactly 42. A held shift blocks the match.
  b->AddKeySym(SDLK_F5, KMOD_NONE, 0);
  b->AddKeySym(SDLK_F6, KMOD_NONE, 42);
  EXPECT_TRUE(Key(b, SDLK_F5, KMOD_NONE, 17));
  EXPECT_FALSE(Key(b, SDLK_F5, KMOD_LSHIFT, 17));
  EXPECT_FALSE(Key(b, SDLK_F6, KMOD_NONE, 17));
  EXPECT_TRUE(Key(b, SDLK_F6, KMOD_NONE, 42));
  EXPECT_FALSE(Key(b, SDLK_a, KMOD_NONE, 0));
  EXPECT_EQ(2, clicks.count);
}

TEST_F(ButtonTest, DisabledButtonExplainsItselfInsteadOfClicking) {
  Button* b = Make(Rect(100, 100, 80, 40));
  b->AddKeySym(SDLK_F5, KMOD_NONE, 0);
  struct {
    std::string line1, line2, shown;
  } cases[] = {{"", "", "MessageBox::Popup(This is disabled., , OK, , )"},
               {"No quilt open.", "Open one first.", "MessageBox::Popup(No quilt open., Open one first., OK, , )"}};
  for (const auto& c : cases) {
    // A disabled button shows a scripted popup, printed to stdout, instead of clicking, and still
    // takes the touch. Empty lines fall back to "This is disabled.".
    b->Disable(c.line1, c.line2, false);
    ScriptedAnswers::Script("MBButtonDisabled", "OK");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Press(b, 120, 120));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find(c.shown)) << out;
    EXPECT_EQ(0, clicks.count);
  }
  // A bound key still clicks a disabled button.
  EXPECT_TRUE(Key(b, SDLK_F5, KMOD_NONE, 0));
  EXPECT_EQ(1, clicks.count);
  b->Enable(false);
  Press(b, 120, 120);
  EXPECT_EQ(2, clicks.count);
}

TEST_F(ButtonTest, DisabledImageButtonIsFadedAndTextButtonGreyed) {
  Button* back = Make(Rect(100, 100, 56, 56), Button::Back);
  board->Update();
  // Sums two sampled channels. After Disable the sum must fall between a quarter and three
  // quarters of its bright value.
  const int bright = PixelAt(128, 10 + 100).GetR() + PixelAt(110, 128).GetG();
  back->Disable("", "", true);
  const int faded = PixelAt(128, 10 + 100).GetR() + PixelAt(110, 128).GetG();
  EXPECT_LT(faded, bright * 3 / 4);
  EXPECT_GT(faded, bright / 4);

  Button* text = Make(Rect(300, 100, 200, 60), Button::Standard, "IIIIIII");
  // Disabling a text button keeps its whole frame and draws its text in grey (150,150,150).
  text->Disable("", "", true);
  const Rect drawn = Drawn(Rect(300, 100, 200, 60), Color(0, 0, 0));
  EXPECT_EQ(Rect(300, 100, 200, 60), drawn);  // the frame is whole
  bool grey = false;
  for (int x = 330; x < 470 && !grey; ++x) {
    Color c = PixelAt(x, 128);
    grey = c.GetR() == 150 && c.GetG() == 150 && c.GetB() == 150;
  }
  EXPECT_TRUE(grey);
}

TEST_F(ButtonTest, KeyMarkerShowsOnButtonsWithKeys) {
  Button* b = Make(Rect(100, 100, 111, 53));
  board->Update();
  const Color plain = PixelAt(108 + 4, 107 + 5);
  b->AddKeySym(SDLK_F5, KMOD_NONE, 0);
  board->Update();
  // Binding a key changes a pixel near the face's top-left corner, where the key marker is drawn.
  EXPECT_NE(plain.GetUint32(), PixelAt(108 + 4, 107 + 5).GetUint32());
}

TEST_F(ButtonTest, VerticalTextStacksCharactersOneStepApart) {
  // Built with false where Make passes true, and with the text "II". The expected gap between the
  // tops of the two characters is their font height plus 2, minus 8.
  Button* b = new Button(board.get(), "v", Rect(100, 100, 60, 100), "II", Button::Standard, 20, false, 0);
  board->Update();
  const int step = b->GetFontHeight() + 2 - 8;
  // Rows holding the text colour, in the middle column of the button.
  std::vector<int> rows;
  for (int y = 107; y < 190; ++y) {
    bool text = false;
    for (int x = 110; x < 150 && !text; ++x) text = PixelAt(x, y).GetUint32() == Color(32, 64, 176).GetUint32();
    if (text) rows.push_back(y);
  }
  ASSERT_FALSE(rows.empty());
  int secondtop = -1;
  for (size_t i = 1; i < rows.size(); ++i)
    if (rows[i] != rows[i - 1] + 1) secondtop = rows[i];
  EXPECT_EQ(rows.front() + step, secondtop);
}

// A touch on a panel button through the app's dispatch, on displays of
// several sizes: layouts are stretched to the panel width.
TEST_F(ButtonTest, HitAreasFollowThePanelStretch) {
  // The layout is stretched to the panel width and truncated. At 800 wide, x 698 becomes 727 and
  // width 56 becomes 58; at 900 they become 817 and 65. The button's y of 80 is offset by the
  // display height minus 342.
  struct {
    int w, h;
    int left, width;  // of a button laid out at x 698, width 56
  } displays[] = {{768, 1024, 698, 56}, {800, 480, 727, 58}, {900, 1440, 817, 65}};
  for (const auto& d : displays) {
    board.reset();
    app.reset();
    SDL_Quit();
    OpenDisplay(d.w, d.h);
    Window panel("Panel", nullptr, Rect(), "Window");
    Button* b = new Button(&panel, "help.but", Rect(698, 80, 56, 40), "", Button::Help, 20, true, 0);
    b->sigClick.connect(&clicks, &Clicks::Click);
    panel.Show(false);
    app->AddEventListener(&panel);
    const int top = d.h - 342 + 80;
    EXPECT_EQ(Rect(Sint16(d.left), Sint16(top), Uint16(d.width), 40), b->GetDstRect()) << d.w;
    struct {
      int x;
      bool clicks;
    } touches[] = {{d.left, false}, {d.left + 1, true}, {d.left + d.width - 1, true}, {d.left + d.width, false}};
    for (const auto& t : touches) {
      clicks.count = 0;
      SDL_Event e = {};
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.x = Uint16(t.x);
      e.button.y = Uint16(top + 20);
      app->ProcessEvent(e);
      EXPECT_EQ(t.clicks ? 1 : 0, clicks.count) << d.w << " x " << t.x;
    }
    // The panel is removed from the app's listeners before it goes out of scope at the end of the
    // iteration.
    app->RemoveEventListener(&panel);
  }
}

}  // namespace

namespace {

// The text must lie within x 400 to 687, that is 400 + 354 - 57 - 10, left of the square. A
// fitting text must show nearly its full width and reach within 6 pixels of 687. A text that is
// far too long must still stay inside those bounds.
TEST_F(ButtonTest, LabelTextLiesWholeInItsRectangleBesideTheSquare) {
  // The re-align screen's "Manual Mode": its square at the right end, the
  // text right-aligned in (400, 687) left of it.
  const struct {
    const char* text;
    bool fits;
  } cases[] = {{"Manual Mode", true}, {"Manual Mode, a text far too long for its button", false}};
  // The first and last display columns holding white text pixels on the button's rows.
  auto textcolumns = [this] {
    int first = -1, last = -1;
    for (int x = 0; x < 768; ++x)
      for (int y = 125; y < 176; ++y) {
        if (PixelAt(x, y).GetUint32() != Color(255, 255, 255).GetUint32()) continue;
        if (first < 0) first = x;
        last = x;
      }
    return std::make_pair(first, last);
  };
  for (const auto& c : cases) {
    Button* b = Make(Rect(400, 122, 354, 57), Button::ButtonLabel, c.text);
    b->SetAlignment(Button::Right);
    board->Update();
    const std::pair<int, int> columns = textcolumns();
    ASSERT_GE(columns.first, 0) << c.text;
    EXPECT_GE(columns.first, 400) << c.text;
    EXPECT_LT(columns.second, 400 + 354 - 57 - 10) << c.text;
    if (c.fits) {
      EXPECT_GE(columns.second - columns.first, b->GetFont()->Width(c.text) - 6) << "the whole text";
      EXPECT_GT(columns.second, 400 + 354 - 57 - 10 - 6) << "against the square";
    }
    // Removing the button lets the next case's scan see only its own text.
    board->DeleteAllChildren();
  }
}

}  // namespace
