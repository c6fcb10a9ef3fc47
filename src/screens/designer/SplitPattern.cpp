/*
 * Lets the user touch a point on a pattern and cut the pattern there, and opens the other pattern
 * tools. A touch or drag picks the pattern nearest the finger, stores the nearest point in
 * splitpoint and makes that pattern the current one. OnBlit then draws the pattern in two colours
 * around that point. Split hands the point to CutSelectedPatternAt. UpdateView labels Undo with
 * the quilt's mpmstackpos and hides the button when that is zero. splitpoint equal to kUnset means
 * no point is chosen.
 */
#include "screens/designer/SplitPattern.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "model/PatternReshape.h"
#include "model/QuiltManager.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

// A point far off the quilt marks no split point; HasSplitPoint treats anything within 0.1 of it
// as unset.
const entities::Point kUnset(-10000, -10000);
// The before and after colours draw the two sides of the split pattern; other patterns use the
// first colour.
const Uint32 kSplitOtherColour = 0x005AA0FFu, kBeforeColour = 0xFF0000FFu, kAfterColour = 0x80C400FFu;
const Uint32 kSelectedBlockColour = 0xFF0000FFu;

}  // namespace

SplitPattern::SplitPattern() : Screen("SplitPattern", Window), splitpoint(0, 0) {}

void SplitPattern::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  // Back is wired to FinishedClick, so Back and Finished do the same thing.
  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &SplitPattern::FinishedClick);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Split Pattern",
                          gui::widgets::Label::Center);
  // The zoom label shares row 0 with the first instruction; OnZoomOn and OnZoomOff show one or the
  // other.
  const struct {
    const char* name;
    const char* text;
    int row;
  } lines[] = {{"zoom.label", "Touch the screen to zoom.", 0},
               {"instructions.label", "Touch the desired splitting point", 0},
               {"instructions2.label", "on a pattern and touch \"Split\".", 1}};
  for (const auto& l : lines) {
    new gui::widgets::BoldLabel(win.get(), l.name, Rect(80, 50 + 30 * l.row, 608, 30), l.text,
                                gui::widgets::Label::Center);
  }
  const struct {
    const char* name;
    const char* text;
    int column, row;
    bool (SplitPattern::*click)(Button*);
  } buttons[] = {
      {"modifysegment.but", "Modify Pattern(s)", 0, 0, &SplitPattern::ModifyClick},
      {"smooth.but", "Smooth Pattern", 0, 1, &SplitPattern::SmoothClick},
      {"copysegment.but", "Copy Pattern(s)", 0, 2, &SplitPattern::CopyClick},
      {"deletesegment.but", "Delete Pattern(s)", 1, 1, &SplitPattern::DeleteClick},
      {"combine.but", "Combine Patterns", 1, 2, &SplitPattern::CombineClick},
      {"undo.but", "Undo", 2, 0, &SplitPattern::UndoClick},
      {"split.but", "Split", 2, 1, &SplitPattern::SplitClick},
      {"finished.but", "Finished", 2, 2, &SplitPattern::FinishedClick},
  };
  for (const auto& b : buttons) {
    const bool narrow = b.column == 2;
    // Column 2 buttons are narrow at x 637 with width 117 and the standard look. The others sit at
    // 22 + 268 × column with width 250, so column 1 starts at x 290.
    const Rect place(narrow ? 637 : 22 + 268 * b.column, 122 + 70 * b.row, narrow ? 117 : 250, 57);
    (new Button(win.get(), b.name, place, b.text, narrow ? Button::Standard : mbtype, kButtonFont, true, 0))
        ->sigClick.connect(this, b.click);
  }
}

bool SplitPattern::OnShow(bool) {
  // A quilt manager is created when none exists. The selection and the undo stack are cleared so
  // that the Undo count starts at zero. The view is fitted unless zoomlock reads 1.
  if (!Glob::qmgr) Glob::qmgr.reset(new QuiltManager);
  Glob::qmgr->curpats.clear();
  Glob::qmgr->ClearUndoStack();
  showzoombut = showgridbut = showcrosshairs = true;
  curzoomstate = ZoomOff;
  if (Glob::view) Glob::view->showstartend = true;
  if (!(Glob::app && Glob::app->ReadInt("zoomlock") == 1)) ZoomFull();
  UpdateView();
  RedrawView();
  return true;
}

void SplitPattern::OnHide(bool) {
  if (Glob::view) Glob::view->SaveZoom();
}

void SplitPattern::OnZoomOn() {
  HideWidget("SplitPattern.instructions.label", true);
  HideWidget("SplitPattern.instructions2.label", true);
  ShowWidget("SplitPattern.zoom.label", true);
}

void SplitPattern::OnZoomOff() {
  ShowWidget("SplitPattern.instructions.label", true);
  ShowWidget("SplitPattern.instructions2.label", true);
  HideWidget("SplitPattern.zoom.label", true);
}

void SplitPattern::UpdateView() {
  if (curzoomstate == ZoomOff) OnZoomOff();
  const unsigned cuts = Glob::qmgr ? Glob::qmgr->mpmstackpos : 0;
  if (cuts > 0) {
    char text[32];
    // With three undo entries the button reads "Undo(3)"; the 32-byte buffer holds any unsigned
    // count.
    snprintf(text, sizeof text, "Undo(%u)", cuts);
    if (auto* undo = dynamic_cast<Button*>(FindChildWidget("SplitPattern.undo.but"))) undo->SetText(text, false);
    ShowWidget("SplitPattern.undo.but", true);
  } else {
    HideWidget("SplitPattern.undo.but", true);
  }
}

bool SplitPattern::HasSplitPoint() const { return splitpoint.DistanceTo(kUnset) > 0.1f; }

bool SplitPattern::OnBlit() {
  View& view = *Glob::view;
  QuiltManager& quilt = *Glob::qmgr;
  // Without a point or a selection, the whole quilt is drawn in one colour.
  if (!HasSplitPoint() || quilt.curpats.empty()) {
    view.DrawQuilt(Color(kSplitOtherColour), false);
    return true;
  }
  // The rest of the quilt is drawn over the View's kept picture; the split
  // pattern over it.
  PatternManagerPtr selected = quilt.curpats.front();
  std::vector<KeptPicture::Item> items;
  // Other patterns are drawn 3 wide and blocks 1 wide, with blocks in curblocks in the selected
  // colour.
  for (const PatternManagerPtr& p : quilt.patterns)
    if (p != selected) view.AddObjectItems(items, *p, Color(kSplitOtherColour), 3);
  for (const BlockManagerPtr& b : quilt.blocks) {
    const bool chosen = std::find(quilt.curblocks.begin(), quilt.curblocks.end(), b) != quilt.curblocks.end();
    view.AddObjectItems(items, *b, Color(chosen ? kSelectedBlockColour : kBlockColour), 1);
  }
  view.DrawKept(std::move(items));
  view.DrawPMSplit(selected.get(), gui::core::App::screen, splitpoint, Color(kBeforeColour), Color(kAfterColour), 3);
  view.DrawTarget(splitpoint, Color(kBeforeColour));
  return true;
}

bool SplitPattern::PickAt(int x, int y) {
  entities::Point nearest;
  // Only a pattern within kPickPixels of the touch is taken. On a miss, splitpoint and the
  // selection are left as they were.
  PatternManagerPtr picked = Glob::qmgr->GetPatternNearScreenPoint(TouchOnView(x, y), &nearest, "", kPickPixels);
  if (!picked) return false;
  splitpoint = nearest;
  Glob::qmgr->SetCurrentPattern(picked);
  return true;
}

bool SplitPattern::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  if (Glob::qmgr && PickAt(event->x, event->y)) RedrawView();
  return true;
}

bool SplitPattern::OnMouseMotion(const SDL_MouseMotionEvent* event) {
  if (!mouseDown || curzoomstate != ZoomOff || !Glob::qmgr) return true;
  // The selection is cleared first, so a drag that leaves every pattern ends with none selected
  // and OnBlit falls back to the plain quilt.
  Glob::qmgr->curpats.clear();
  PickAt(event->x, event->y);
  RedrawView();
  return true;
}

bool SplitPattern::SplitClick(Button*) {
  // When the cut fails nothing changes. On success the point is unset and the selection cleared.
  if (!Glob::qmgr || !CutSelectedPatternAt(*Glob::qmgr, splitpoint)) return true;
  splitpoint = kUnset;
  Glob::qmgr->curpats.clear();
  UpdateView();
  RedrawView();
  return true;
}

bool SplitPattern::UndoClick(Button*) {
  showkeypad = false;
  Glob::qmgr->PopUndoStack();
  Glob::qmgr->curpats.clear();
  splitpoint = kUnset;
  UpdateView();
  RedrawView();
  return true;
}

bool SplitPattern::FinishedClick(Button*) {
  splitpoint = kUnset;
  Glob::ifmgr->ShowScreen("QEditMainPattern");
  return true;
}

bool SplitPattern::OpenTool(const std::string& screen, const std::string& a0, const std::string& a1) {
  // Zoom is turned off before the other screen is shown.
  curzoomstate = ZoomOff;
  Glob::ifmgr->ShowScreen(screen, a0, a1);
  return true;
}

bool SplitPattern::ModifyClick(Button*) { return OpenTool("QSelect", "Modify", "Pattern"); }
bool SplitPattern::CopyClick(Button*) { return OpenTool("QSelect", "Copy", "Pattern"); }
bool SplitPattern::DeleteClick(Button*) { return OpenTool("QSelect", "Delete", "Pattern"); }
// The "Split" argument makes SmoothPattern ask for a pattern and return here from Back.
bool SplitPattern::SmoothClick(Button*) { return OpenTool("SmoothPattern", "Split", ""); }

bool SplitPattern::CombineClick(Button*) {
  // Combining needs at least two patterns; otherwise a message is flashed and false is returned.
  if (Glob::qmgr && Glob::qmgr->patterns.size() >= 2) return OpenTool("Combine", "Split", "");
  if (Glob::view) Glob::view->FlashMessage("MORE SEGMENTS NEEDED!", 500, 32);
  return false;
}
