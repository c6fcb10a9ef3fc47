/*
 * Implements the shared lifecycle of a screen. The constructor reads the settings-widget and
 * menu-button types from the configuration, loads and places the toolbar and makes the help
 * window. EventShowHandler resets the tools over the View, asks the derived OnShow whether to go
 * on, then lists the control window with the App for events and shows it. EventHideHandler hides
 * both windows, calls OnHide and unlists the control window. EventThreadLoop runs one idle step,
 * and the destructor unlists both windows. The static members are shared by every screen.
 */
#include "screens/base/Screen.h"

#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"

// Raised at the end of a constructor that finds Glob::app, and lowered in each destructor.
int Screen::instancecount = 0;
// Empty until the first constructor reads "settingswidget"; later constructors skip the read, so
// the value holds for every screen.
std::string Screen::swtype;
// Rewritten by every constructor: ButtonLabel when "menubuttontype" reads "ButtonLabel", Standard
// for any other value.
gui::widgets::Button::Type Screen::mbtype = gui::widgets::Button::ButtonLabel;
std::string Screen::screenstr = "screen";
int Screen::lastx = 0;
int Screen::lasty = 0;

// Before the App has a surface, the layout width stands in for the display width.
int Screen::DisplayWidth() {
  return gui::core::App::screen ? gui::core::App::screen->w : gui::widgets::kLayoutWidth;
}

namespace {

// Both helpers do nothing for a null window or when there is no App, so they can be called on
// screens that never built a window.
void ListLast(gui::widgets::Window* window) {
  if (window && gui::core::App::app) gui::core::App::app->AddEventListener(window);
}

void Unlist(gui::widgets::Window* window) {
  if (window && gui::core::App::app) gui::core::App::app->RemoveEventListener(window);
}

}  // namespace

bool Screen::AppEnding() { return gui::core::App::app && gui::core::App::app->IsShutdown(); }

void Screen::RedrawView() {
  if (Glob::view) Glob::view->Update();
}

gui::widgets::Button* Screen::AddBackAndHelpButtons(gui::widgets::Widget* parent) {
  using gui::widgets::Button;
  // The back button is returned unconnected; the calling screen decides where back leads.
  Button* back = new Button(parent, "back.but", gui::core::Rect(20, 18, 59, 59), "", Button::Back, 20, true, 0);
  AddHelpButton(parent);
  return back;
}

void Screen::AddHelpButton(gui::widgets::Widget* parent) {
  using gui::widgets::Button;
  (new Button(parent, "help.but", gui::core::Rect(696, 18, 59, 59), "", Button::Help, 20, true, 0))
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultHelpHandler);
}

Screen::Screen(const std::string& screenname, ScreenType type, bool clears)
    : mouseDown(false),
      mouseDownX(0),
      mouseDownY(0),
      zoomstart(0),
      mouseDownOnToolbar(false),
      screenoffset(0),
      active(false),
      modalquit(false),
      name(screenname),
      clearContext(clears),
      mag(5.0f),
      cx5(0),
      cy5(0),
      w5(0),
      h5(0),
      mag5mode(false),
      auxbarshown(false),
      showauxbar(false),
      panenebled(false),
      showleftrightbuttons(true),
      screentype(type),
      pandownpoint(0, 0),
      showzoombut(false),
      curzoommode(TrueSizeMode),
      curzoomstate(ZoomOff),
      curzoomvalue(Zoom150),
      showgridbut(false),
      curgridmode(Grid1),
      curgridstate(GridOff),
      showsnapbut(false),
      cursnapgridmode(SnapGridOff),
      aux0shown(false),
      aux12shown(false),
      aux34shown(false),
      showplusminus(false),
      showrotation(false),
      currotationstep(One),
      rotationstep(1.0f),
      showupdown(false),
      showleftright(false),
      showallmoves(false),
      showoffset(false),
      snaponly(false),
      curposx(0),
      curposy(0),
      showcrosshairs(false),
      showmeasurebut(false),
      measureon(false),
      firstmeasure(true),
      showtweakbut(false),
      needledrag(false),
      mx0(0),
      my0(0),
      mx1(0),
      my1(0),
      mx2(0),
      my2(0),
      measureend(0),
      showmarkbut(false),
      markon(false),
      markpushed(false),
      showdwellbut(false),
      dwellon(false),
      dwellpushed(false),
      curdwellmode(DwellOff),
      showdwellpoints(false),
      showtrace(false),
      showneedlebut(false),
      snaptoneedle(false),
      showauxkeypad(false),
      showkeypad(false),
      keypadfinished(false),
      signchange(false),
      keypadval(0),
      resetfaded(true) {
  printf("SCR::Screen(%s)\n", name.c_str());
  // Zeroed so the first KeypadPress finds an empty buffer and writes the mark into it.
  memset(keypadbuf, 0, sizeof keypadbuf);
  if (!Glob::app) {
    printf("SCR::Screen(%s) no Glob::app available\n", name.c_str());
    fflush(stdout);
    // Without Glob::app the screen has no toolbar placement, no help window and is not counted;
    // the later null checks on helpwin cover this case.
    return;
  }
  if (swtype.empty()) {
    swtype = Glob::app->ReadStr("settingswidget", "ButtonLabel");
    printf("Settings Widget Type '%s'\n", swtype.c_str());
  }
  mbtype = Glob::app->ReadStr("menubuttontype", "ButtonLabel") == "ButtonLabel" ? gui::widgets::Button::ButtonLabel
                                                                                 : gui::widgets::Button::Standard;
  LoadToolbarImages();
  if (Glob::view) PlaceToolbar(*Glob::view);
  // Each screen gets its own help window, named after the screen plus ".Help".
  helpwin.reset(new gui::widgets::Window(name + ".Help", nullptr, gui::core::Rect(0, 682, 768, 341), "Window"));
  ++instancecount;
}

// A window left on the App's list would be offered events after it is gone.
Screen::~Screen() {
  printf("SCR::~Screen() name: %s instancecount: %d\n", name.c_str(), instancecount);
  --instancecount;
  Unlist(win.get());
  Unlist(helpwin.get());
}

// --- lifecycle ---

bool Screen::EventShowHandler(bool backpressed, std::vector<std::string> args) {
  std::cout << "SCR::EventShowHandler(" << name << ") FreeMem: " << DideveRid::FreeMem() << " ";
  // Going back keeps the arguments of the earlier visit: shown forward with {"a"} and later
  // reached by back, screenargs stays {"a"}.
  if (!backpressed) screenargs = args;
  for (const std::string& a : screenargs) std::cout << "[" << a << "] ";
  if (Glob::qmgr)
    std::cout << "  patterns: " << Glob::qmgr->curpats.size() << "(" << Glob::qmgr->patterns.size()
              << ")  blocks: " << Glob::qmgr->curblocks.size() << "(" << Glob::qmgr->blocks.size() << ")";
  std::cout << "\n";
  // While the program ends, the screen is not shown and none of its state is touched.
  if (AppEnding()) return false;
  modalquit = false;
  // Reads the needle only if the cross-hair was left on from an earlier visit and the motors are
  // connected.
  FollowNeedle();

  // Every show starts with the ruler, keypad and aux bar off and the ruler handles parked; OnShow,
  // called after this, may turn tools back on.
  showauxbar = showmeasurebut = showneedlebut = snaptoneedle = measureon = needledrag = false;
  showauxkeypad = showkeypad = signchange = false;
  firstmeasure = true;
  ParkMeasureHandles();
  mag = 5.0f;
  mag5mode = false;
  active = true;
  mouseDown = mouseDownOnToolbar = false;
  if (helpwin) helpwin->SetVisible(false, false);
  curzoomstate = ZoomOff;
  if (Glob::view) Glob::view->showstartend = false;
  // resetfaded is true by default; a screen that clears it keeps the patterns faded across shows.
  if (resetfaded && Glob::qmgr) Glob::qmgr->SetAllFaded(false);

  // A refusal leaves the control window hidden and unlisted, so it gets no events.
  if (!OnShow(backpressed)) {
    std::cout << "OnShow() returned false, go backwards\n";
    return false;
  }
  ReactivateSettingsWidget();
  if (win) {
    ListLast(win.get());
    win->SetVisible(true, true);
  }
  // Screens are shown without a View only in tests of the screen manager.
  if (!Glob::view)
    printf("SCR::EventShowHandler() Glob::view is NULL\n");
  else
    RedrawView();
  return true;
}

void Screen::EventHideHandler(bool backpressed) {
  printf("SCR::HideScreen(%s)\n", name.c_str());
  // While the program ends, OnHide is not called and active stays as it was.
  if (AppEnding()) return;
  showcrosshairs = mouseDown = mouseDownOnToolbar = false;
  if (Glob::view) Glob::view->showstartend = false;
  if (helpwin) helpwin->SetVisible(false, false);
  if (win) win->SetVisible(false, false);
  if (Glob::ifmgr) Glob::ifmgr->HideProgress(false);
  OnHide(backpressed);
  active = false;
  // Unlisted after OnHide, so OnHide still runs while the window is on the App's list.
  Unlist(win.get());
}

bool Screen::MotorsConnected() { return Glob::micro && Glob::micro->connected; }

bool Screen::FollowNeedle() {
  if (!showcrosshairs || !MotorsConnected()) return false;
  Glob::micro->GetXY(&curposx, &curposy);
  return true;
}

bool Screen::EventThreadLoop() {
  // False, meaning no more work, when ending, without an interface manager, when the navigation
  // stack names no screen, or when this screen has no name.
  if (AppEnding() || !Glob::ifmgr || Glob::ifmgr->GetAll(screenstr).empty() || name.empty()) return false;
  if (win && win->NeedsUpdate()) win->Update();
  const bool following = FollowNeedle();
  // With snap-to-needle on, the end handle (mx2, my2) is moved to the needle's View pixel on every
  // step.
  if (following && showneedlebut && snaptoneedle && Glob::view) {
    mx2 = Glob::view->ScreenX(curposx);
    my2 = Glob::view->ScreenY(curposy);
  }
  const bool more = OnThreadLoop();
  // Redrawn after the work step only while the needle is being read, so the cross-hair follows it.
  if (following) RedrawView();
  return more;
}

void Screen::EventActiveHandler(const SDL_ActiveEvent* activeevent) {
  if (!AppEnding()) OnActive(activeevent);
}

// Compares the "screen" value of the navigation stack with this screen's name.
bool Screen::IsCurrentScreen() const { return Glob::ifmgr && Glob::ifmgr->GetAll(screenstr) == name; }

void Screen::QuitModal(const std::string& data) {
  // A non-modal screen is only logged; the flag and data are still set.
  if (screentype != Modal)
    printf("Screen(%s)::QuitModal() This is not a Modal screen, not sure why this is being called\n", name.c_str());
  printf("Screen::QuitModal() screen: '%s'\n", name.c_str());
  modalquit = true;
  modaldata = data;
}

void Screen::ShowScreen() {
  if (win) win->SetVisible(true, false);
}

void Screen::HideScreen() {
  if (win) win->SetVisible(false, false);
}

void Screen::Update() {
  if (win) win->Update();
}

std::string Screen::GetPreviousScreenName() const {
  if (!Glob::ifmgr) return "";
  // Context 1 is the one below the top of the stack; none gives an empty name.
  InterfaceManager::ContextPtr below = Glob::ifmgr->GetContext(1);
  return below ? below->Get("screen") : "";
}
