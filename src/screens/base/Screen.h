#pragma once
#include <SDL/SDL.h>

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "entities/Point.h"
#include "gui/widgets/Button.h"
#include "sdl/sdl.h"
#include "gui/widgets/Window.h"
#include "view/View.h"

namespace gui {
namespace widgets {
class SettingsWidget;
}  // namespace widgets
}  // namespace gui

// The base of every screen: a control window named like the screen on the
// bottom panel, the arguments of the current visit, the result of a modal
// run, the state of the tools over the View and the helpers screens use to
// change their panels by widget name. Ordinary screens are shown with
// InterfaceManager::ShowScreen; modal ones run under RunModal until they call
// QuitModal with their result. The View hands touches, keys, focus changes
// and drawing to the screen on show through the Event...Handler entries.
class Screen {
 public:
  // The font size of a control window's buttons.
  static constexpr int kButtonFont = 20;
  // How near, in pixels, a touch must come to pick a pattern, block or point.
  static constexpr int kPickPixels = 20;
  // Path blue, the colour the open quilt is drawn in under a screen's work.
  static constexpr Uint32 kQuiltColour = 0x005AA0FFu;
  // Black, the colour of the quilt's blocks.
  static constexpr Uint32 kBlockColour = 0x000000FFu;
  // The width of the drawing surface, the layout width before there is one:
  // one page of a control window.
  static int DisplayWidth();
  // The operator keeps the zoom he set: configuration key "zoomlock" 1.
  static bool ZoomLocked();
  // A touch on the View, in pixels, as a point in inches of the quilt.
  static entities::Point TouchInches(int x, int y);

  enum ScreenType { Window = 0, Modal = 1 };
  enum ZoomMode { ZoomInMode = 0, ZoomOutMode = 1, TrueSizeMode = 2, PanMode = 3 };
  enum ZoomState { ZoomOn = 0, ZoomOff = 1 };
  enum ZoomValue { Zoom150 = 0, Zoom200 = 1, Zoom500 = 2 };
  enum RotationStep { One = 0, Five = 1, Thirty = 2, FortyFive = 3, SeventyTwo = 4, Ninety = 5 };
  enum DwellMode { DwellOff = 0, Dwell1 = 1, Dwell2 = 2, Dwell3 = 3 };

  // The roots of navigation pass clearContext: showing them empties the
  // navigation stack.
  Screen(const std::string& name, ScreenType type, bool clearContext = false);
  virtual ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Builds the control window `win` (named like the screen) and its widgets
  // and registers the screen once with InterfaceManager::AddScreen(this).
  virtual void CreateScreen() = 0;
  // Draws the screen's picture on the View; false lets the base draw the quilt.
  virtual bool OnBlit() { return false; }
  virtual bool OnBlitPost() { return false; }
  virtual bool OnMouseMotion(const SDL_MouseMotionEvent*) { return false; }
  virtual bool OnMouseButtonDown(const SDL_MouseButtonEvent*) { return false; }
  virtual bool OnMouseButtonUp(const SDL_MouseButtonEvent*) { return false; }
  virtual bool OnKeyDown(const SDL_KeyboardEvent*) { return false; }
  virtual bool OnActive(const SDL_ActiveEvent*) { return false; }
  // False refuses the showing: the caller goes back.
  virtual bool OnShow(bool) { return true; }
  virtual void AfterOnShow() {}
  virtual void OnHide(bool) {}
  // One short step of the screen's work loop; true when more work is waiting.
  virtual bool OnThreadLoop() { return false; }
  virtual void OnScreenLeftRightClick() {}
  virtual void OnPostScreenLeftRightClick() {}
  // Tools over the View switched on or off, and the toolbar's buttons.
  virtual void OnZoomOff() {}
  virtual void OnZoomOn() {}
  virtual void OnMeasureOff() {}
  virtual void OnMeasureOn() {}
  // The zoom tools' steps about View pixel (x, y); a screen may zoom its own way.
  virtual void ZoomIn(int x, int y, float val);
  virtual void ZoomOut(int x, int y, float val);
  // A square of the hardware model's true-size side about the pixel; the
  // View's fit result.
  virtual int ZoomTrue(int x, int y);
  virtual void ZoomFull();
  virtual void OnMinusFiftyPercentClick() {}
  virtual void OnZeroPercentClick() {}
  virtual void OnPlusFiftyPercentClick() {}
  // Step the active settings widget up or down.
  virtual void OnPlusClick();
  virtual void OnMinusClick();
  virtual void OnPlusMinusClick() {}
  virtual void OnLeftClick() {}
  virtual void OnRightClick() {}
  // `rs` is the signed rotation step in degrees.
  virtual void OnRotateClick(float) {}
  virtual void OnUpClick() {}
  virtual void OnDownClick() {}
  virtual void OnSettingsWidgetActivate(gui::widgets::SettingsWidget*) {}
  // A finished keypad entry; by default it becomes the active settings
  // widget's value.
  virtual void OnViewKeypadEnter(float newval);

  // --- lifecycle, called by the screen manager and the idle loop ---

  // Shows the screen; false when it refused (OnShow false) or the program is
  // ending. Going back keeps the arguments of the earlier visit.
  bool EventShowHandler(bool backpressed, std::vector<std::string> args);
  void EventHideHandler(bool backpressed);
  // One idle step: redraws a marked window, follows the needle, runs the
  // work loop.
  bool EventThreadLoop();
  void EventActiveHandler(const SDL_ActiveEvent* activeevent);

  // --- what the View forwards ---

  void EventMouseButtonDownHandler(const SDL_MouseButtonEvent* buttonevent);
  void EventMouseMotionHandler(const SDL_MouseMotionEvent* motion);
  void EventMouseButtonUpHandler(const SDL_MouseButtonEvent* buttonevent);
  bool EventKeyDownHandler(const SDL_KeyboardEvent* event);
  void EventBlitHandler();
  // Fits the View unless the operator's zoom holds the picture.
  bool CalcDisplay(float a, float b, float c, float d, bool smooth, float padpercent);
  bool CalcDisplayCenter(float a, float b, float c, float d, bool smooth, float padpercent);

  // --- accessors ---

  bool GetClearContext() const { return clearContext; }
  ScreenType GetScreenType() const { return screentype; }
  bool GetQuitModal() const { return modalquit; }
  void QuitModal(const std::string& data);
  void SetModalData(const std::string& data) { modaldata = data; }
  std::string GetModalData() const { return modaldata; }
  bool isActive() const { return active; }
  std::string GetName() const { return name; }
  // The screen shown before this one, for screens that return to their caller.
  std::string GetPreviousScreenName() const;
  const std::vector<std::string>& GetArgs() const { return screenargs; }
  boost::shared_ptr<gui::widgets::Window> GetWindow() const { return win; }
  boost::shared_ptr<gui::widgets::Window> GetHelpWindow() const { return helpwin; }
  void ShowScreen();
  void HideScreen();
  void Update();
  void SetDwellMode(DwellMode mode) { curdwellmode = mode; }
  void SetDwellOn() { dwellon = true; }
  int ShowHelpScreen();
  bool HelpBackHandler(gui::widgets::Button* but);

  // The ruler's read-out of the distance between its handles, in inches or,
  // when "units" is 1, in centimetres.
  std::string MeasureText() const;
  // "L: " and a length in inches, or in centimetres when "units" is 1.
  static std::string LengthText(double inches);

  // --- settings widgets: the touched one is what plus, minus and the keypad change ---

  int AddSettingsWidget(gui::widgets::SettingsWidget* widget);
  int SettingsWidgetClick(gui::widgets::SettingsWidget* widget);
  std::string GetActiveSettingsWidgetName();

  // --- widgets of the control window, by full dotted name ---

  gui::widgets::Widget* FindChildWidget(const std::string& name);
  void DisableButton(const std::string& name, const std::string& disablestr1, const std::string& disablestr2,
                     bool update);
  void EnableButton(const std::string& name, bool update);
  void UpdateWidget(const std::string& name);
  void SetActiveWidget(const std::string& name, bool active, bool update);
  std::string GetTextWidget(const std::string& name);
  void SetTextWidget(const std::string& name, const std::string& text, bool update);
  void HideWidget(const std::string& name, bool update);
  void ShowWidget(const std::string& name, bool update);

  // Widgets that live on the View, named after "View.".
  gui::widgets::Widget* CreateVW(const std::string& name);
  bool IsVisibleVW(const std::string& name);
  void HideVW(const std::string& name, bool update);
  void ShowVW(const std::string& name, bool update);

  // --- paging of control panels wider than the display ---

  void AddLeftRightButtons();
  bool IsScreenLeftAvailable();
  bool IsScreenRightAvailable();
  void UpdateLeftRightButtons();
  void MoveScreenOffsetTo(int screenoffsetdst, int steps, bool update);
  bool DefaultScreenLeftHandler(gui::widgets::Button* but);
  bool DefaultScreenRightHandler(gui::widgets::Button* but);

  // A motion board answered and is linked.
  static bool MotorsConnected();

  static int instancecount;
  static std::string swtype;
  static gui::widgets::Button::Type mbtype;
  static std::string screenstr;
  static int lastx, lasty;

  // The toolbar and keypad images, shared by every screen and loaded once;
  // the names ending in b are half-transparent copies.
  static sdl::SurfacePtr toolbar, keypad, auxkeypad;
  static sdl::SurfacePtr auxzoomoff, auxzoomon, auxzoomlock, auxzoomlocktoggle;
  static sdl::SurfacePtr auxzoomin, auxzoominb, auxzoomout, auxzoomoutb, auxzoomfull, auxzoomfullb, auxpan, auxpanb,
      auxzoomtrue, auxzoomtrueb;
  static sdl::SurfacePtr auxzoom150, auxzoom150b, auxzoom200, auxzoom200b, auxzoom500, auxzoom500b;
  static sdl::SurfacePtr auxgridoff, auxgridon, auxgrid1, auxgrid1b, auxgrid12, auxgrid12b, auxgrid14, auxgrid14b;
  static sdl::SurfacePtr auxsnapgridoff, auxsnapgridoffb, auxsnapgridon, auxsnapgridonb;
  static sdl::SurfacePtr auxplus, auxminus, auxplusminus;
  static sdl::SurfacePtr auxcw, auxccw, auxrot1, auxrot5, auxrot30, auxrot45, auxrot72, auxrot90;
  static sdl::SurfacePtr auxup, auxdown, auxleft, auxright, auxminus50, auxzero, auxplus50;
  static sdl::SurfacePtr auxmeason, auxmeasoff, auxmarkon, auxmarkoff, auxneedle;
  static sdl::SurfacePtr auxdwelloff, auxdwell1, auxdwell2, auxdwell3, auxdwellon;
  static sdl::SurfacePtr auxshowdwell, auxhidedwell, auxhidedwellb, auxshowtrace, auxhidetrace;

  // Where the toolbar's buttons, the zoom column, the keypad and the
  // project-time read-out lie, from the View's rectangle. Drawing an image
  // into one of them leaves the drawn size in it: the hit area.
  static SDL_Rect toolbarrect, zoomarect, zoombrect, zoomrect[6], gridarect, gridbrect, snaprect;
  static SDL_Rect auxrect0, auxrect1, auxrect2, auxrect3, auxrect4, auxkeypadrect;
  static SDL_Rect auxdwellrect, auxshowdwellrect, auxneedlerect, auxshowtracerect, auxmarkrect, auxmeasrect;
  static SDL_Rect keypadrect, keyrect[13], PTrect;

  bool mouseDown;
  Uint16 mouseDownX, mouseDownY;
  Uint16 zoomstart;
  bool mouseDownOnToolbar;
  std::vector<gui::widgets::SettingsWidget*> swlist;
  int screenoffset;
  bool active;
  bool modalquit;
  std::string modaldata;
  std::string name;
  std::string subscreen;
  boost::shared_ptr<gui::widgets::Window> win;
  boost::shared_ptr<gui::widgets::Window> helpwin;
  std::vector<std::string> screenargs;
  bool clearContext;
  float mag;
  float cx5, cy5, w5, h5;
  bool mag5mode;
  bool auxbarshown;
  bool showauxbar;
  bool panenebled;
  bool showleftrightbuttons;
  ScreenType screentype;
  entities::Point pandownpoint;
  bool showzoombut;
  ZoomMode curzoommode;
  ZoomState curzoomstate;
  ZoomValue curzoomvalue;
  bool showgridbut;
  GridMode curgridmode;
  GridState curgridstate;
  bool showsnapbut;
  SnapGridMode cursnapgridmode;
  bool aux0shown, aux12shown, aux34shown;
  bool showplusminus;
  bool showrotation;
  RotationStep currotationstep;
  float rotationstep;
  bool showupdown, showleftright, showallmoves, showoffset;
  bool snaponly;
  float curposx, curposy;
  bool showcrosshairs;
  bool showmeasurebut;
  bool measureon;
  bool firstmeasure;
  bool showtweakbut;
  bool needledrag;
  int mx0, my0, mx1, my1, mx2, my2;
  int measureend;
  bool showmarkbut, markon, markpushed;
  bool showdwellbut, dwellon, dwellpushed;
  DwellMode curdwellmode;
  bool showdwellpoints;
  bool showtrace;
  bool showneedlebut;
  bool snaptoneedle;
  bool showauxkeypad;
  bool showkeypad;
  bool keypadfinished;
  bool signchange;
  char keypadbuf[32];
  float keypadval;
  bool resetfaded;

 protected:
  // A keypad value as a whole number toward zero, held inside the int range.
  static int Truncated(float value);
  // Draws the View again, when there is one.
  static void RedrawView();
  // The control window's "back.but" top left and "help.but" top right, as
  // every screen has them; help opens the screen's help page, the back
  // button is handed back for the screen to connect.
  static gui::widgets::Button* AddBackAndHelpButtons(gui::widgets::Widget* parent);
  // Only the "help.but", for screens that are left another way.
  static void AddHelpButton(gui::widgets::Widget* parent);
  // Green lines across the View through the quilt point, as the needle's
  // cross-hair is drawn.
  static void DrawCrosshair(float x, float y);

 private:
  static bool AppEnding();
  // Fills the empty help window for the page and sub-mode on show.
  void BuildHelpPage();
  // Offers the toolbar tools of the active settings widget again.
  void ReactivateSettingsWidget();
  // True when this screen is the one the navigation stack names.
  bool IsCurrentScreen() const;

  // --- toolbar (ScreenToolbar.cpp) ---
  // Both edges count; a rectangle nothing was drawn into yet has no area.
  static bool Hits(const SDL_Rect& r, int x, int y);
  // Draws the image, if loaded, into the rectangle, which keeps the size drawn.
  static void Put(const sdl::SurfacePtr& image, SDL_Rect& r);
  static void LoadToolbarImages();
  static void PlaceToolbar(const View& view);
  bool AnyToolbarButton() const;
  bool GridPress(int x, int y);
  // Mark, dwell, trace, measure and needle: they record or toggle, and the
  // press goes on.
  void RecordingPresses(int x, int y);
  bool SlotPress(int x, int y, const bool pushed[5]);
  void NextRotationStep();
  void ToggleProjectPause();
  void DrawToolbar();
  void DrawSlotButtons();

  // --- zoom and pan (ScreenZoom.cpp) ---
  bool ZoomPress(int x, int y);
  void ZoomTap(int x, int y);
  void DragZoom(int y);
  void Pan(int x, int y);
  void DrawZoomTools();
  // Sets the requested area to w x h inches centred on View pixel (x, y)
  // and fits the View to it.
  int ZoomAbout(int x, int y, float w, float h, bool smooth);
  // Fits the View to the open quilt; 0 without anything to fit.
  static int FitViewToQuilt();

  // --- measure tool (ScreenMeasure.cpp) ---
  void ParkMeasureHandles();
  void MeasureButton();
  void NeedleButton();
  void PickMeasureHandle(int x, int y);
  void NudgeMeasureHandle(const bool pushed[5]);
  void FollowMeasureHandle(int x, int y);
  void DrawNeedleCrosshair();
  void DrawMeasureOverlay();

  // --- keypad (ScreenKeypad.cpp) ---
  bool KeypadButtonPress(int x, int y);
  bool KeypadPress(int x, int y);
  void PressKey(int key);
  void ToggleEntrySign();
  void DrawKeypad();
  gui::widgets::SettingsWidget* ActiveSettingsWidget();
  // Reads the needle into curposx, curposy while following it; true when read.
  bool FollowNeedle();
  // The widget of that full name; a missing one is logged for `operation`.
  gui::widgets::Widget* FindNamedWidget(const std::string& name, const char* operation);
  gui::widgets::Button* FindButton(const std::string& name, const char* operation);
  gui::widgets::Widget* FindViewWidget(const std::string& name);
  void ShowOrHideVW(const std::string& name, bool visible, bool update, const char* operation);
};
