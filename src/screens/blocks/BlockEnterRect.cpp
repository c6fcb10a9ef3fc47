/*
 * Builds a rectangular block from a width and a height typed on a keypad. Keypad presses edit the
 * text of the side named by mode. Enter, or touching the other side's button, commits that text
 * into width or height. UpdateView relabels both side buttons and enables Continue only when no
 * text is pending and both sides are at least 0.5. FinishedClick adds a four-corner closed block
 * centred where BlockCentre decides, fits the view to the current blocks and opens the modify
 * screen to move it.
 */
#include "screens/blocks/BlockEnterRect.h"

#include <cstdio>
#include <cstdlib>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Keyboard.h"
#include "gui/widgets/Label.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "mrlib/mrlib.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

// The smallest allowed side, matching the 0.5" named in the disabled Continue message.
const float kSmallestSide = 0.5f;

// strtod reads the leading number and ignores the rest; text with no number yields 0. For example,
// "12.5" gives 12.5 and "." gives 0.
float Reading(const std::string& text) { return float(strtod(text.c_str(), nullptr)); }

// Shows the typed text while entering, otherwise the stored value formatted by mrlib::display. For
// example, "Width" with typed "7" gives `Width: 7"`.
std::string SideText(const char* label, const std::string& typed, float value) {
  return std::string(label) + ": " + (typed.empty() ? mrlib::display(value) : typed) + "\"";
}

}  // namespace

// Both sides start at 10, and entry begins with the width.
BlockEnterRect::BlockEnterRect()
    : Screen("BlockEnterRect", Window),
      hbut(nullptr),
      wbut(nullptr),
      width(10.0f),
      height(10.0f),
      entry(false),
      mode("width") {}

BlockEnterRect::~BlockEnterRect() {}

void BlockEnterRect::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddBackAndHelpButtons(win.get())->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Manual Block Entry",
                          gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(win.get(), "instructions1.label", Rect(80, 50, 608, 30),
                              "Enter the width and height of the block.", gui::widgets::Label::Center);
  wbut = new Button(win.get(), "width.but", Rect(22, 192, 250, 57), "Width: 0.0\"", mbtype, 20, true, 0);
  wbut->sigClick.connect(this, &BlockEnterRect::WidthClick);
  hbut = new Button(win.get(), "height.but", Rect(22, 262, 250, 57), "Height: 0.0\"", mbtype, 20, true, 0);
  hbut->sigClick.connect(this, &BlockEnterRect::HeightClick);
  (new Button(win.get(), "finished.but", Rect(637, 262, 117, 57), "Continue", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &BlockEnterRect::FinishedClick);
  (new gui::widgets::Keypad(win.get(), "keypad", Rect(370, 88, 250, 234)))
      ->sigKeypadClick.connect(this, &BlockEnterRect::KeypadClick);
}

bool BlockEnterRect::OnBlit() {
  if (!Glob::view) return true;
  if (Glob::qmgr)
    Glob::view->DrawQuilt(Color(0x005AA0FFu), false);
  else
    Glob::ifmgr->ShowLogo();
  return true;
}

// Each visit discards any pending text and starts on the width. The stored width and height from
// the last visit are kept.
bool BlockEnterRect::OnShow(bool) {
  widthstr.clear();
  heightstr.clear();
  mode = "width";
  entry = false;
  showcrosshairs = false;
  UpdateView();
  RedrawView();
  return true;
}

std::string& BlockEnterRect::Typed() { return mode == "width" ? widthstr : heightstr; }

void BlockEnterRect::KeypadClick(std::string key) {
  entry = true;
  std::string& typed = Typed();
  // "clear" removes the last character. An emptied entry becomes "0", so the button shows 0 rather
  // than the stored value. For example, "12" goes to "1", then to "0".
  if (key == "clear") {
    if (!typed.empty()) typed.pop_back();
    if (typed.empty()) typed = "0";
  } else if (key == "enter") {
    // Enter commits the typed text to the side being entered, or keeps the stored value when
    // nothing was typed. It then moves to the other side and drops both texts.
    if (!typed.empty()) (mode == "width" ? width : height) = Reading(typed);
    mode = mode == "width" ? "height" : "width";
    entry = false;
    widthstr.clear();
    heightstr.clear();
  } else if (!key.empty()) {
    // The "0" placeholder is replaced by the first character typed. For example, "0" followed by
    // "5" gives "5". Only a key's first character is appended.
    if (typed == "0") typed.clear();
    typed += key[0];
  }
  UpdateView();
}

bool BlockEnterRect::WidthClick(Button*) {
  SwitchTo("width");
  return true;
}

bool BlockEnterRect::HeightClick(Button*) {
  SwitchTo("height");
  return true;
}

// For example, typing "8" for the width and then touching Height commits a width of 8. Touching
// the side already being entered discards its own typed text.
void BlockEnterRect::SwitchTo(const std::string& side) {
  const bool towidth = side == "width";
  std::string& other = towidth ? heightstr : widthstr;
  if (entry && !other.empty()) {
    (towidth ? height : width) = Reading(other);
    other.clear();
  }
  entry = false;
  (towidth ? widthstr : heightstr).clear();
  mode = side;
  UpdateView();
}

void BlockEnterRect::UpdateView() {
  ShowWidget("BlockEnterRect.keypad", false);
  ShowWidget("BlockEnterRect.instructions1.label", false);
  SetTextWidget("BlockEnterRect.instructions1.label", "Enter the width and height of the block.", false);
  SetActiveWidget("BlockEnterRect.width.but", mode == "width", false);
  SetActiveWidget("BlockEnterRect.height.but", mode == "height", false);
  SetTextWidget("BlockEnterRect.width.but", SideText("Width", widthstr, width), false);
  SetTextWidget("BlockEnterRect.height.but", SideText("Height", heightstr, height), false);
  // Pending text disables Continue first. After that, either side under 0.5 disables it; for
  // example, a width of 0.4 shows the size message.
  if (!widthstr.empty() || !heightstr.empty())
    DisableButton("BlockEnterRect.finished.but", "Please complete the entry by touching [Enter].", "", false);
  else if (width >= kSmallestSide && height >= kSmallestSide)
    EnableButton("BlockEnterRect.finished.but", false);
  else
    DisableButton("BlockEnterRect.finished.but", "Neither dimension can be smaller than 0.5\".", "", false);
  ShowWidget("BlockEnterRect.width.but", false);
  ShowWidget("BlockEnterRect.height.but", false);
  if (win) win->Update();
}

// Starts from the quilt's centre. With zoom lock set to 1, patterns present and a view, the centre
// becomes the middle of the shown area, converted through dpi from the view's start. Connected
// motors override both: the centre goes half the width right and half the height below (y minus)
// the needle.
entities::Point BlockEnterRect::BlockCentre() {
  QuiltManager& quilt = *Glob::qmgr;
  quilt.CalcDimensions();
  entities::Point centre = quilt.center;
  const View* view = Glob::view.get();
  if (Glob::app->ReadInt("zoomlock") == 1 && !(quilt.pms.size() == 0) && view) {
    centre.x = view->startx + (view->Width() / 2) / view->dpi;
    centre.y = view->starty + (view->Height() - view->Height() / 2) / view->dpi;
  }
  if (MotorsConnected()) {
    entities::Point needle;
    Glob::micro->GetXY(&needle.x, &needle.y);
    centre = entities::Point(needle.x + width * 0.5f, needle.y - height * 0.5f);
  }
  return centre;
}

bool BlockEnterRect::FinishedClick(Button*) {
  printf("Block width: %f height: %f\n", width, height);
  // Repeats UpdateView's size check, so too small a block is never added.
  if (width < kSmallestSide || height < kSmallestSide) return true;
  const entities::Point centre = BlockCentre();
  QuiltManager& quilt = *Glob::qmgr;
  BlockManagerPtr block(new BlockManager);
  quilt.Add(block);
  // The corners are (0,0), (w,0), (w,h), (0,h). The outline is closed and centred, so setting
  // offset places its centre at the computed point before the transform is committed.
  block->AddPoint(0, 0);
  block->AddPoint(width, 0);
  block->AddPoint(width, height);
  block->AddPoint(0, height);
  block->Close();
  block->CenterPoints(false);
  block->CalcTrans(0);
  block->offset = centre;
  block->tainted = true;
  block->CommitTrans();
  printf("BlockEnterRect Quilt minx: %.2f miny: %.2f width: %.2f height: %.2f\n", quilt.GetMinXCur(),
         quilt.GetMinYCur(), quilt.GetWidthCur(), quilt.GetHeightCur());
  // The view is fitted to the current blocks and the zoom saved, so the modify screen opens on the
  // new block.
  if (Glob::view) {
    Glob::view->CalcDisplay(quilt.GetMinXCur(), quilt.GetMinYCur(), quilt.GetWidthCur(), quilt.GetHeightCur(), true,
                            10);
    RedrawView();
    Glob::view->SaveZoom();
  }
  // The screen switches to block edit mode with the "alignblock" flag set. QScaler receives Block,
  // Move and the first show argument, or an empty string when there is none.
  Glob::ifmgr->currentmode = BlockEditMode;
  Glob::ifmgr->curContext->Setl("alignblock", 1);
  Glob::ifmgr->ShowScreen("QScaler", "Block", "Move", screenargs.empty() ? "" : screenargs[0]);
  return true;
}
