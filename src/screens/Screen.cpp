/*
 * Provides the base that every screen builds on. It turns the App's and View's events into calls
 * of the screen's own hooks, and keeps the state that the toolbar tools share. EventShowHandler
 * resets the per-visit state and then asks OnShow; only when that succeeds does the window become
 * visible and join the App's event listeners, and EventHideHandler hides it, calls OnHide and
 * removes it again. Input and drawing reach a screen only while the interface manager's context
 * names it under screenstr, so many screens can exist while one acts. Static members hold settings
 * and the last touch position, shared by all screens.
 */
#include "screens/Screen.h"

#include <SDL/SDL_gfxPrimitives.h>

#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"

int Screen::instancecount = 0;
// Read once, by the first screen built while Glob::app exists.
std::string Screen::swtype;
// Read again by every constructor that finds Glob::app: ButtonLabel when the setting says so,
// Standard for any other value.
gui::widgets::Button::Type Screen::mbtype = gui::widgets::Button::ButtonLabel;
// Key under which the interface manager's context holds the current screen's name.
std::string Screen::screenstr = "screen";
// The last touch position is shared by every screen; a subclass field of the same name hides it.
int Screen::lastx = 0;
int Screen::lasty = 0;

namespace {

// Every event handler checks this first, so no screen works during shutdown.
bool AppEnding() { return gui::core::App::app && gui::core::App::app->IsShutdown(); }

void ListLast(gui::widgets::Window* window) {
  if (window && gui::core::App::app) gui::core::App::app->AddEventListener(window);
}

void Unlist(gui::widgets::Window* window) {
  if (window && gui::core::App::app) gui::core::App::app->RemoveEventListener(window);
}

// Does nothing without a View.
void RedrawView() {
  if (Glob::view) Glob::view->Update();
}

}  // namespace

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
  memset(keypadbuf, 0, sizeof keypadbuf);
  // Without Glob::app, construction stops here: there is no help window, mbtype is not read and
  // instancecount is not raised.
  if (!Glob::app) {
    printf("SCR::Screen(%s) no Glob::app available\n", name.c_str());
    fflush(stdout);
    return;
  }
  if (swtype.empty()) {
    swtype = Glob::app->ReadStr("settingswidget", "ButtonLabel");
    printf("Settings Widget Type '%s'\n", swtype.c_str());
  }
  mbtype = Glob::app->ReadStr("menubuttontype", "ButtonLabel") == "ButtonLabel" ? gui::widgets::Button::ButtonLabel
                                                                                 : gui::widgets::Button::Standard;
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
  // Arguments are replaced only on a forward show, so Back reuses those of the earlier visit.
  if (!backpressed) screenargs = args;
  for (const std::string& a : screenargs) std::cout << "[" << a << "] ";
  if (Glob::qmgr)
    std::cout << "  patterns: " << Glob::qmgr->curpats.size() << "(" << Glob::qmgr->patterns.size()
              << ")  blocks: " << Glob::qmgr->curblocks.size() << "(" << Glob::qmgr->blocks.size() << ")";
  std::cout << "\n";
  if (AppEnding()) return false;
  modalquit = false;
  FollowNeedle();

  showauxbar = showmeasurebut = showneedlebut = snaptoneedle = measureon = needledrag = false;
  showauxkeypad = showkeypad = signchange = false;
  firstmeasure = true;
  measureend = 0;
  // The measuring marks sit near the View's bottom centre: with a width of 768, mx1 is 332, mx2 is
  // 436 and mx0 is 354.
  if (Glob::view) {
    const int w = Glob::view->Width() / 2, h = Glob::view->Height();
    mx1 = w - 52, my1 = h - 64;
    mx2 = w + 52, my2 = h - 64;
    mx0 = w - 30, my0 = h - 83;
  }
  mag = 5.0f;
  mag5mode = false;
  active = true;
  mouseDown = mouseDownOnToolbar = false;
  if (helpwin) helpwin->SetVisible(false, false);
  curzoomstate = ZoomOff;
  if (Glob::view) Glob::view->showstartend = false;
  // When resetfaded is set, every quilt item is shown unfaded on each show.
  if (resetfaded && Glob::qmgr) Glob::qmgr->SetAllFaded(false);

  // A failed OnShow returns before the window is shown or listed, and the false return makes the
  // caller go back.
  if (!OnShow(backpressed)) {
    std::cout << "OnShow() returned false, go backwards\n";
    return false;
  }
  ReactivateSettingsWidget();
  // The window joins the App's listeners only after OnShow has set the screen up.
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

// Widgets are hidden before OnHide runs; the screen is marked inactive and unlisted only after it.
void Screen::EventHideHandler(bool backpressed) {
  printf("SCR::HideScreen(%s)\n", name.c_str());
  if (AppEnding()) return;
  showcrosshairs = mouseDown = mouseDownOnToolbar = false;
  if (Glob::view) Glob::view->showstartend = false;
  if (helpwin) helpwin->SetVisible(false, false);
  if (win) win->SetVisible(false, false);
  if (Glob::ifmgr) Glob::ifmgr->HideProgress(false);
  OnHide(backpressed);
  active = false;
  Unlist(win.get());
}

bool Screen::MotorsConnected() { return Glob::micro && Glob::micro->connected; }

// Reads the needle only when crosshairs are shown and the motors are connected, and reports
// whether it read.
bool Screen::FollowNeedle() {
  if (!showcrosshairs || !MotorsConnected()) return false;
  Glob::micro->GetXY(&curposx, &curposy);
  return true;
}

bool Screen::EventThreadLoop() {
  // Only a non-empty current screen name is required here, not that it names this screen.
  if (AppEnding() || !Glob::ifmgr || Glob::ifmgr->GetAll(screenstr).empty() || name.empty()) return false;
  if (win && win->NeedsUpdate()) win->Update();
  const bool following = FollowNeedle();
  // With snap-to-needle on, the measuring end follows the needle in screen pixels.
  if (following && showneedlebut && snaptoneedle && Glob::view) {
    mx2 = Glob::view->ScreenX(curposx);
    my2 = Glob::view->ScreenY(curposy);
  }
  const bool more = OnThreadLoop();
  // The redraw comes after OnThreadLoop, so it shows that call's changes.
  if (following) RedrawView();
  return more;
}

void Screen::EventActiveHandler(const SDL_ActiveEvent* activeevent) {
  if (!AppEnding()) OnActive(activeevent);
}

bool Screen::IsCurrentScreen() const { return Glob::ifmgr && Glob::ifmgr->GetAll(screenstr) == name; }

// Flag and data are set even on a screen that is not modal; the next show clears modalquit.
void Screen::QuitModal(const std::string& data) {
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

// --- what the View forwards: the touches the toolbar tools leave ---

void Screen::EventMouseButtonDownHandler(const SDL_MouseButtonEvent* buttonevent) {
  // mouseDown and the touch point are kept even when another screen is current.
  mouseDown = true;
  if (buttonevent) mouseDownX = buttonevent->x, mouseDownY = buttonevent->y;
  if (AppEnding() || !buttonevent || !IsCurrentScreen()) return;
  zoomstart = buttonevent->y;
  mouseDownOnToolbar = false;
  OnMouseButtonDown(buttonevent);
  // The last position is stored after the hook, so OnMouseButtonDown still sees the previous one.
  lastx = buttonevent->x;
  lasty = buttonevent->y;
}

void Screen::EventMouseMotionHandler(const SDL_MouseMotionEvent* motion) {
  if (AppEnding() || !motion) return;
  // Any held button keeps mouseDown true during motion.
  mouseDown = motion->state != 0;
  if (!IsCurrentScreen()) return;
  // Motion that began on the toolbar is not passed to the screen.
  if (!mouseDownOnToolbar) OnMouseMotion(motion);
  lastx = motion->x;
  lasty = motion->y;
}

// Input queued while the screen worked on the touch is dropped.
void Screen::EventMouseButtonUpHandler(const SDL_MouseButtonEvent* buttonevent) {
  mouseDown = false;
  if (AppEnding() || !buttonevent) return;
  // Panning is enabled only when zoom is on in pan mode.
  panenebled = curzoomstate == ZoomOn && curzoommode == PanMode;
  if (measureon && !snaptoneedle) measureend = 0;
  keypadfinished = false;
  if (IsCurrentScreen()) {
    if (!mouseDownOnToolbar) OnMouseButtonUp(buttonevent);
    mouseDownOnToolbar = false;
    lastx = buttonevent->x;
    lasty = buttonevent->y;
  }
  gui::core::App::PurgeEvents();
}

bool Screen::EventKeyDownHandler(const SDL_KeyboardEvent* event) { return IsCurrentScreen() && OnKeyDown(event); }

void Screen::EventBlitHandler() {
  if (AppEnding()) return;
  const std::string current = Glob::ifmgr ? Glob::ifmgr->GetAll(screenstr) : std::string();
  if (current.empty()) {
    printf("SCR::EventBlitHandler() Current context screen name is empty\n");
    return;
  }
  // Only the screen named current draws; every other instance returns here.
  if (current != name) return;
  View* view = Glob::view.get();
  if (!view) {
    printf("SCR::EventBlitHandler() Glob::view is NULL\n");
    return;
  }
  SDL_Surface* surface = gui::core::App::screen;
  // Without a picture of its own the screen gets the quilt fitted to the
  // View. Seam: the quilt and its selected patterns are drawn here once the
  // View draws quilts and patterns.
  if (!OnBlit() && Glob::qmgr) {
    view->DrawTopBands();
    // During a View transition the quilt is not fitted again.
    if (!view->transition) {
      Glob::qmgr->CalcDimensions();
      view->CalcDisplay(Glob::qmgr->minx, Glob::qmgr->miny, Glob::qmgr->width, Glob::qmgr->height, true, 10);
    }
  }
  if (showgridbut) view->DrawGrid(curgridstate, curgridmode, cursnapgridmode);
  // Each axis gets three lines: with x at 100, green lines at 100 and 101 and a dark one at 102
  // give the crosshair an edge.
  if (showcrosshairs && MotorsConnected() && surface) {
    const Sint16 x = Sint16(view->ScreenX(curposx)), y = Sint16(view->ScreenY(curposy));
    const Sint16 w = Sint16(view->Width()), h = Sint16(view->Height());
    for (Sint16 i = 0; i < 3; ++i) {
      const Uint8 green = i < 2 ? 200 : 0;
      lineRGBA(surface, Sint16(x + i), 0, Sint16(x + i), h, 0, green, 0, 150);
      lineRGBA(surface, 0, Sint16(y + i), w, Sint16(y + i), 0, green, 0, 150);
    }
  }
  // The tweak button shows only while measuring with a free end.
  showtweakbut = showmeasurebut && measureon && !snaptoneedle;
  // auxbarshown is cleared before OnBlitPost, so the post-draw step decides it afresh.
  auxbarshown = false;
  OnBlitPost();
}

// While the zoom button is shown and zoom is on, fitting is refused so the operator's zoom stays;
// the View's result comes back as true or false.
bool Screen::CalcDisplay(float a, float b, float c, float d, bool smooth, float padpercent) {
  if ((showzoombut && curzoomstate == ZoomOn) || !Glob::view) return false;
  return Glob::view->CalcDisplay(a, b, c, d, smooth, padpercent) != 0;
}

bool Screen::CalcDisplayCenter(float a, float b, float c, float d, bool smooth, float padpercent) {
  if ((showzoombut && curzoomstate == ZoomOn) || !Glob::view) return false;
  return Glob::view->CalcDisplayCenter(a, b, c, d, smooth, padpercent) != 0;
}

// Context 1 is the one below the current context, so this is the name of the screen shown before.
std::string Screen::GetPreviousScreenName() const {
  if (!Glob::ifmgr) return "";
  InterfaceManager::ContextPtr below = Glob::ifmgr->GetContext(1);
  return below ? below->Get("screen") : "";
}
