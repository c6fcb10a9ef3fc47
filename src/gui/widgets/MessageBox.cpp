/*
 * Builds, shows and tears down a modal message box. Popup clears the last answer and lets Setup
 * add the labels and buttons. It then either takes a scripted answer or runs modally; ButtonClick
 * and QuitMessageBox store an answer and call QuitModal. Afterwards Popup hides the box, purges
 * events, redraws the app and deletes the children, so each Popup starts from an empty box.
 */
#include "gui/widgets/MessageBox.h"

#include <SDL/SDL_gfxPrimitives.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/ScriptedAnswers.h"

namespace gui {
namespace widgets {

namespace {
const int kBoxWidth = 500;
const int kBoxHeight = 220;
}  // namespace

MessageBox::MessageBox(const std::string& boxName, bool bottom)
    : Window(boxName, nullptr, core::Rect(134, 60, kBoxWidth, kBoxHeight), "Modal") {
  bgtype = BGNone;
  SetBackgroundColor(Color(7, 35, 98, 255));
  SDL_Surface* screen = core::App::screen;
  if (!screen) return;
  const int x = (screen->w - kBoxWidth) / 2;
  // The initial rectangle is used only when there is no screen. Example: on an 800 by 768 screen,
  // x is 150, and y is 486 at the bottom or 103 otherwise.
  const int y = bottom ? screen->h - 282 : (screen->h - 562) / 2;
  SetRect(x, y, kBoxWidth, kBoxHeight, false);
}

MessageBox::~MessageBox() {}

void MessageBox::Setup(const std::string& message1, const std::string& message2, const std::string& str1,
                       const std::string& str2, const std::string& str3) {
  if (!message1.empty()) new Label(this, "MBLabel1", core::Rect(4, 25, 492, 40), message1, Label::Center);
  if (!message2.empty()) new Label(this, "MBLabel2", core::Rect(4, 65, 492, 40), message2, Label::Center);

  // The count of texts decides how many buttons there are; they take the
  // first texts in order.
  const std::string texts[3] = {str1, str2, str3};
  const int n = int(!str1.empty()) + int(!str2.empty()) + int(!str3.empty());
  // Row n holds the left edges for n buttons of width 111: one at 190, two at 90 and 290, three at
  // 35, 190 and 345. Row 0 is never used.
  static const int positions[4][3] = {{0, 0, 0}, {190, 0, 0}, {90, 290, 0}, {35, 190, 345}};
  for (int i = 0; i < n; ++i) {
    Button* b = new Button(this, "MBButton" + std::to_string(i + 1), core::Rect(Sint16(positions[n][i]), 130, 111, 53),
                           texts[i], Button::Standard, 20, true, 0);
    // The internal name is the button text, which ButtonClick returns as the answer.
    b->SetIName(texts[i]);
    b->SetAlignment(Button::Center);
    b->sigClick.connect(this, &MessageBox::ButtonClick);
  }
}

std::string MessageBox::Popup(const std::string& message1, const std::string& message2, const std::string& str1,
                              const std::string& str2, const std::string& str3) {
  std::cout << "MessageBox::Popup(" << message1 << ", " << message2 << ", " << str1 << ", " << str2 << ", " << str3
            << ")\n";
  // An answer left from an earlier popup must not stand for this one when a
  // key ends it without a button.
  buttonstr.clear();
  Setup(message1, message2, str1, str2, str3);
  SetVisible(true, true);
  std::string scripted;
  // A scripted answer skips RunModal entirely, but the box is still shown, hidden and cleared as
  // usual.
  if (ScriptedAnswers::Take(name, &scripted))
    buttonstr = scripted;
  else
    RunModal();
  SetVisible(false, true);
  core::App::PurgeEvents();
  if (core::App::app) core::App::app->RedrawAll();
  DeleteAllChildren();
  std::cout << "MessageBox::Popup() is DONE\n";
  return buttonstr;
}

bool MessageBox::ButtonClick(Button* but) {
  if (!but) return false;
  buttonstr = but->GetIName();
  QuitModal();
  return true;
}

void MessageBox::QuitMessageBox(const std::string& retstr) {
  buttonstr = retstr;
  QuitModal();
}

void MessageBox::Blit() {
  const Sint16 x = dstrect.x, y = dstrect.y;
  const int w = dstrect.w, h = dstrect.h;
  rectangleRGBA(core::App::screen, x, y, Sint16(x + w - 1), Sint16(y + h - 1), 224, 224, 224, 255);
  rectangleRGBA(core::App::screen, Sint16(x + 1), Sint16(y + 1), Sint16(x + w - 2), Sint16(y + h - 2), 128, 128,
                128, 255);
}

bool MessageBox::OnKeyDown(const SDL_KeyboardEvent* keyevent) {
  const SDLKey sym = keyevent->keysym.sym;
  printf("MessageBox::KeyDown(%d)\n", int(sym));
  switch (sym) {
    // Left Ctrl, and F3 or an unknown key, end the box with a fixed answer and consume the key.
    case SDLK_LCTRL:
      QuitMessageBox("SASPressed");
      return true;
    case SDLK_UNKNOWN:
    case SDLK_F3:
      QuitMessageBox("WEBPressed");
      return true;
    // Keypad Enter or * records a snapshot answer and runs fbgrab to save the screen. The box
    // stays open, so a later button or key replaces that answer.
    case SDLK_KP_ENTER:
    case SDLK_KP_MULTIPLY:
      buttonstr = "SNAPPressed";
      sdl::box(core::App::screen, 728, 1015, 768, 1022, Color(7, 35, 98, 255));
      if (system("/usr/bin/fbgrab screenshots/temp.png") != 0) printf("/usr/bin/fbgrab returned error.\n");
      return false;
    default:
      return false;
  }
}

}  // namespace widgets
}  // namespace gui
