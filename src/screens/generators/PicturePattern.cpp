/*
 * Lets the operator pick a picture from the picture folder and trace it into one stitch pattern
 * over two pages selected by `screenoffset`. On page 0 the list fills from the folder, a selection
 * loads `imgsurf` and its `viewsurf` preview, and `OnBlit` draws that preview. "Generate" sets
 * `screenoffset` to 1, traces into `newpat`, fits the view to it, and lets each settings widget
 * re-trace through `Retrace`. `UpdateView` shows and hides widgets to match the page, so it must
 * run after every change of `screenoffset`. "Finished" hands `newpat` to the quilt, and Back
 * either returns to page 0 or leaves the screen.
 */
#include "screens/generators/PicturePattern.h"

#include <sys/stat.h>

#include <cstdio>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/base/PictureFolder.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;
using gui::widgets::NewSettingsWidget;
using gui::widgets::SettingsWidget;

namespace {

// Full widget names carry the screen name as a prefix, matching `name` set in the constructor.
const char kDeleteButton[] = "PicturePattern.deleteimage.but";
const char kGenerateButton[] = "PicturePattern.generate.but";
const char kInstructionLabel[] = "PicturePattern.instruction.label";
// Buttons of page 0 only, without prefix; `UpdateView` prepends `name + "."`, and `finish.but` is
// handled apart.
const char* const kListButtons[] = {"deleteimage.but", "loadnew.but", "generate.but"};

// Removes every trailing slash, so "pics/a.png//" becomes "pics/a.png" and "/" becomes "", which
// then counts as no selection.
std::string WithoutTrailingSlash(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

// The widget pointers stay null until `CreateScreen`; `OnShow` refuses to show while the list box
// or scroll bar is missing.
PicturePattern::PicturePattern()
    : Screen("PicturePattern", Window),
      listbox(nullptr),
      scrollbar(nullptr),
      sizesw(nullptr),
      dimensionalsw(nullptr),
      resolutionsw(nullptr),
      contrastsw(nullptr),
      smoothsw(nullptr),
      directionsw(nullptr),
      filtersw(nullptr),
      clipsw(nullptr),
      invertsw(nullptr),
      invert(false) {
  // Only the starting value; `UpdateView` then ties the zoom button to page 1.
  showzoombut = true;
}

// `cursurf` may share its surface with `imgsurf` or `edgesurf`, so every pointer is released here
// to drop all of this screen's holds.
PicturePattern::~PicturePattern() {
  newpat.reset();
  edgesurf.reset();
  cursurf.reset();
  viewsurf.reset();
  imgsurf.reset();
}

void PicturePattern::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  // Back goes through `BackClick`, which first returns from page 1 to page 0 before it leaves the
  // screen.
  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &PicturePattern::BackClick);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Picture Pattern Generator",
                          gui::widgets::Label::Center);
  gui::widgets::BoldLabel* instruction = new gui::widgets::BoldLabel(
      win.get(), "instruction.label", Rect(80, 50, 608, 30), "", gui::widgets::Label::Center);
  instruction->SetFontColor(0, 255, 180);
  instruction->SetFontSize(25);
  scrollbar = new gui::widgets::ScrollBar<int>(win.get(), "scrollbar", Rect(22, 122, 59, 200), 0, 10, 0, 1, 6,
                                               gui::widgets::Vertical, gui::widgets::PlusMinus);
  // Both step sizes scroll the list the same way.
  scrollbar->sigMinorChange.connect(this, &PicturePattern::ScrollBarChange);
  scrollbar->sigMajorChange.connect(this, &PicturePattern::ScrollBarChange);
  listbox = new gui::widgets::ListBox(win.get(), "filelistbox", Rect(82, 125, 550, 189));
  listbox->SetBackgroundColor(Color(255, 255, 255, 255));
  listbox->sigSelectItem.connect(this, &PicturePattern::ListBoxSelect);
  // `generate.but` and `finish.but` share one rectangle; `UpdateView` shows just one of them,
  // chosen by page.
  const struct {
    const char* name;
    Rect rect;
    const char* text;
    bool (PicturePattern::*click)(Button*);
  } buttons[] = {{"deleteimage.but", Rect(638, 122, 120, 60), "Delete", &PicturePattern::DeleteImageClick},
                 {"loadnew.but", Rect(638, 192, 120, 60), "Load Image", &PicturePattern::LoadNewImagesClick},
                 {"generate.but", Rect(638, 262, 120, 60), "Generate", &PicturePattern::GenerateClick},
                 {"finish.but", Rect(638, 262, 120, 60), "Finished", &PicturePattern::FinishClick}};
  for (const auto& b : buttons)
    (new Button(win.get(), b.name, b.rect, b.text, Button::Standard, 20, true, 0))->sigClick.connect(this, b.click);

  // The settings sit over the list, scroll bar and page 0 buttons, and `UpdateView` swaps the two
  // groups.
  directionsw = NewSettingsWidget(swtype, win.get(), "direction.sw", Rect(22, 122, 250, 57),
                                  {"Height", "Density", "Wave", "Up", "Down", "Grid"}, "Mode: ", "");
  sizesw = NewSettingsWidget(swtype, win.get(), "size.sw", Rect(22, 192, 250, 57), 2, 500, 50, 2, "Lines: ", "");
  contrastsw = NewSettingsWidget(swtype, win.get(), "contrast.sw", Rect(22, 262, 250, 57), 0.1f, 10.0f, 1.0f, 0.1f,
                                 "Contrast: ", "");
  // Smooth and Clip share one place; Clip is shown on page 1 while Smooth stays hidden, though its
  // value still feeds the trace.
  smoothsw = NewSettingsWidget(swtype, win.get(), "smooth.sw", Rect(286, 122, 250, 57), 0, 100, 0, 1, "Smooth: ", "%");
  clipsw = NewSettingsWidget(swtype, win.get(), "clip.sw", Rect(286, 122, 250, 57), 0, 90, 0, 1, "Clip: ", "%");
  dimensionalsw = NewSettingsWidget(swtype, win.get(), "dimensional.sw", Rect(286, 192, 250, 57), 0.0f, 2.0f, 0.0f,
                                    0.1f, "Dimensional: ", "");
  resolutionsw = NewSettingsWidget(swtype, win.get(), "resolution.sw", Rect(286, 262, 250, 57), 0.1f, 100.0f, 2.0f,
                                   0.1f, "Resolution: ", "");
  filtersw = NewSettingsWidget(swtype, win.get(), "filter.sw", Rect(550, 122, 250, 57), {"Off", "On"}, "Edge: ", "");
  invertsw = NewSettingsWidget(swtype, win.get(), "invert.sw", Rect(550, 192, 250, 57), {"Off", "On"}, "Invert: ", "");
  for (SettingsWidget* widget :
       {directionsw, sizesw, contrastsw, smoothsw, clipsw, dimensionalsw, resolutionsw, filtersw, invertsw})
    AddSettingsWidget(widget);
  directionsw->sigStringChange.connect(this, &PicturePattern::DirectionChange);
  sizesw->sigIntChange.connect(this, &PicturePattern::SizeChange);
  contrastsw->sigFloatChange.connect(this, &PicturePattern::ContrastChange);
  smoothsw->sigIntChange.connect(this, &PicturePattern::SmoothChange);
  clipsw->sigIntChange.connect(this, &PicturePattern::ClipChange);
  dimensionalsw->sigFloatChange.connect(this, &PicturePattern::DimensionalChange);
  resolutionsw->sigFloatChange.connect(this, &PicturePattern::ResolutionChange);
  filtersw->sigStringChange.connect(this, &PicturePattern::FilterChange);
  invertsw->sigStringChange.connect(this, &PicturePattern::InvertChange);
  // Hidden from the start so page 0 never shows them before `UpdateView` runs.
  smoothsw->SetVisible(false, false);
  clipsw->SetVisible(false, false);
}

// Always resets to page 0 with no selection, which is why Back, Load and Delete call it to
// refresh.
bool PicturePattern::OnShow(bool) {
  showleftrightbuttons = false;
  showcrosshairs = false;
  curfilename.clear();
  screenoffset = 0;
  viewsurf.reset();
  imgsurf.reset();
  if (!listbox) {
    printf("PicturePattern::OnShow() listbox is NULL, aborting.\n");
    return false;
  }
  if (!scrollbar) {
    printf("PicturePattern::OnShow() scrollbar is NULL, aborting.\n");
    return false;
  }
  FillList();
  // `invert` starts false but the widget may still read "On" from an earlier visit, and
  // `InvertChange` only fires on a change.
  invert = invertsw->GetValString() == "On";
  // With `screenoffset` at 0 this also drops any traced `newpat`.
  UpdateView();
  return true;
}

void PicturePattern::FillList() { picturefolder::Fill(*this, listbox, scrollbar, kDeleteButton, kGenerateButton); }

void PicturePattern::OnHide(bool) { curfilename.clear(); }

bool PicturePattern::ListBoxSelect(gui::widgets::ListBoxItem* item, std::string itemname) {
  printf("PicturePattern::ListBoxSelect(item, %s) itemtext: %s\n", itemname.c_str(), item->GetText().c_str());
  // The item text is used as the path of the picture.
  LoadImage(item->GetText());
  RedrawView();
  return true;
}

// Read afresh every time: the list shows one picture at a time, and a file
// replaced in the folder is seen as it is now.
void PicturePattern::LoadImage(const std::string& filename) {
  // Dropped first so that a failed load leaves no earlier picture behind: `OnBlit` then draws with
  // null surfaces and tracing does nothing.
  viewsurf.reset();
  imgsurf.reset();
  // Set even when loading fails, so later delete and enable checks still use this name.
  curfilename = filename;
  imgsurf = sdl::imageloadfresh(filename);
  if (!imgsurf) {
    printf("PicturePattern::LoadImage(%s) Failed to load image\n", filename.c_str());
    return;
  }
  viewsurf = picturefolder::Preview(imgsurf.get());
}

void PicturePattern::ScrollBarChange(int newval) {
  printf("Selector::ScrollBarChange() newval: %d\n", newval);
  // The list follows the scroll bar's position one to one.
  listbox->ScrollTo(unsigned(newval));
}

void PicturePattern::UpdateView() {
  const SettingsWidget* values[] = {directionsw, sizesw, contrastsw, clipsw, dimensionalsw, resolutionsw, filtersw,
                                    invertsw};
  // Page 1 is any `screenoffset` above 0.
  const bool settings = screenoffset > 0;
  // Leaving page 1 discards the traced line, so "Finished" only ever adds a line traced on page 1.
  if (!settings) newpat.reset();
  for (const SettingsWidget* widget : values)
    if (settings)
      ShowWidget(name + "." + widget->GetName(), false);
    else
      HideWidget(name + "." + widget->GetName(), false);
  scrollbar->SetVisible(!settings, false);
  listbox->SetVisible(!settings, false);
  for (const char* button : kListButtons)
    if (settings)
      HideWidget(name + "." + button, false);
    else
      ShowWidget(name + "." + button, false);
  if (settings) {
    ShowWidget(name + ".finish.but", false);
    SetTextWidget(kInstructionLabel, "", false);
    const std::string mode = directionsw->GetValString();
    // Resolution is offered only for these three modes, though the trace reads it in every mode.
    if (mode == "Height" || mode == "Density" || mode == "Wave")
      ShowWidget(name + ".resolution.sw", false);
    else
      HideWidget(name + ".resolution.sw", false);
    HideWidget(name + ".smooth.sw", false);
    struct stat st;
    const std::string file = WithoutTrailingSlash(curfilename);
    // The button is enabled only when the chosen path exists now; an empty name or a failing
    // `stat` disables it with a hint.
    if (!file.empty() && stat(file.c_str(), &st) == 0)
      EnableButton(kDeleteButton, false);
    else
      DisableButton(kDeleteButton, "Please select an image first.", "", false);
  } else {
    HideWidget(name + ".finish.but", false);
    SetTextWidget(kInstructionLabel, "Select the image you want to use.", false);
  }
  showzoombut = settings;
  RedrawView();
}

// Page 0 draws the preview and keeps its rectangle for `OnMouseButtonDown`.
bool PicturePattern::OnBlit() {
  if (screenoffset == 0) {
    viewrect = picturefolder::Draw(viewsurf.get(), imgsurf.get());
    return true;
  }
  // Without a traced line or a view there is nothing to draw on page 1.
  if (!newpat || !Glob::view) return true;
  View& view = *Glob::view;
  Color colour(0, 90, 160, 255);
  // Inverted tracing is shown as a white line on a filled blue box of the pattern's bounds,
  // otherwise as a blue line.
  if (invert) {
    // Brings the bounds up to date before the box uses them.
    newpat->CalcTrans(0);
    sdl::box(gui::core::App::screen, view.ScreenX(newpat->minx), view.ScreenY(newpat->maxy),
             view.ScreenX(newpat->maxx), view.ScreenY(newpat->miny), colour);
    colour = Color(255, 255, 255, 255);
  }
  view.DrawPM(newpat.get(), gui::core::App::screen, colour, 1, true, false);
  return true;
}

bool PicturePattern::OnMouseButtonDown(const SDL_MouseButtonEvent* e) {
  // Uses the rectangle of the last blit, so it reads the preview exactly as it was drawn.
  picturefolder::LogColourUnder(viewsurf.get(), viewrect, e->x, e->y);
  return true;
}

bool PicturePattern::OnMouseMotion(const SDL_MouseMotionEvent*) { return mouseDown && curzoomstate == ZoomOff; }

bool PicturePattern::OnMouseButtonUp(const SDL_MouseButtonEvent*) { return false; }

// Fits the view to `newpat`'s bounding box; does nothing without a pattern or a view.
void PicturePattern::FitViewToPattern() {
  if (newpat && Glob::view) Glob::view->CalcDisplay(newpat->minx, newpat->miny, newpat->width, newpat->height, false, 10);
}

bool PicturePattern::GenerateClick(Button*) {
  // Set before `UpdateView` so that it lays out page 1.
  screenoffset = 1;
  for (SettingsWidget* widget :
       {directionsw, sizesw, contrastsw, clipsw, dimensionalsw, resolutionsw, filtersw, invertsw})
    widget->SetActive(false, false);
  showplusminus = showauxkeypad = showkeypad = false;
  // Traced before fitting, because the fit reads `newpat`'s bounds.
  GeneratePicturePattern();
  FitViewToPattern();
  UpdateView();
  // Marks the quilt as changed before "Finished", so leaving through Back asks for confirmation.
  Glob::qmgr->notsaved = true;
  return true;
}

// Re-traces without refitting the view, so the operator's zoom stays on each settings change.
void PicturePattern::Retrace() {
  GeneratePicturePattern();
  RedrawView();
}

int PicturePattern::DirectionChange(std::string newval, std::string) {
  // Grid needs an even line count, so an odd one such as 51 becomes 52.
  if (newval == "Grid" && sizesw->GetValInt() % 2 != 0) sizesw->SetVal(sizesw->GetValInt() + 1, false, false);
  // Runs before the trace so the resolution widget matches the new mode.
  UpdateView();
  Retrace();
  return 0;
}

int PicturePattern::SizeChange(int newval, int, bool) {
  // The same rule when the count itself changes in Grid mode: 49 becomes 50.
  if (directionsw->GetValString() == "Grid" && newval % 2 != 0) sizesw->SetVal(newval + 1, false, false);
  Retrace();
  return 0;
}

int PicturePattern::FilterChange(std::string, std::string) {
  UpdateView();
  Retrace();
  return 0;
}

int PicturePattern::InvertChange(std::string newval, std::string) {
  // Changes both the darkness read by the trace and the colours in `OnBlit`.
  invert = newval == "On";
  Retrace();
  return 0;
}

// The trace reads every setting straight from its widget, so these handlers ignore their arguments
// and only re-trace.
int PicturePattern::ClipChange(int, int, bool) {
  Retrace();
  return 0;
}

int PicturePattern::SmoothChange(int, int, bool) {
  Retrace();
  return 0;
}

int PicturePattern::ResolutionChange(float, float, bool) {
  Retrace();
  return 0;
}

int PicturePattern::DimensionalChange(float, float, bool) {
  Retrace();
  return 0;
}

int PicturePattern::ContrastChange(float, float, bool) {
  Retrace();
  return 0;
}

bool PicturePattern::LoadNewImagesClick(Button*) {
  Glob::ifmgr->RunModal("USBLoadImage", nullptr, {});
  // Refreshes the list so a newly loaded picture appears, and returns to page 0.
  OnShow(true);
  return true;
}

bool PicturePattern::DeleteImageClick(Button*) {
  printf("PicturePattern::DeleteImageClick() curfilename: %s\n", curfilename.c_str());
  // Only a confirmed deletion refreshes the list; otherwise the selection stays.
  if (picturefolder::ConfirmAndDelete(WithoutTrailingSlash(curfilename), "PicturePattern")) OnShow(true);
  return true;
}

bool PicturePattern::BackClick(Button*) {
  // Zoom is turned off first, so neither page is left in zoom mode.
  curzoomstate = ZoomOff;
  OnZoomOff();
  if (screenoffset > 0) {
    screenoffset = 0;
    // On page 1, Back returns to page 0, which drops the traced line.
    OnShow(true);
    return true;
  }
  RedrawView();
  if (Glob::qmgr->notsaved) {
    gui::widgets::MessageBox box("MBSureExit", true);
    // Any answer other than "Yes" keeps the operator on this screen.
    if (box.Popup("Are you sure you want to exit?", "(Your design will be lost)", "Yes", "No", "") != "Yes")
      return true;
  }
  Glob::ifmgr->ShowScreen("QEditMain");
  return true;
}

// The fit only scales and moves the line: a traced picture stays upright
// and unmirrored, and the operator's fitting settings stay as they are.
bool PicturePattern::FinishClick(Button*) {
  // With nothing traced, the screen leaves without changing the quilt.
  if (!newpat) {
    Glob::ifmgr->ShowScreen("QEditMain");
    return true;
  }
  QuiltManager& quilt = *Glob::qmgr;
  quilt.Add(newpat);
  newpat->offset.Print("newpat->offset");
  newpat->center.Print("newpat->center");
  if (!quilt.curblocks.empty()) {
    BlockManagerPtr block = quilt.curblocks.front();
    // Brings the block's centre up to date before it is read.
    block->CalcTrans(0);
    block->offset.Print("curblock offset");
    block->center.Print("curblock center");
    newpat->offset = block->center;
    // The pattern is tainted and recalculated so the fit sees it at the block's centre.
    newpat->SetTainted();
    newpat->CalcTrans(0);
    block->FitPatOnBlock(newpat, true);
  }
  Glob::ifmgr->ShowScreen("QEditMain");
  return true;
}

void PicturePattern::OnZoomOn() {
  // Locks the settings and hides the keypads, as `GenerateClick` does.
  for (SettingsWidget* widget :
       {directionsw, sizesw, contrastsw, clipsw, dimensionalsw, resolutionsw, filtersw, invertsw})
    widget->SetActive(false, false);
  showplusminus = showauxkeypad = showkeypad = false;
  SetTextWidget(kInstructionLabel, "Touch the screen to zoom.", false);
}

void PicturePattern::OnZoomOff() { SetTextWidget(kInstructionLabel, "", false); }

void PicturePattern::ZoomFull() {
  printf("PicturePattern::ZoomFull()\n");
  // Refits to the whole traced line, undoing any zoom.
  FitViewToPattern();
  RedrawView();
}

void PicturePattern::OnPostScreenLeftRightClick() {
  printf("PicturePattern::OnPostScreenLeftRightClick()\n");
  // On page 0 no line is kept; on page 1 the line is traced again and the view refitted.
  if (screenoffset == 0) {
    newpat.reset();
  } else {
    GeneratePicturePattern();
    FitViewToPattern();
  }
  RedrawView();
}
