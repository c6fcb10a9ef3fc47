/*
 * Builds the modify panel's three pages. On each entry it resets every mode flag and records which
 * patterns and blocks are current. It takes its set-up from the first screen argument ("Pattern"
 * or "Block") and from one-shot values in the interface manager's context (flips, repeatmodify,
 * noautofit, alignblock), removing noautofit and alignblock once read. A pattern entry groups
 * several current items into one and, unless told not to, fits the pattern into the first block
 * that was current on entry. Leaving saves the zoom, clears undo and, after a clip-block visit,
 * restores the recorded current sets.
 */
#include "screens/editing/QScaler.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "model/QuiltManager.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

const float kTwoPi = 6.283185307179586f;

// A return from the path or fan generator hides the select button and takes its own zoom handling
// in OnShow.
bool FromGenerator(const std::string& previous) { return previous == "PathPattern" || previous == "FanPattern"; }

// Either block type makes this entry a clip-block visit, which sets up the settings page and
// restores the entry selections in OnHide.
bool ClippingBlockType(const std::string& blocktype) { return blocktype == "clipping" || blocktype == "nosewzone"; }


}  // namespace

QScaler::QScaler()
    : Screen("QScaler", Window),
      centx0(0),
      centy0(0),
      scalexstart0(1),
      scaleystart0(1),
      scalestart0(1),
      rotationdisplay(0),
      rotationdisplay0(0),
      rotationstart0(0),
      rotationcentx0(0),
      rotationcenty0(0),
      buttondownrot0(0),
      rotationstep(1.0f),
      centerstartx0(0),
      centerstarty0(0),
      anchorp(0, 0),
      dragp(0, 0),
      snapped(false),
      anchor(-1),
      drag(-1),
      scalermode(None),
      scalertype(Pattern),
      snapon(false),
      grabbed(false),
      incremental(false),
      startend(0, 0),
      config1sw(nullptr),
      config2sw(nullptr),
      config3sw(nullptr),
      clipblockvisit(false),
      redrawpending(false) {
  curzoommode = TrueSizeMode;
  curgridmode = Grid1;
  curgridstate = GridOff;
  cursnapgridmode = SnapGridOff;
  currotationstep = One;
}

QScaler::~QScaler() {}

PointManager* QScaler::EditedItem() {
  // Returns null when there is no quilt manager or curpms is empty; only curpms[0] is ever the
  // edited item.
  if (!Glob::qmgr || Glob::qmgr->curpms.size() == 0) return nullptr;
  return Glob::qmgr->curpms[0];
}

void QScaler::CreateScreen() {
  // The window is one page wide, 768 by 341. Controls at x 790 and beyond, or at negative x, lie
  // on the pages past its right and left edges.
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddLeftRightButtons();

  gui::widgets::Label* title =
      new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Modify Pattern", gui::widgets::Label::Center);
  title->SetMoveable(false);
  Button* help = new Button(win.get(), "help.but", Rect(696, 18, 59, 59), "", Button::Help, 20, true, 0);
  help->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultHelpHandler);
  help->SetMoveable(false);

  const struct {
    const char* name;
    const char* text;
  } labels[] = {{"zoom.label", "Touch the screen to zoom."},
                {"measure.label", "Touch the screen to use the measuring tool."},
                {"instruction.label", "Touch the anchor point of the pattern."}};
  for (const auto& l : labels)
    new gui::widgets::BoldLabel(win.get(), l.name, Rect(80, 50, 608, 30), l.text, gui::widgets::Label::Center);
  // All three labels share one rectangle; the instruction label starts hidden and OnShow hides the
  // zoom label.
  HideWidget("QScaler.instruction.label", false);

  CreateButtons();
  CreateConfigPage();
}

void QScaler::CreateButtons() {
  // switch.but and effect.but share one rectangle, as do the two Select buttons on different
  // pages; OnShow hides the select button whenever it shows the effect button.
  const Button::Type mode = mbtype;
  const struct {
    const char* name;
    Rect rect;
    const char* text;
    Button::Type type;
    bool (QScaler::*click)(Button*);
  } buttons[] = {
      {"undo.but", Rect(637, 122, 117, 57), "Undo", Button::Standard, &QScaler::UndoClick},
      {"update.but", Rect(637, 192, 117, 57), "Update", Button::Standard, &QScaler::UpdateClick},
      {"finished.but", Rect(637, 262, 117, 57), "Finished", Button::Standard, &QScaler::FinishedClick},
      {"width.but", Rect(22, 122, 215, 57), "Width: \"", mode, &QScaler::WidthClick},
      {"height.but", Rect(22, 192, 215, 57), "Height: \"", mode, &QScaler::HeightClick},
      {"rotation.but", Rect(22, 262, 218, 57), "Rotation: 0", mode, &QScaler::RotationClick},
      {"scale.but", Rect(248, 122, 210, 57), "Scale: 1.0", mode, &QScaler::ScaleClick},
      {"flipx.but", Rect(248, 262, 80, 57), "Flip X", Button::Standard, &QScaler::FlipXClick},
      {"flipy.but", Rect(342, 262, 80, 57), "Flip Y", Button::Standard, &QScaler::FlipYClick},
      {"move.but", Rect(248, 192, 210, 57), "Move", mode, &QScaler::MoveClick},
      {"startend.but", Rect(467, 122, 160, 57), "Start/End", mode, &QScaler::StartEndClick},
      {"stretch.but", Rect(467, 192, 160, 57), "Stretch", mode, &QScaler::StretchClick},
      {"switch.but", Rect(467, 262, 117, 57), "Select", Button::Standard, &QScaler::SwitchClick},
      {"effect.but", Rect(467, 262, 117, 57), "Lumetric", Button::Standard, &QScaler::EffectClick},
      {"magnet.but", Rect(790, 122, 250, 57), "Magnet Tool", mode, &QScaler::MagnetToolClick},
      {"morph.but", Rect(790, 192, 250, 57), "Shape Shift", mode, &QScaler::FreeMorphClick},
      {"distort.but", Rect(790, 262, 250, 57), "Distort", mode, &QScaler::DistortClick},
      {"switchright.but", Rect(1235, 262, 117, 57), "Select", Button::Standard, &QScaler::SwitchClick},
      {"finishedright.but", Rect(1405, 262, 117, 57), "Finished", Button::Standard, &QScaler::FinishedClick},
      {"config.but", Rect(630, 18, 59, 59), "", Button::Config, &QScaler::ConfigClick},
  };
  for (const auto& b : buttons) {
    (new Button(win.get(), b.name, b.rect, b.text, b.type, 20, true, 0))->sigClick.connect(this, b.click);
  }
}

// The clip settings page lies one display width to the left of the main page.
void QScaler::CreateConfigPage() {
  // config1sw and config3sw share one rectangle; EnterBlockType sets the first and
  // EnterPatternType the second.
  const int w = Screen::DisplayWidth();
  new gui::widgets::Label(win.get(), "title2.label", Rect(Sint16(84 - w), 20, 600, 30),
                          "Pattern Loss Limit Configuration", gui::widgets::Label::Center);
  config2sw = gui::widgets::NewSettingsWidget(swtype, win.get(), "config2.sw", Rect(-746, 192, 410, 57), 0.0f, 100.0f,
                                              50.0f, 5.0f, "Pattern Loss Limit: ", "%");
  config2sw->sigFloatChange.connect(this, &QScaler::Config2Change);
  // Both switches list Enabled first; a stored value of 1 is shown as Disabled.
  const std::vector<std::string> onoff = {"Enabled", "Disabled"};
  config1sw = gui::widgets::NewSettingsWidget(swtype, win.get(), "config1.sw", Rect(-746, 262, 410, 57), onoff,
                                              "Pattern Loss Warning ", "");
  config1sw->sigStringChange.connect(this, &QScaler::Config1Change);
  config3sw = gui::widgets::NewSettingsWidget(swtype, win.get(), "config3.sw", Rect(-746, 262, 410, 57), onoff,
                                              "Another Block Pattern Prompt ", "");
  config3sw->sigStringChange.connect(this, &QScaler::Config3Change);
  for (gui::widgets::SettingsWidget* sw : {config2sw, config1sw, config3sw}) AddSettingsWidget(sw);
  (new Button(win.get(), "finishright.but", Rect(-131, 262, 117, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &QScaler::FinishClick);
}

bool QScaler::EditedItemIsGenerated() const {
  PointManager* item = EditedItem();
  // An item counts as generated when its effecttype is non-empty; with nothing selected it does
  // not.
  return item && !item->effecttype.empty();
}

void QScaler::ShowEffectButton() {
  if (EditedItemIsGenerated())
    ShowWidget("QScaler.effect.but", false);
  else
    HideWidget("QScaler.effect.but", false);
}

// --- entry and leaving ---

bool QScaler::OnShow(bool backpressed) {
  // Every mode, toolbar and drag flag is reset first so nothing carries over from the previous
  // visit.
  snapon = showupdown = false;
  scalermode = None;
  showleftright = showplusminus = showrotation = showallmoves = showauxkeypad = needledrag = false;
  scalertype = Pattern;
  HideWidget("QScaler.zoom.label", false);
  curzoomstate = ZoomOff;
  if (Glob::view) Glob::view->cursnap = -1;
  showzoombut = showgridbut = showcrosshairs = showmeasurebut = true;
  grabbed = incremental = false;

  QuiltManager& quilt = *Glob::qmgr;
  // These names are kept for OnHide, which restores them after a clip-block visit, and for
  // FitIntoEntryBlock.
  initialcurpatinames = quilt.GetCurrentPatternINames();
  initialcurblockinames = quilt.GetCurrentBlockINames();
  // Undo starts empty on each entry and is cleared again on leaving, so it never reaches edits
  // from another visit.
  quilt.ClearUndoStack();
  UpdateLeftRightButtons();
  if (!backpressed) MoveScreenOffsetTo(0, 0, false);
  HideWidget("QScaler.left.arrow", false);

  // A missing or unknown argument, or an empty current set of the named kind, makes the entry fail
  // with false.
  const std::string kind = screenargs.empty() ? std::string() : screenargs[0];
  if (kind == "Pattern") {
    scalertype = Pattern;
    if (quilt.curpats.empty()) {
      printf("QScaler::OnShow() Tried Pattern mode but there are no curpats\n");
      return false;
    }
  } else if (kind == "Block") {
    scalertype = Block;
    if (quilt.curblocks.empty()) {
      printf("QScaler::OnShow() Tried Block mode but there are no curblocks\n");
      return false;
    }
  } else {
    printf("QScaler::OnShow() Expecting at least 1 argument that should be Pattern or Block\n");
    return false;
  }
  HideWidget("QScaler.config.but", false);
  clipblockvisit = ClippingBlockType(Glob::ifmgr->GetAll("blocktype"));
  if (scalertype == Pattern)
    EnterPatternType();
  else
    EnterBlockType();

  if (!quilt.curpats.empty()) {
    PointManager* first = quilt.curpats[0].get();
    // Each one-shot flip request toggles the flag instead of setting it, and marks the pattern
    // tainted.
    if (Glob::ifmgr->GetAlll("flipx1") == 1) ToggleFlip(first, &PointManager::flipx);
    if (Glob::ifmgr->GetAlll("flipy1") == 1) ToggleFlip(first, &PointManager::flipy);
  }
  // Start/End is offered only for patterns outside a repeat-modify.
  if (scalertype == Pattern && Glob::ifmgr->GetAlll("repeatmodify") != 1)
    ShowWidget("QScaler.startend.but", false);
  else
    HideWidget("QScaler.startend.but", false);

  // noautofit skips fitting for this one entry and is then removed, so the next pattern entry fits
  // again.
  if (Glob::ifmgr->GetAlll("noautofit") == 1)
    Glob::ifmgr->RemoveAll("noautofit");
  else if (scalertype == Pattern)
    FitIntoEntryBlock();

  View& view = *Glob::view;
  const std::string previous = GetPreviousScreenName();
  const bool zoomlock = Glob::app->ReadInt("zoomlock") == 1;
  // A normal entry recomputes the display from the current view rectangle and offers Select;
  // repeats and generator returns hide Select.
  if (Glob::ifmgr->GetAlll("repeatmodify") != 1 && !FromGenerator(previous)) {
    view.CalcDisplay(view.curx, view.cury, view.curwidth, view.curheight, false, 10);
    ShowWidget("QScaler.switch.but", false);
  } else {
    HideWidget("QScaler.switch.but", false);
  }
  if (zoomlock) {
    // With zoom lock on, the saved zoom comes back, except for a block entry from the Selector
    // screen.
    if (!(scalertype == Block && previous == "Selector")) view.RestoreZoom();
    RedrawView();
  }
  // Generator returns restore the zoom under the lock; otherwise they frame the first current
  // pattern.
  if (FromGenerator(previous)) {
    if (zoomlock) {
      view.RestoreZoom();
    } else if (!quilt.curpats.empty()) {
      PatternManager& first = *quilt.curpats[0];
      view.CalcDisplay(first.minx, first.miny, first.width, first.height, true, 10);
    }
  }
  if (EditedItemIsGenerated()) {
    ShowWidget("QScaler.effect.but", false);
    HideWidget("QScaler.switch.but", false);
  } else {
    HideWidget("QScaler.effect.but", false);
  }

  PointManager* item = EditedItem();
  // The displayed rotation counts the other way from the item's: an item at 0 shows 2 pi, and one
  // at 1 radian shows about 5.28.
  rotationdisplay = kTwoPi - (item ? item->rotation : 0);
  UnsetAllBold();
  UpdateLabels();
  RedrawView();
  // Every successful entry ends in Move mode, entered as a click with no button.
  MoveClick(nullptr);

  // needledrag is set only when motors are connected.
  if (Glob::ifmgr->GetAlll("alignblock") == 1) {
    SetTextWidget("QScaler.instruction.label", "Move the snapped point to the desired place.", false);
    Glob::ifmgr->RemoveAll("alignblock");
    if (MotorsConnected()) needledrag = true;
  }
  return true;
}

void QScaler::EnterPatternType() {
  QuiltManager& quilt = *Glob::qmgr;
  SetTextWidget("QScaler.title.label", "Modify Pattern", false);
  subscreen = "Pattern";
  // The current blocks are set aside while the mode switches and GroupCurPMs runs, then put back,
  // so grouping sees no current blocks.
  refblock = quilt.curblocks;
  quilt.curblocks.clear();
  Glob::ifmgr->currentmode = PatternEditMode;
  if (quilt.curpms.size() > 1) quilt.GroupCurPMs();
  quilt.curblocks = refblock;
  // A pattern being added for a block shows the settings button and hides the left arrow.
  if (!Glob::ifmgr->GetAll("addblockpattern").empty()) {
    ShowWidget("QScaler.config.but", false);
    HideWidget("QScaler.left.arrow", false);
  }
  gui::widgets::SelectChoice(config3sw, Glob::app->ReadInt("anotherblockpatterndisabled") == 1 ? "Disabled" : "Enabled");
}

void QScaler::EnterBlockType() {
  QuiltManager& quilt = *Glob::qmgr;
  SetTextWidget("QScaler.title.label", "Modify Block", false);
  subscreen = "Block";
  quilt.curpats.clear();
  Glob::ifmgr->currentmode = BlockEditMode;
  // Only clip-block visits fill in the settings page.
  if (!clipblockvisit) return;
  ShowWidget("QScaler.config.but", false);
  HideWidget("QScaler.left.arrow", false);
  gui::widgets::SelectChoice(config1sw, Glob::app->ReadInt("clipoffpromptdisabled") == 1 ? "Disabled" : "Enabled");
  // A missing or negative limit means 50; bounding it first would store 0.
  float limit = Glob::app->ReadFloat("clipping.patternlosspercent");
  if (limit < 0) limit = 50;
  config2sw->SetVal(limit, true, true);
}

void QScaler::FitIntoEntryBlock() {
  QuiltManager& quilt = *Glob::qmgr;
  rotationdisplay = 0;
  UpdateLabels();
  win->SetVisible(true, false);
  ShowWidget("QScaler.instruction.label", false);
  std::cout << "initialcurblockinames size: " << initialcurblockinames.size() << "\n";
  // result stays -1 when there was no entry block, that block is gone, or there is no current
  // pattern, so those cases also flash the failure message. Only a 0 from FitPatOnBlock counts as
  // success.
  int result = -1;
  if (!initialcurblockinames.empty() && !quilt.curpats.empty())
    if (BlockManagerPtr block = quilt.GetBlockByIName(initialcurblockinames[0]))
      result = block->FitPatOnBlock(quilt.curpats[0]);
  // Dimensions are recomputed after the fit so the display frames the quilt as it now stands.
  quilt.CalcDimensions();
  if (Glob::app->ReadInt("zoomlock") == 1)
    Glob::view->RestoreZoom();
  else
    Glob::view->CalcDisplay(quilt.minx, quilt.miny, quilt.width, quilt.height, false, 10);
  if (result != 0) Glob::view->FlashMessage("UNSUCCESSFUL FITTING", 500, 32);
}

void QScaler::ToggleFlip(PointManager* item, bool PointManager::*flip) {
  // Because this toggles, a second request in the same entry undoes the first.
  item->*flip = !(item->*flip);
  item->tainted = true;
}

void QScaler::OnHide(bool) {
  // The zoom is saved on every exit so the zoom lock can restore it on the next entry.
  if (Glob::view) Glob::view->SaveZoom();
  scalermode = None;
  scalertype = Pattern;
  needledrag = false;
  if (Glob::view) Glob::view->cursnap = -1;
  grabbed = snapped = false;
  if (!Glob::qmgr) return;
  QuiltManager& quilt = *Glob::qmgr;
  // Only clip-block visits put back the selections recorded on entry.
  if (clipblockvisit) {
    quilt.SetCurrentPatterns(initialcurpatinames);
    quilt.SetCurrentBlocks(initialcurblockinames);
  }
  quilt.ClearUndoStack();
  quilt.refpoint = false;
  if (quilt.seqmgr) quilt.seqmgr->curdistance = 0;
}
