/*
 * A drawing editor with three pages, add, modify and delete, each holding modes, and a static
 * table of member-function pointers that routes mode behaviour by page and mode. SetMode runs the
 * leaving mode's exit step, then the new mode's enter step. Touch, release and drag events go to
 * the matching row after shared bookkeeping of the touch trace and snap point. UpdateView keeps
 * titles, instruction lines, button marks and editor visibility in step with activescreen and
 * mode. OnBlit draws the quilt with the marks of the current mode and any grabbed snap point.
 */
#include "screens/designer/Designer.h"

#include <cstdio>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/ScrollSetting.h"
#include "gui/widgets/Widget.h"
#include "model/QuiltManager.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;
using gui::widgets::ScrollSetting;

// One row per page and mode pair. SetMode uses the enter and exit members; the touch, release and
// drag handlers use the rest.
struct Designer::ModeHandlers {
  const char* page;
  const char* mode;
  void (Designer::*enter)();
  void (Designer::*exit)();
  bool (Designer::*down)(const SDL_MouseButtonEvent*);
  bool (Designer::*up)(const SDL_MouseButtonEvent*);
  // Drags of the add and delete modes get the event, those of the modify
  // modes the touch in inches: each row fills one of the two.
  bool (Designer::*drag)(const SDL_MouseMotionEvent*, bool, int, int);
  bool (Designer::*dragat)(entities::Point, bool, int, int);
};

namespace {

// Sideways travel of a value editor per step.
const int kEditorPixels = 10;

}  // namespace

const Designer::ModeHandlers* Designer::Handlers(const std::string& page, const std::string& mode) {
  // A linear search over six rows. The "main" page, or any unlisted pair, gives null, and then no
  // mode handler runs.
  static const ModeHandlers kModes[] = {
      {"add", "polyline", &Designer::OnEnterModeAddPolyline, &Designer::OnExitModeAddPolyline,
       &Designer::OnMouseButtonDownAddPolyline, &Designer::OnMouseButtonUpAddPolyline,
       &Designer::OnMouseMotionAddPolyline, nullptr},
      {"add", "arc", &Designer::OnEnterModeAddArc, &Designer::OnExitModeAddArc, &Designer::OnMouseButtonDownAddArc,
       &Designer::OnMouseButtonUpAddArc, &Designer::OnMouseMotionAddArc, nullptr},
      {"modify", "controlpoints", &Designer::OnEnterModeModifyControlPoints,
       &Designer::OnExitModeModifyControlPoints, &Designer::OnMouseButtonDownModifyControlPoints,
       &Designer::OnMouseButtonUpModifyControlPoints, nullptr, &Designer::OnMouseMotionModifyControlPoints},
      {"modify", "elements", &Designer::OnEnterModeModifyElements, &Designer::OnExitModeModifyElements,
       &Designer::OnMouseButtonDownModifyElements, &Designer::OnMouseButtonUpModifyElements, nullptr,
       &Designer::OnMouseMotionModifyElements},
      {"delete", "controlpoints", &Designer::OnEnterModeDeleteControlPoints,
       &Designer::OnExitModeDeleteControlPoints, &Designer::OnMouseButtonDownDeleteControlPoints,
       &Designer::OnMouseButtonUpDeleteControlPoints, &Designer::OnMouseMotionDeleteControlPoints, nullptr},
      {"delete", "elements", &Designer::OnEnterModeDeleteElements, &Designer::OnExitModeDeleteElements,
       &Designer::OnMouseButtonDownDeleteElements, &Designer::OnMouseButtonUpDeleteElements,
       &Designer::OnMouseMotionDeleteElements, nullptr},
  };
  for (const ModeHandlers& h : kModes)
    if (page == h.page && mode == h.mode) return &h;
  return nullptr;
}

// A snappoint of -1 means no snap point is grabbed; OnBlit draws snap marks only for values of 0
// or more.
Designer::Designer()
    : Screen("Designer", Window),
      snappoint(-1),
      snappointoriginal(entities::Point(), true, true),
      mcpinfluence(0),
      influencesw(nullptr),
      showdeleteundo(false),
      modifyelementmodesw(nullptr),
      modifyelementrotationsw(nullptr),
      modifyelementwidthsw(nullptr),
      modifyelementheightsw(nullptr),
      modangle(0) {}

void Designer::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &Designer::BackClick);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Designer", gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(win.get(), "instructiona.label", Rect(80, 50, 608, 30),
                              "Select your main operation below.", gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(win.get(), "instructionb.label", Rect(80, 80, 608, 30), "",
                              gui::widgets::Label::Center);
  const struct {
    const char* name;
    const char* text;
    int row;
    bool (Designer::*click)(Button*);
  } pagebuttons[] = {{"Add.but", "Add", 0, &Designer::AddClick},
                     {"Modify.but", "Modify", 1, &Designer::ModifyClick},
                     {"Delete.but", "Delete", 2, &Designer::DeleteClick}};
  // The page buttons sit at y 122, 192 and 262, one per row.
  for (const auto& b : pagebuttons)
    (new Button(win.get(), b.name, Rect(22, 122 + 70 * b.row, 100, 60), b.text, Button::Standard, kButtonFont, true,
                0))
        ->sigClick.connect(this, b.click);
  CreatePages();
  Button* finished =
      new Button(win.get(), "finished.but", Rect(637, 262, 117, 57), "Finished", Button::Standard, kButtonFont, true, 0);
  finished->SetName("Designer.finished.but");
  finished->sigClick.connect(this, &Designer::FinishedClick);
}

// The three pages share one area right of the page buttons: their own
// buttons in its left column, the value editors in its right one.
void Designer::CreatePages() {
  // Each page's children are looked up by UpdateView under full names such as
  // Designer.Add.Polyline.but.
  const Rect area(140, 122, 480, 200);
  screenadd.reset(new gui::widgets::Widget(win.get(), "Add", area));
  screenmodify.reset(new gui::widgets::Widget(win.get(), "Modify", area));
  screendelete.reset(new gui::widgets::Widget(win.get(), "Delete", area));
  const struct {
    gui::widgets::Widget* page;
    const char* name;
    const char* text;
    int column, row;
    bool (Designer::*click)(Button*);
  } buttons[] = {
      {screenadd.get(), "Polyline.but", "Polyline", 0, 0, &Designer::AddPolylineClick},
      {screenadd.get(), "Arc.but", "Arc", 0, 1, &Designer::AddArcClick},
      {screenadd.get(), "Pattern.but", "Pattern", 0, 2, &Designer::AddPatternClick},
      {screenmodify.get(), "ControlPoints.but", "Points", 0, 0, &Designer::ModifyControlPointsClick},
      {screenmodify.get(), "Elements.but", "Elements", 0, 1, &Designer::ModifyElementsClick},
      {screendelete.get(), "ControlPoints.but", "Points", 0, 0, &Designer::DeleteControlPointsClick},
      {screendelete.get(), "Elements.but", "Elements", 0, 1, &Designer::DeleteElementsClick},
      {screendelete.get(), "Delete.but", "Delete", 1, 0, &Designer::DeleteDeleteClick},
      {screendelete.get(), "Undo.but", "Undo", 1, 1, &Designer::DeleteUndoClick},
  };
  for (const auto& b : buttons) {
    // Column 0 lies at x 0 and column 1 at x 180, relative to the page. Delete's Undo button, for
    // example, sits at (180, 70).
    Button* button = new Button(b.page, b.name, Rect(180 * b.column, 70 * b.row, 160, 60), b.text, Button::Standard,
                                kButtonFont, true, 0);
    button->sigClick.connect(this, b.click);
  }
  const auto editor = [&](const char* name, int row, float min, float max, float val, float step, const char* text) {
    ScrollSetting* sw = new ScrollSetting(screenmodify.get(), name, Rect(180, 70 * row, 300, 60), min, max, val, step,
                                          text, "", kEditorPixels);
    AddSettingsWidget(sw);
    return sw;
  };
  // Influence and Mode share row 0, and Width and Rotation share row 1. UpdateView never shows two
  // editors of the same row at once: Influence belongs to the points mode, Mode to the elements
  // mode, Width and Height to the Move/Scale tool, and Rotation to the Rotate tool.
  influencesw = editor("Influence.sw", 0, 0, 10, 0, 0.25f, "Influence: ");
  influencesw->sigFloatChange.connect(this, &Designer::OnInfluenceChange);
  modifyelementmodesw = new ScrollSetting(screenmodify.get(), "Mode.sw", Rect(180, 0, 300, 60),
                                          {"Move/Scale", "Rotate", "Distort"}, "Mode: ", "", kEditorPixels);
  modifyelementmodesw->SetRollover(true);
  AddSettingsWidget(modifyelementmodesw);
  modifyelementmodesw->sigStringChange.connect(this, &Designer::OnModifyElementModeChange);
  modifyelementwidthsw = editor("Element.Width.sw", 1, 0.1f, 1000, 1, 0.1f, "Width: ");
  modifyelementheightsw = editor("Element.Height.sw", 2, 0.1f, 1000, 1, 0.1f, "Height: ");
  modifyelementrotationsw = editor("Element.Rotation.sw", 1, 0, 359, 0, 1, "Rotation: ");
  modifyelementrotationsw->SetRollover(true);
  modifyelementwidthsw->sigFloatChange.connect(this, &Designer::OnModifyElementWidthChange);
  modifyelementheightsw->sigFloatChange.connect(this, &Designer::OnModifyElementHeightChange);
  modifyelementrotationsw->sigFloatChange.connect(this, &Designer::OnModifyElementRotationChange);
}

bool Designer::OnShow(bool) {
  // Passing null hides all three pages, since none of them equals it.
  ShowPage(nullptr);
  SetMode("main", "");
  showzoombut = showgridbut = showsnapbut = true;
  curgridstate = GridOn;
  showdeleteundo = false;
  // A quilt manager is created when none exists. With no elements the view gets a fixed display
  // instead of a fit to the content.
  if (!Glob::qmgr) Glob::qmgr.reset(new QuiltManager);
  if (Glob::qmgr->pms.size() > 0)
    ZoomFull();
  else if (Glob::view)
    Glob::view->CalcDisplay(0, 0, 20, 20, false, 10);
  return true;
}

void Designer::SetMode(const std::string& page, const std::string& newmode) {
  printf("Designer::SetMode(%s, %s)\n", page.c_str(), newmode.c_str());
  std::string entered = newmode;
  // An empty mode takes the page's default: "add" gives polyline, "main" gives none, and any other
  // page gives controlpoints. For example, OpenPage("delete") enters delete/controlpoints.
  if (entered.empty()) entered = page == "add" ? "polyline" : page == "main" ? "" : "controlpoints";
  // The leaving row must be looked up before activescreen and mode are overwritten; otherwise its
  // exit step would be skipped.
  if (const ModeHandlers* old = Handlers(activescreen, mode)) (this->*old->exit)();
  activescreen = page;
  mode = entered;
  if (const ModeHandlers* now = Handlers(activescreen, mode)) (this->*now->enter)();
  UpdateView();
  RedrawView();
}

void Designer::ShowPage(const boost::shared_ptr<gui::widgets::Widget>& page) {
  for (const auto& p : {screenadd, screenmodify, screendelete}) p->SetVisible(p == page, false);
}

bool Designer::OpenPage(const std::string& page) {
  // Reopening the current page does nothing, so its chosen mode is kept.
  if (activescreen == page) return true;
  // Any page name other than "add" or "modify" shows the delete page.
  ShowPage(page == "add" ? screenadd : page == "modify" ? screenmodify : screendelete);
  SetMode(page, "");
  return true;
}

bool Designer::AddClick(Button*) { return OpenPage("add"); }
bool Designer::ModifyClick(Button*) { return OpenPage("modify"); }
bool Designer::DeleteClick(Button*) { return OpenPage("delete"); }

bool Designer::AddPolylineClick(Button*) {
  SetMode("add", "polyline");
  return true;
}

bool Designer::AddArcClick(Button*) {
  SetMode("add", "arc");
  return true;
}

bool Designer::ModifyControlPointsClick(Button*) {
  SetMode("modify", "controlpoints");
  return true;
}

bool Designer::ModifyElementsClick(Button*) {
  SetMode("modify", "elements");
  return true;
}

bool Designer::DeleteControlPointsClick(Button*) {
  SetMode("delete", "controlpoints");
  return true;
}

bool Designer::DeleteElementsClick(Button*) {
  SetMode("delete", "elements");
  return true;
}

// Back from the add page passes through SetMode while the page already reads
// "main", so the add mode is left without its exit step; the modify and
// delete pages keep their mode until the next SetMode.
bool Designer::BackClick(Button* button) {
  if (activescreen == "add") {
    screenadd->SetVisible(false, false);
    activescreen = "main";
    SetMode("main", "");
  } else if (activescreen == "modify" || activescreen == "delete") {
    (activescreen == "modify" ? screenmodify : screendelete)->SetVisible(false, false);
    activescreen = "main";
    UpdateView();
  } else {
    // From the main page, Back acts as Finished.
    return FinishedClick(button);
  }
  return true;
}

bool Designer::FinishedClick(Button* button) {
  Glob::ifmgr->DefaultBackHandler(button);
  return true;
}

int Designer::OnModifyElementModeChange(std::string newvalue, std::string) {
  printf("Designer::OnModifyElementModeChange() newval: %s\n", newvalue.c_str());
  // UpdateView then shows the Width and Height editors for Move/Scale, the Rotation editor for
  // Rotate, and neither for Distort.
  RebuildBox();
  UpdateSnapTo();
  UpdateView();
  RedrawView();
  return 0;
}

void Designer::Mark(const std::string& button, bool marked) { SetActiveWidget(button, marked, false); }

void Designer::UpdateView() {
  const std::string add = "Designer.Add.but", modify = "Designer.Modify.but", remove = "Designer.Delete.but";
  // Without the three page buttons nothing is updated, not even the title.
  if (!FindChildWidget(add) || !FindChildWidget(modify) || !FindChildWidget(remove)) {
    puts("Designer::UpdateView() Unable to find the Add, Modify or Delete Button, abort");
    return;
  }
  struct PageTexts {
    const char* title;
    const char* linea;
    const char* lineb;
  };
  PageTexts texts = {"Designer", "Select your main operation below.", ""};
  if (activescreen == "add")
    texts = {"Designer - Add", "Draw your PolyLine in the main", "screen area."};
  else if (activescreen == "modify")
    texts = {"Designer - Modify", "Modify stuff.", ""};
  else if (activescreen == "delete")
    texts = {"Designer - Delete", mode == "controlpoints" ? "Delete Points." : "Delete Elements.", ""};
  SetTextWidget("Designer.title.label", texts.title, false);
  // The arc mode keeps the instruction lines the add page showed before.
  if (!(activescreen == "add" && mode == "arc")) {
    SetTextWidget("Designer.instructiona.label", texts.linea, false);
    SetTextWidget("Designer.instructionb.label", texts.lineb, false);
  }
  Mark(add, activescreen == "add");
  Mark(modify, activescreen == "modify");
  Mark(remove, activescreen == "delete");

  if (activescreen == "add") {
    const std::string polyline = "Designer.Add.Polyline.but", arc = "Designer.Add.Arc.but";
    const std::string pattern = "Designer.Add.Pattern.but";
    if (!FindChildWidget(polyline) || !FindChildWidget(arc) || !FindChildWidget(pattern)) {
      puts("Designer::UpdateView() Add Polyline, Arc or Pattern button could not be found.");
      return;
    }
    Mark(polyline, mode == "polyline");
    Mark(arc, mode == "arc");
    Mark(pattern, false);
  } else if (activescreen == "modify") {
    const std::string points = "Designer.Modify.ControlPoints.but", elements = "Designer.Modify.Elements.but";
    if (!FindChildWidget(points) || !FindChildWidget(elements)) {
      puts("Designer::Updateview() Modify Unable to find some of the main buttons");
      return;
    }
    // The tool is compared by its option text, so changing the editor's option strings changes
    // which editors appear.
    const std::string tool = modifyelementmodesw->GetValString();
    const bool elementsmode = mode == "elements";
    const struct {
      const char* name;
      bool visible;
    } editors[] = {
        {"Designer.Modify.Influence.sw", mode == "controlpoints"},
        {"Designer.Modify.Mode.sw", elementsmode},
        {"Designer.Modify.Element.Width.sw", elementsmode && tool == "Move/Scale"},
        {"Designer.Modify.Element.Height.sw", elementsmode && tool == "Move/Scale"},
        {"Designer.Modify.Element.Rotation.sw", elementsmode && tool == "Rotate"},
    };
    for (const auto& e : editors) e.visible ? ShowWidget(e.name, false) : HideWidget(e.name, false);
    Mark(points, mode == "controlpoints");
    Mark(elements, elementsmode);
  } else if (activescreen == "delete") {
    Mark("Designer.Delete.ControlPoints.but", mode == "controlpoints");
    Mark("Designer.Delete.Elements.but", mode == "elements");
    // The Delete button appears only while at least one of the three mark lists holds something.
    const bool marked = !dpelements.empty() || !dbelements.empty() || !dcp.empty();
    marked ? ShowWidget("Designer.Delete.Delete.but", false) : HideWidget("Designer.Delete.Delete.but", false);
    showdeleteundo ? ShowWidget("Designer.Delete.Undo.but", false) : HideWidget("Designer.Delete.Undo.but", false);
  }
}

bool Designer::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  // Each touch drops any grabbed snap point and starts a new trace at the touch position.
  snappoint = -1;
  const entities::Point touch = Screen::TouchInches(event->x, event->y);
  mousetrace.clear();
  mousetrace.push_back(touch);
  const ModeHandlers* h = Handlers(activescreen, mode);
  // When no row matches, as on the main page, the touch is reported as unhandled.
  const bool handled = h && (this->*h->down)(event);
  SetSnapPointOffset(touch);
  RedrawView();
  return handled;
}

bool Designer::OnMouseButtonUp(const SDL_MouseButtonEvent* event) {
  snappoint = -1;
  const ModeHandlers* h = Handlers(activescreen, mode);
  const bool handled = h && (this->*h->up)(event);
  RedrawView();
  return handled;
}

// The modify modes get the finger moved by snapping; an element gesture
// that grabs its point during the drag gets its offset from the touch-down.
bool Designer::OnMouseMotion(const SDL_MouseMotionEvent* event) {
  // Motion without a press only drops the snap point.
  if (!mouseDown) {
    snappoint = -1;
    return true;
  }
  // While zoom is on, drags are swallowed and no mode handler runs.
  if (curzoomstate != ZoomOff) return true;
  entities::Point p = Screen::TouchInches(event->x, event->y);
  // A point equal to the last one is not added again, and the trace keeps raw positions because
  // snapping happens afterward.
  if (mousetrace.ps.empty() || !(mousetrace.back() == p)) mousetrace.push_back(p);
  p = SnapFinger(p);
  const int grabbed = snappoint;
  const ModeHandlers* h = Handlers(activescreen, mode);
  if (!h) return false;
  // Each row fills exactly one of drag and dragat, so whichever is set is called.
  if (!h->dragat) return (this->*h->drag)(event, mouseDown, mouseDownX, mouseDownY);
  const bool handled = (this->*h->dragat)(p, mouseDown, mouseDownX, mouseDownY);
  if (snappoint != grabbed && snappoint != -1) SetSnapPointOffset(Screen::TouchInches(mouseDownX, mouseDownY));
  return handled;
}

bool Designer::OnBlit() {
  View* view = Glob::view.get();
  QuiltManager* quilt = Glob::qmgr.get();
  // Without a view or a quilt nothing is drawn, but the blit still counts as handled.
  if (!view || !quilt) return true;
  view->DrawQuilt(Color(kQuiltColour), false);
  if (activescreen == "add") {
    for (unsigned i = 0; i < quilt->curpms.size(); i++)
      if (!quilt->curpms[i]->epoints.empty()) view->DrawEffectPoints(quilt->curpms[i]);
  } else if (mode == "controlpoints" && (activescreen == "modify" || activescreen == "delete")) {
    for (unsigned i = 0; i < quilt->pms.size(); i++) view->DrawEffectPoints(quilt->pms[i]);
  }
  if (activescreen == "modify" && mode == "elements") OnBlitModifyElements();
  if (activescreen == "delete" && !showdeleteundo) OnBlitDeleteMarks();
  // snappoint is checked against snapfrom's size, and the snap targets are drawn only while a
  // point is grabbed.
  if (snappoint >= 0 && size_t(snappoint) < snapfrom.size()) {
    if (snapfrom[size_t(snappoint)].visible) view->DrawCirclePoint(snapfrom[size_t(snappoint)], Color(kMarkColour), 3);
    for (const SnapPoint& t : snapto) view->DrawSquarePoint(t, Color(kMarkColour), 2);
  }
  return true;
}

PatternManagerPtr Designer::LastCurrentPattern() {
  // Null when there is no quilt manager or no current pattern; otherwise the last pattern in
  // curpats.
  if (!Glob::qmgr || Glob::qmgr->curpats.empty()) return PatternManagerPtr();
  return Glob::qmgr->curpats.back();
}
