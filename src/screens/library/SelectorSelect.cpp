// The action button: patterns and blocks picked for the tool that asked,
// and the generated patterns of the computer-art catalog.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "motion/MicroComm.h"
#include "screens/library/Selector.h"
#include "view/View.h"

namespace {

// Compared with curpagename as a whole string, so the trailing slash has to match too.
const char kComputerArtFolder[] = "data/effectpatterns/";

// Compares pointers, so it is true only when this very object is already in the quilt, not merely
// an equal pattern.
bool InQuilt(const PatternManagerPtr& pattern) {
  const std::vector<PatternManagerPtr>& patterns = Glob::qmgr->patterns;
  return std::find(patterns.begin(), patterns.end(), pattern) != patterns.end();
}

// The screen's second argument or an empty string: {"Pattern", "Pantograph"} gives "Pantograph".
std::string Purpose(const std::vector<std::string>& args) { return args.size() > 1 ? args[1] : std::string(); }

// Overwrites any value already stored under the name.
void SetParam(PointManager& pattern, const std::string& name, PointEffects::EffectParam value) {
  pattern.effectparams[name] = value;
}

// The three control points of the arc and the polyline, around the origin.
void ArcControlPoints(PointManager& pattern, float w, float h) {
  PointList list;
  for (entities::Point p : {entities::Point(-0.4f * w, -0.4f * h), entities::Point(0, 0.2f * h),
                            entities::Point(0.4f * w, -0.4f * h)})
    list.push_back(p);
  pattern.epoints.assign(1, list);
}

// The screen of a computer-art sample: "CAP" and the letters of its name.
std::string ComputerArtScreen(const std::string& sample) {
  // Non-letters are dropped, so "Star Burst 2" gives "CAPStarBurst".
  std::string screen = "CAP";
  for (char c : sample)
    if (std::isalpha(static_cast<unsigned char>(c))) screen += c;
  return screen;
}

}  // namespace

// Clears both corner overlays and their texts, then dispatches on selectormode. Every branch
// returns true except a "back" answer from the divide dialog and the short-circuits of the quilt
// branches.
bool Selector::SelectClick(gui::widgets::Button*) {
  commenton = homediron = false;
  commentstr.clear();
  homedirstr.clear();
  std::cout << "Selector::SelectClick() glob curpats.size() " << Glob::qmgr->curpats.size() << "  curblocks.size() "
            << Glob::qmgr->curblocks.size() << "\n";
  switch (selectormode) {
    case Pattern:
      // In Pattern mode, nothing selected means nothing happens.
      if (NumSelected() == 0) return true;
      if (curpagename == kComputerArtFolder) return MakeComputerArtPattern();
      return PickPatterns();
    case PatternMove:
      // With nothing selected, the move modes act on the whole catalog.
      return NumSelected() == 0 ? MoveWholeCatalog() : PickPatterns();
    case PatternPrint:
      return PrintPatterns();
    case Block:
      return PlaceBlock();
    case BlockMove:
      return NumSelected() == 0 ? MoveWholeCatalog() : MoveSelectedBlocks();
    case Quilt:
      // If OpenSelectedQuilt fails, the result is true and nothing follows. Otherwise the result
      // of SettleWorkInProgress is returned.
      return !OpenSelectedQuilt() || SettleWorkInProgress();
    case QuiltMove:
      return !OpenSelectedQuilt() || MoveOpenQuilt();
    case PatternDelete:
    case BlockDelete:
    case QuiltDelete:
      return DeleteFromLibrary();
    default:
      return true;
  }
}

// Collects each loaded selection into the quilt, copying any object already in it. curpats is
// replaced only when at least one pattern loaded; then control passes to HandOverPatterns.
bool Selector::PickPatterns() {
  printf("Selected Pattern(s):\n");
  std::vector<PatternManagerPtr> picked;
  for (PatternManagerPtr pattern : SelectedPatterns()) {
    // A file that could not be loaded has nothing to give.
    if (!pattern) continue;
    // The same cached pattern for the odd and the even rows: one object in
    // two places would move both rows together.
    if (InQuilt(pattern)) pattern.reset(new PatternManager(pattern.get(), 0, 0));
    Glob::qmgr->Add(pattern);
    printf("%s\n", pattern->GetName().c_str());
    picked.push_back(pattern);
  }
  // With nothing loaded, curpats keeps its previous contents and the screen stays.
  if (picked.empty()) return true;
  Glob::qmgr->curpats = picked;
  return HandOverPatterns();
}

// Chooses where the picked patterns go. A "Record" caller always gets them first. A Pantograph
// purpose may divide them, duplicate them or wait for the even-row pick. Everything else ends on a
// destination screen.
bool Selector::HandOverPatterns() {
  const std::string purpose = Purpose(screenargs);
  if (GetPreviousScreenName() == "Record") {
    Glob::ifmgr->currentmode = LinePatternMode;
    Glob::ifmgr->ShowScreen("Record", "", "", "", "");
    return true;
  }
  if (purpose == "Pantograph") {
    // When divide is set, the DividePattern dialog runs. A "back" answer removes the most recently
    // added pattern, empties curpats, resets the even-row state and redraws the selector.
    if (divide) {
      RemoveScroll();
      std::string answer;
      Glob::ifmgr->RunModalArgs("DividePattern", &answer, "Pantograph");
      if (answer == "back") {
        Glob::qmgr->Remove(Glob::qmgr->patterns.back());
        Glob::qmgr->curpats.clear();
        ClearSelected();
        secondrow = false;
        OnShow(false);
        return false;
      }
    } else if (curpagename == kComputerArtFolder) {
      // A computer-art pick for a pantograph adds a second object built from the first current
      // pattern, so both rows get their own copy without a second pick.
      Glob::qmgr->Add(PatternManagerPtr(new PatternManager(Glob::qmgr->curpats.front().get(), 0, 0)));
    } else if (!secondrow) {
      const std::vector<PatternManagerPtr>& current = Glob::qmgr->curpats;
      if (!current.empty()) printf("Selected Pattern: %s\n", current.front()->GetName().c_str());
      secondrow = true;
      HideWidget("Selector.select.but", false);
      ClearSelected();
      RedrawView();
      SetTextWidget("Selector.instructions1.label", "you want to use on EVEN ROWS.", false);
      return true;
    }
  }
  // Every route past this point marks the quilt unsaved.
  Glob::qmgr->notsaved = true;
  // The order matters: Designer wins over everything, then PatternMove goes to the move flow
  // before the Pantograph and PathPattern screens. QScaler is the default.
  if (purpose == "Designer")
    Glob::ifmgr->ShowScreen("Designer", "", "", "", "");
  else if (selectormode == PatternMove)
    MovePickedPatterns();
  else if (purpose == "Pantograph")
    Glob::ifmgr->ShowScreen("Pantograph", "", "", "", "");
  else if (purpose == "PathPattern")
    Glob::ifmgr->ShowScreen("PathPattern", "", "", "", "");
  else
    Glob::ifmgr->ShowScreen("QScaler", "Pattern");
  return true;
}

// Clearing curblocks first means a failed selection leaves no current block.
bool Selector::PlaceBlock() {
  QuiltManager& quilt = *Glob::qmgr;
  quilt.curblocks.clear();
  if (NumSelected() != 1) {
    printf("Selector::SelectClick() Block selection, curblocks isn't 1\n");
    return true;
  }
  BlockManagerPtr block = SelectedBlocks().front();
  if (!block) {
    printf("SelectedBlocks()[0] is null, aborting.\n");
    return true;
  }
  quilt.CalcDimensions();
  // The default place is the quilt's center. With zoomlock set, it is the middle of the visible
  // view in inches. For w=800, h=601 and dpi=100, that is startx+4 and starty+3.01, because h -
  // h/2 rounds up.
  entities::Point place = quilt.center;
  View& view = *Glob::view;
  if (Glob::app->ReadInt("zoomlock") == 1) {
    if (!quilt.patterns.empty() || !quilt.blocks.empty()) view.RestoreZoom();
    const int w = view.Width(), h = view.Height();
    place = entities::Point(view.startx + (w / 2) / view.dpi, view.starty + (h - h / 2) / view.dpi);
  }
  // With motors connected, the machine's reported position overrides both choices.
  if (MotorsConnected()) Glob::micro->GetXY(&place.x, &place.y);
  quilt.Add(block);
  // The placement is applied to the first entry of curblocks after Add, not to the selected
  // pointer.
  BlockManagerPtr added = quilt.curblocks.front();
  added->CalcTrans(0);
  added->SetTainted();
  added->offset = place;
  added->CommitTrans();
  // The view is framed on the placed block with a margin of 10, and that zoom is saved.
  view.CalcDisplay(added->minx, added->miny, added->width, added->height, true, 10.0f);
  view.SaveZoom();
  Glob::ifmgr->curContext->Setl("alignblock", 1);
  view.cursnap = 0;
  // A third screen argument is passed on when present; otherwise an empty string is sent.
  Glob::ifmgr->ShowScreen("QScaler", "Block", "Move", screenargs.size() >= 3 ? screenargs[2] : "");
  return true;
}

// Makes a pattern from a computer-art sample, sized to the first current block or to a 10 by 10
// area at the origin. Known sample names become effect patterns with preset parameters. Other
// names open their own screen. Any effect screen of the resulting current pattern runs before the
// hand-over.
bool Selector::MakeComputerArtPattern() {
  QuiltManager& quilt = *Glob::qmgr;
  entities::Point place(0, 0);
  float w = 10, h = 10;
  BlockManagerPtr frame = quilt.curblocks.empty() ? BlockManagerPtr() : quilt.curblocks.front();
  if (frame) {
    frame->CalcTrans(0);
    place = frame->offset, w = frame->width, h = frame->height;
  }
  PatternManagerPtr sample;
  // The assignment inside the condition stops at the first non-null selection.
  for (const PatternManagerPtr& selected : SelectedPatterns())
    if ((sample = selected)) break;
  // A sample that cannot be read has no name to make a pattern from.
  if (!sample) return true;
  const std::string name = sample->GetName();

  struct Kind {
    const char* sample;
    const char* effect;
  };
  const Kind kinds[] = {{"Spiral", "Spiral"},   {"Double Spiral", "DoubleSpiral"}, {"Arc", "Arc3Point"},
                        {"Baptist Fan", "BaptistFan"}, {"Polyline", "Polyline"},   {"Rays", "Rays"}};
  const Kind* kind = nullptr;
  // The loop keeps the last match; the sample names are distinct, so at most one matches.
  for (const Kind& k : kinds)
    if (name == k.sample) kind = &k;

  View& view = *Glob::view;
  gui::widgets::Widget* strip = view.FindChild("View.alphabetscroll");
  quilt.curpats.clear();
  // The new pattern is added to the quilt in both branches.
  PatternManagerPtr made(new PatternManager);
  if (kind) {
    if (name == "Polyline") printf("Selector::SelectClick() Generating Polyline effects pattern\n");
    if (name == "Rays") printf("Select::SelectClick() Generateing Rays effects pattern\n");
    quilt.Add(made);
    made->effecttype = kind->effect;
    made->SetTainted();
    made->offset = place;
    if (name == "Double Spiral") SetParam(*made, "numofspirals", PointEffects::EffectParam(5.0));
    if (name == "Arc" || name == "Polyline") ArcControlPoints(*made, w, h);
    if (name == "Baptist Fan") {
      SetParam(*made, "size", PointEffects::EffectParam(5.0));
      SetParam(*made, "number", PointEffects::EffectParam(10));
      SetParam(*made, "bottomcurved", PointEffects::EffectParam(1));
      SetParam(*made, "leftcurved", PointEffects::EffectParam(1));
    }
    if (name == "Polyline") {
      SetParam(*made, "segdist", PointEffects::EffectParam(1.0));
      SetParam(*made, "sharpangle", PointEffects::EffectParam(135.0));
    }
    if (name == "Rays") {
      SetParam(*made, "lines", PointEffects::EffectParam(20));
      SetParam(*made, "type", PointEffects::EffectParam(std::string("Full")));
      // The scale is a quarter of w + h, so a 10 by 10 area gives 5.
      made->scale = (w + h) * 0.25f;
    }
  } else {
    printf("Selector::SelectClick() Curpats[0]: %s\n", name.c_str());
    fflush(stdout);
    quilt.Add(made);
    if (frame) view.CalcDisplay(frame->minx, frame->miny, frame->width, frame->height, false, 10.0f);
    RemoveScroll();
    std::string ignored;
    // The dialog's reply is not used.
    Glob::ifmgr->RunModalArgs(ComputerArtScreen(name), &ignored);
    if (strip) strip->SetVisible(true, false);
  }

  // The pattern to finish is read back from curpats rather than taken from made.
  PatternManagerPtr current = quilt.curpats.empty() ? PatternManagerPtr() : quilt.curpats.front();
  if (current) {
    current->SetTainted();
    current->CalcTrans(0);
    printf("Selected Pattern:\n%s\n", current->GetName().c_str());
    if (frame)
      view.CalcDisplay(frame->minx, frame->miny, frame->width, frame->height, false, 10.0f);
    else
      view.CalcDisplay(current->minx, current->miny, current->width, current->height, false, 10.0f);
    RemoveScroll();
    // Any effect screen other than "Effect" runs as a modal dialog, with the alphabet strip hidden
    // while it is open.
    if (current->GetEffectScreenName() != "Effect") {
      if (strip) strip->SetVisible(false, false);
      std::string ignored;
      Glob::ifmgr->RunModalArgs(current->GetEffectScreenName(), &ignored);
      if (strip) strip->SetVisible(true, false);
    }
  }
  // A shutdown during one of the dialogs ends here, without a hand-over.
  if (gui::core::App::app && gui::core::App::app->IsShutdown()) return true;
  if (quilt.curpats.empty()) return true;
  // Set before the hand-over so the next screen does not fit the pattern automatically.
  Glob::ifmgr->curContext->Setl("noautofit", 1);
  return HandOverPatterns();
}
