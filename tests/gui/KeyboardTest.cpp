/*
 * Tests the on-screen Keyboard and Keypad widgets: their key layout, the string each key sends
 * through its click signal, shift handling, and the mapping of physical key presses. Keys records
 * every string the widgets send, and most tests compare that list with the one they expect. Keys
 * are pressed in three ways. A test can call the click handlers directly, call OnKeyDown with a
 * built event, or push SDL events and drain the queue through the App with the board registered as
 * a listener, as the running program does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "gui/widgets/Keyboard.h"

namespace {

using gui::core::Rect;
using gui::widgets::Button;
using gui::widgets::Keyboard;
using gui::widgets::Keypad;
using guitest::BoardFixture;

struct Keys {
  // Appends each string a widget sends, in order.
  void Key(std::string k) { sent.push_back(k); }
  std::vector<std::string> sent;
};

class KeyboardTest : public BoardFixture {
 protected:
  Keyboard* MakeKeyboard(bool shift) {
    Keyboard* k = new Keyboard(board.get(), "kb", Rect(16, 50, 735, 235), shift);
    k->sigKeyboardClick.connect(&keys, &Keys::Key);
    return k;
  }
  static Button* Key(gui::widgets::Widget* w, const std::string& name) {
    // Looks the key up by its name. The static_cast assumes the named child is a Button.
    return static_cast<Button*>(w->FindChildSN(name));
  }
  static bool Physical(Keyboard* k, SDLKey sym, Uint16 unicode, SDLMod mod = KMOD_NONE) {
    // Zero-initialising leaves every unset field 0.
    SDL_KeyboardEvent e = {};
    e.type = SDL_KEYDOWN;
    e.keysym.sym = sym;
    e.keysym.mod = mod;
    e.keysym.unicode = unicode;
    return k->OnKeyDown(&e);
  }
  // Offers every queued event to the board the way the main loop does.
  void RunEvents() {
    // The board listens only while the queue drains.
    app->AddEventListener(board.get());
    while (SDL_PollEvent(nullptr)) app->ProcessNextEventNoBlock();
    app->RemoveEventListener(board.get());
  }
  Keys keys;
};

TEST_F(KeyboardTest, LayoutWithAndWithoutShift) {
  Keyboard* plain = MakeKeyboard(false);
  // The plain layout has 41 keys. The shifted one adds the shift and clr keys, making 43.
  EXPECT_EQ(41u, plain->GetChildren().size());
  EXPECT_EQ(nullptr, plain->FindChildSN("shift"));
  EXPECT_EQ(nullptr, plain->FindChildSN("clr"));
  // Positions are relative to the keyboard. Keys are 55 pixels wide, with rows 60 pixels apart and
  // each row starting at a different x. Enter, Space and Shift are double width (111).
  struct {
    const char* name;
    Rect rect;
    const char* text;
  } cases[] = {{"1", Rect(20, 0, 55, 55), "1"},       {"0", Rect(560, 0, 55, 55), "0"},
               {"del", Rect(680, 0, 55, 55), "Del"},  {"q", Rect(50, 60, 55, 55), "q"},
               {"p", Rect(590, 60, 55, 55), "p"},     {"period", Rect(650, 60, 55, 55), "."},
               {"l", Rect(560, 120, 55, 55), "l"},    {"ent", Rect(620, 120, 111, 55), "Enter"},
               {"z", Rect(170, 180, 55, 55), "z"},    {"space", Rect(590, 180, 111, 55), "Space"}};
  for (const auto& c : cases) {
    Button* b = Key(plain, c.name);
    ASSERT_NE(nullptr, b) << c.name;
    EXPECT_EQ(c.rect, b->GetRect()) << c.name;
    EXPECT_EQ(c.text, b->GetText()) << c.name;
  }
  Keyboard* shifted = MakeKeyboard(true);
  EXPECT_EQ(43u, shifted->GetChildren().size());
  EXPECT_EQ(Rect(50, 180, 111, 55), Key(shifted, "shift")->GetRect());
  EXPECT_EQ(Rect(20, 120, 55, 55), Key(shifted, "clr")->GetRect());
}

TEST_F(KeyboardTest, ShiftKeyboardStartsInUpperCaseAndLettersSendWhatTheyShow) {
  Keyboard* k = MakeKeyboard(true);
  EXPECT_TRUE(k->IsUppercase());
  // On a keyboard that starts upper case, the letter keys are named by their capitals.
  Button* q = Key(k, "Q");
  ASSERT_NE(nullptr, q);
  EXPECT_EQ("Q", q->GetText());
  EXPECT_TRUE(k->InternalKeyboardClick(q));
  // Pressing shift switches the keys to lower case, renaming them too, and sends nothing, so the
  // list still holds one entry.
  EXPECT_TRUE(k->InternalKeyboardClick(Key(k, "shift")));
  EXPECT_EQ(1u, keys.sent.size());
  EXPECT_EQ("q", q->GetText());
  EXPECT_EQ("q", q->GetName());
  k->InternalKeyboardClick(q);
  k->InternalKeyboardClick(Key(k, "ent"));
  EXPECT_FALSE(k->IsUppercase());
  EXPECT_EQ("q", q->GetText());
  // The keyboard stays lower case through later keys and Enter, and shift appears nowhere in the
  // sent list.
  EXPECT_EQ((std::vector<std::string>{"Q", "q", "ent"}), keys.sent);
}

TEST_F(KeyboardTest, EveryKeySendsItsText) {
  Keyboard* k = MakeKeyboard(true);
  struct {
    const char* key;
    const char* sent;
  } cases[] = {{"space", " "}, {"period", "."}, {"del", "del"}, {"clr", "clr"},
               {"ent", "ent"}, {"7", "7"},      {"-", "-"},     {"M", "M"}};
  for (const auto& c : cases) {
    keys.sent.clear();
    ASSERT_NE(nullptr, Key(k, c.key)) << c.key;
    EXPECT_TRUE(k->InternalKeyboardClick(Key(k, c.key)));
    EXPECT_EQ((std::vector<std::string>{c.sent}), keys.sent) << c.key;
  }
  // A null button is refused.
  EXPECT_FALSE(k->InternalKeyboardClick(nullptr));
}

TEST_F(KeyboardTest, PlainKeyboardStaysLowerCase) {
  Keyboard* k = MakeKeyboard(false);
  EXPECT_FALSE(k->IsUppercase());
  k->InternalKeyboardClick(Key(k, "m"));
  k->InternalKeyboardClick(Key(k, "ent"));
  EXPECT_EQ((std::vector<std::string>{"m", "ent"}), keys.sent);
  EXPECT_EQ("m", Key(k, "m")->GetText());
}

TEST_F(KeyboardTest, TouchOnAKeySendsIt) {
  MakeKeyboard(false);
  // The q key sits at (50, 60) inside the keyboard at (16, 50), so 20 pixels further in lands on
  // it.
  PushButton(SDL_MOUSEBUTTONDOWN, 16 + 50 + 20, 50 + 60 + 20);  // the q key
  RunEvents();
  EXPECT_EQ((std::vector<std::string>{"q"}), keys.sent);
}

TEST_F(KeyboardTest, PhysicalKeys) {
  Keyboard* k = MakeKeyboard(false);
  // The only keys taken are letters, digits, minus, period, space, backspace, delete and return.
  // Letters send the character from unicode, so shift gives a capital. Backspace sends "del",
  // delete "clr" and return "ent". A shifted digit, arrows, an accented letter and slash are
  // refused and send nothing.
  struct {
    SDLKey sym;
    Uint16 unicode;
    SDLMod mod;
    bool taken;
    const char* sent;
  } cases[] = {
      {SDLK_a, 'A', KMOD_LSHIFT, true, "A"}, {SDLK_a, 'a', KMOD_NONE, true, "a"},
      {SDLK_5, '5', KMOD_NONE, true, "5"},   {SDLK_MINUS, '-', KMOD_NONE, true, "-"},
      {SDLK_PERIOD, '.', KMOD_NONE, true, "."}, {SDLK_1, '!', KMOD_LSHIFT, false, ""},
      {SDLK_UP, 0, KMOD_NONE, false, ""},     {SDLK_e, 0xE9, KMOD_NONE, false, ""},
      {SDLK_SLASH, '/', KMOD_NONE, false, ""}, {SDLK_BACKSPACE, 8, KMOD_NONE, true, "del"},
      {SDLK_DELETE, 127, KMOD_NONE, true, "clr"}, {SDLK_RETURN, 13, KMOD_NONE, true, "ent"},
      {SDLK_SPACE, ' ', KMOD_NONE, true, " "},
  };
  for (const auto& c : cases) {
    keys.sent.clear();
    EXPECT_EQ(c.taken, Physical(k, c.sym, c.unicode, c.mod)) << c.sym;
    EXPECT_EQ(c.taken ? std::vector<std::string>{c.sent} : std::vector<std::string>(), keys.sent) << c.sym;
  }
}

TEST_F(KeyboardTest, PhysicalKeysReachTheKeyboardThroughTheEventLoop) {
  MakeKeyboard(true);
  // The F1 pushed between these is ignored, so only three strings arrive.
  PushKey(SDLK_b, KMOD_LSHIFT, 'B');
  PushKey(SDLK_BACKSPACE, KMOD_NONE, 8);
  PushKey(SDLK_F1);
  PushKey(SDLK_RETURN, KMOD_NONE, 13);
  RunEvents();
  EXPECT_EQ((std::vector<std::string>{"B", "del", "ent"}), keys.sent);
}

TEST_F(KeyboardTest, UnboundKeysStillTakeTheirPress) {
  // No slot is connected here, yet both the click and the physical key report the press as taken.
  Keyboard* k = new Keyboard(board.get(), "kb", Rect(16, 50, 735, 235), true);
  EXPECT_TRUE(k->InternalKeyboardClick(Key(k, "A")));
  EXPECT_TRUE(Physical(k, SDLK_a, 'a'));
  Keypad* pad = new Keypad(board.get(), "pad", Rect(500, 300, 230, 231));
  EXPECT_TRUE(pad->InternalKeypadClick(Key(pad, "5")));
}

TEST_F(KeyboardTest, KeypadSendsInternalNames) {
  Keypad* pad = new Keypad(board.get(), "pad", Rect(500, 300, 230, 231));
  pad->sigKeypadClick.connect(&keys, &Keys::Key);
  // The keypad has 13 keys.
  EXPECT_EQ(13u, pad->GetChildren().size());
  struct {
    const char* key;
    Rect rect;
    const char* text;
    const char* sent;
  } cases[] = {{"7", Rect(0, 0, 57, 57), "7", "7"},
               {"3", Rect(116, 116, 57, 57), "3", "3"},
               {"0", Rect(0, 174, 115, 57), "0", "0"},
               {"period", Rect(116, 174, 57, 57), ".", "."},
               {"clear", Rect(173, 0, 57, 115), "Clear", "clear"},
               {"enter", Rect(173, 116, 57, 115), "Enter", "enter"}};
  for (const auto& c : cases) {
    keys.sent.clear();
    Button* b = Key(pad, c.key);
    ASSERT_NE(nullptr, b) << c.key;
    EXPECT_EQ(c.rect, b->GetRect()) << c.key;
    EXPECT_EQ(c.text, b->GetText()) << c.key;
    EXPECT_TRUE(pad->InternalKeypadClick(b));
    EXPECT_EQ((std::vector<std::string>{c.sent}), keys.sent) << c.key;
  }
  EXPECT_FALSE(pad->InternalKeypadClick(nullptr));
  // A touch on the wide zero key's second column.
  keys.sent.clear();
  // x = 90 falls in the zero key's second column (58 to 114) and y = 200 in its row (174 to 230).
  PushButton(SDL_MOUSEBUTTONDOWN, 500 + 90, 300 + 200);
  app->AddEventListener(board.get());
  // Exactly one event is taken from the queue, the one just pushed.
  app->ProcessNextEventNoBlock();
  app->RemoveEventListener(board.get());
  EXPECT_EQ((std::vector<std::string>{"0"}), keys.sent);
}

}  // namespace
