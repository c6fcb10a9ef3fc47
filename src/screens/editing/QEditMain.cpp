/*
 * Runs the quilt's main screen: a window with six buttons in two columns leading to sewing,
 * realigning, saving, pattern and block editing and utilities. Each showing forces the zoom off,
 * drops an empty last block, disables Sew when there are no patterns and fits the whole quilt in
 * the view. While a finger is down, Pick keeps the nearest pattern in curpats and OnBlit draws it
 * in red with a name and size label; release clears the choice. Back autosaves a work in progress
 * or asks about unsaved work. Sew first keeps an unsaved copy and the work-in-progress file, then
 * shows Sequence.
 */
#include "screens/editing/QEditMain.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "model/PatternManager.h"
#include "model/QuiltManager.h"
#include "mrlib/filesystem.h"
#include "screens/editing/QuiltEditMenu.h"
#include "screens/base/WorkInProgress.h"
#include "view/View.h"

namespace fs = mrlib::filesystem;
using gui::core::Rect;
using gui::widgets::Button;

namespace {

const char kQEditInstructions[] = "QEditMain.instructions.label";
const char kTouchAPattern[] = "Touch a pattern to see its properties.";
// The folder for the copy of a quilt named UNSAVED, relative to the working directory.
const char kUnsavedFolder[] = "userdata/quilts/UNSAVED/";

}  // namespace

QEditMain::QEditMain() : Screen("QEditMain", Window, true) {}

void QEditMain::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  Button* back = AddBackAndHelpButtons(win.get());
  back->sigClick.connect(this, &QEditMain::BackClick);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Design/Sew Quilt",
                          gui::widgets::Label::Center);
  (new gui::widgets::BoldLabel(win.get(), "instructions.label", Rect(80, 50, 608, 30), "",
                               gui::widgets::Label::Center))
      ->SetVisible(false, false);
  const struct {
    const char* name;
    const char* text;
    int x, y;
    bool (QEditMain::*click)(Button*);
  } buttons[] = {
      {"sew.but", "Sew Quilt", 400, 122, &QEditMain::SewClick},
      {"realign.but", "Realign Quilt", 400, 192, &QEditMain::RealignClick},
      {"save.but", "Save Quilt/Pattern", 400, 262, &QEditMain::SaveClick},
      {"patternedit.but", "Add/Edit Pattern", 22, 122, &QEditMain::EditPatternClick},
      {"blockedit.but", "Add/Edit Block", 22, 192, &QEditMain::EditBlockClick},
      {"utilities.but", "Utilities", 22, 262, &QEditMain::UtilitiesClick},
  };
  for (const auto& b : buttons) {
    Button* button = new Button(win.get(), b.name, Rect(b.x, b.y, 354, 57), b.text, mbtype, 20, true, 0);
    button->sigClick.connect(this, b.click);
    // Buttons in the right-hand column are centred with the standard button type and right-aligned
    // otherwise.
    if (b.x == 400) button->SetAlignment(mbtype == Button::Standard ? Button::Center : Button::Right);
  }
}

bool QEditMain::OnShow(bool) {
  QuiltManager& quilt = *Glob::qmgr;
  Glob::ifmgr->RemoveAll("addblockpattern");
  subscreen = "MainScreen";
  UpdateView();
  DropEmptyLastBlock(quilt);
  if (quilt.patterns.empty())
    DisableButton("QEditMain.sew.but", "No pattern to sew.", "", false);
  else
    EnableButton("QEditMain.sew.but", false);
  // The whole quilt is fitted only after UpdateView has turned the zoom off.
  ShowWholeQuilt(quilt);
  RedrawView();
  return true;
}

void QEditMain::UpdateView() {
  showzoombut = true;
  // Every call switches the zoom off, so the screen always opens unzoomed.
  curzoomstate = ZoomOff;
  OnZoomOff();
  RedrawView();
  // These three buttons are shown every time, even for an empty quilt.
  for (const char* button : {"QEditMain.save.but", "QEditMain.realign.but", "QEditMain.utilities.but"})
    ShowWidget(button, false);
  // The whole window is repainted once, after widget changes that were each made without a redraw.
  win->Update();
}

void QEditMain::OnZoomOn() { SetTextWidget(kQEditInstructions, "Touch the screen to zoom.", false); }

void QEditMain::OnZoomOff() {
  // With no patterns there is nothing to touch, so the hint is hidden.
  if (Glob::qmgr->patterns.empty()) {
    HideWidget(kQEditInstructions, false);
  } else {
    SetTextWidget(kQEditInstructions, kTouchAPattern, false);
    ShowWidget(kQEditInstructions, false);
  }
}

void QEditMain::OnHide(bool) { Glob::view->SaveZoom(); }

// --- a finger on a pattern ---

void QEditMain::Pick(int x, int y) {
  QuiltManager& quilt = *Glob::qmgr;
  // TouchOnView turns the touch into quilt coordinates, and only patterns within kPickPixels
  // count.
  PatternManagerPtr pattern = quilt.GetPatternNearScreenPoint(TouchOnView(x, y), nullptr, "", kPickPixels);
  // The choice is cleared on every call, so a finger moved off all patterns selects none, and
  // while zoomed nothing is picked.
  quilt.curpats.clear();
  if (pattern && curzoomstate == ZoomOff) quilt.curpats.push_back(pattern);
  RedrawView();
}

bool QEditMain::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  mouseDown = true;
  printf("QEditMain::OnMouseButtonDown() Quilt coordinates: %f %f\n", Glob::view->InchX(event->x),
         Glob::view->InchY(event->y));
  Pick(event->x, event->y);
  const QuiltManager& quilt = *Glob::qmgr;
  if (!quilt.curpats.empty()) {
    const std::vector<PointList>& lists = quilt.curpats[0]->pointstran;
    // The first list's size is read only when a list exists.
    printf("QEditMain::OnMouseButtonDown() curpat: pointstran.size() %zu  pointstran[0].size() %zu\n", lists.size(),
           lists.empty() ? size_t(0) : lists[0].size());
  }
  return true;
}

bool QEditMain::OnMouseMotion(const SDL_MouseMotionEvent* event) {
  if (!mouseDown) return false;
  Pick(event->x, event->y);
  return true;
}

bool QEditMain::OnMouseButtonUp(const SDL_MouseButtonEvent*) {
  // A selection lasts only while the finger is down.
  Glob::qmgr->curpats.clear();
  RedrawView();
  mouseDown = false;
  return true;
}

bool QEditMain::OnBlit() {
  View& view = *Glob::view;
  view.DrawQuilt(Color(0, 90, 160, 255), false);
  const QuiltManager& quilt = *Glob::qmgr;
  // Without a selection only the quilt is drawn, with no label.
  if (quilt.curpats.empty()) return true;
  for (const PatternManagerPtr& pattern : quilt.curpats)
    view.DrawPM(pattern.get(), gui::core::App::screen, Color(255, 0, 0, 255), 3, true, false);
  DrawLabel();
  return true;
}

void QEditMain::DrawLabel() {
  View& view = *Glob::view;
  // Without the bold font or a screen surface no label is drawn.
  if (!view.arial16b || !gui::core::App::screen) return;
  gui::draw::Font& font = *view.arial16b;
  font.SetStyle(0);
  font.SetColor(0, 0, char(204));
  PatternManager& pattern = *Glob::qmgr->curpats[0];
  // PatternLabel gets the name, height and width, the view's width less 10 pixels, and the font's
  // measure of a text's width.
  const std::string text =
      PatternLabel(pattern.GetName(), pattern.GetHeight(), pattern.GetWidth(), view.Width() - 10,
                   [&font](const std::string& t) { return font.Width(t); });
  const int h = view.Height(), w = font.Width(text);
  // The box is the text's width plus 10 pixels wide and lies between 73 and 52 pixels above the
  // view's bottom: a translucent white fill, then a faint grey layer over it.
  sdl::box(gui::core::App::screen, 0, h - 73, w + 10, h - 52, Color(255, 255, 255, 180));
  sdl::box(gui::core::App::screen, 0, h - 73, w + 10, h - 52, Color(100, 100, 100, 30));
  // The text starts 6 pixels in from the left and 2 pixels below the box's top.
  font.Blit(text, 6, h - 71);
}

// --- leaving ---

bool QEditMain::BackClick(Button*) {
  QuiltManager& quilt = *Glob::qmgr;
  if (quilt.IsWorkInProgress()) {
    // The main menu is shown only when the autosave reports success; otherwise the screen stays.
    if (AutosaveWorkInProgress(quilt, "QEditMain::BackClick()")) Glob::ifmgr->ShowScreen("MainMenu");
    return true;
  }
  // Work that is already saved leaves without a question.
  if (!quilt.notsaved) {
    Glob::ifmgr->ShowScreen("MainMenu");
    return true;
  }
  gui::widgets::MessageBox box("MBYouHaveNotSavedYourWork", true);
  const std::string answer = box.Popup("You have not saved your work.", "Would you like to save now?", "Cancel", "No",
                                       "Yes");
  // Cancel stays on this screen, and any other unknown answer is only logged.
  if (answer == "Yes")
    Glob::ifmgr->ShowScreen("SaveQuiltOrPattern");
  else if (answer == "No")
    Glob::ifmgr->ShowScreen("MainMenu");
  else if (answer != "Cancel")
    printf("QEditMain::BackClick() Response code invalid: '%s'\n", answer.c_str());
  return true;
}

bool QEditMain::SewClick(Button*) {
  QuiltManager& quilt = *Glob::qmgr;
  // Only a quilt whose name begins with UNSAVED gets the copy.
  if (quilt.GetName().compare(0, 7, "UNSAVED") == 0) WriteUnsavedCopy();
  KeepWorkInProgressForSewing();
  Glob::ifmgr->ShowScreen("Sequence");
  return true;
}

// A new quilt that was never named keeps a copy of its own.
void QEditMain::WriteUnsavedCopy() {
  QuiltManager& quilt = *Glob::qmgr;
  // A work in progress is not marked unsaved; any other quilt is.
  quilt.notsaved = !quilt.IsWorkInProgress();
  std::error_code error;
  std::filesystem::create_directories(kUnsavedFolder, error);
  fs::remove_all(kUnsavedFolder, false);
  const std::string path = std::string(kUnsavedFolder) + "UNSAVED.vlp";
  // A failed write is only logged, and sewing goes on.
  if (WriteQuiltFlagged(quilt, path, false) != 0)
    printf("QEditMain::SewClick() could not write '%s'\n", path.c_str());
}

void QEditMain::KeepWorkInProgressForSewing() {
  QuiltManager& quilt = *Glob::qmgr;
  const std::string folder = std::string(kWorkInProgressFolder) + "/";
  // Without the folder, the quilt becomes the work in progress and is autosaved.
  if (!fs::exists(folder)) {
    quilt.SetWIP();
    AutosaveWorkInProgress(quilt, "QEditMain::SewClick()");
    return;
  }
  const std::vector<std::string> entries = fs::listdir(folder, true, false);
  // With the folder present, the autosave runs only when its first entry has this quilt's file
  // name; a folder holding any other file is left as it is.
  if (!entries.empty() && fs::leaf(entries[0]) == fs::leaf(WorkInProgressFile(quilt)))
    AutosaveWorkInProgress(quilt, "QEditMain::SewClick()");
}

bool QEditMain::SaveClick(Button*) {
  Glob::ifmgr->ShowScreen("SaveQuiltOrPattern");
  return true;
}

bool QEditMain::RealignClick(Button*) {
  Glob::ifmgr->currentmode = RealignMode;
  Glob::ifmgr->ShowScreen("ReAlign");
  return true;
}

bool QEditMain::EditBlockClick(Button*) {
  Glob::ifmgr->currentmode = BlockEditMode;
  Glob::ifmgr->ShowScreen("QEditMainBlock");
  return true;
}

bool QEditMain::EditPatternClick(Button*) {
  Glob::ifmgr->currentmode = PatternEditMode;
  Glob::ifmgr->ShowScreen("QEditMainPattern");
  return true;
}

bool QEditMain::UtilitiesClick(Button*) {
  Glob::ifmgr->curContext->Set("utilitymode", "1");
  Glob::ifmgr->ShowScreen("Utilities");
  return true;
}
