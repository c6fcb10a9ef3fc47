/*
 * Builds the Sequence screen's widgets and draws its picture. CreateScreen places a main page and,
 * one display width to the right, a configuration page in one window; ConfigClick and
 * FinishedClick bring one or the other into view by shifting every child by that width. UpdateView
 * hides each state button and then shows those that fit activescreen, sequencemode, the order's
 * current position and patterntouched, and sets the instruction text and help subscreen. OnBlit
 * collects blocks, free and ordered patterns, joins and start/end labels as kept items for the
 * View, then draws the sewing path, reference target, removal marks and required depth on top.
 */
#include <SDL/SDL_gfxPrimitives.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/sewing/Sequence.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

// Ordered patterns alternate kEven and kOdd by position, and joins use kOdd unless they are being
// edited, tie-offs or jumps. kRemoval marks both the patterns selected for removal and the
// reference target.
const Color kLayoutBlock(0x000000FFu), kFree(0x005AA0FFu), kEven(0x00C400FFu), kOdd(0x80C400FFu);
const Color kEditing(0xFF00FFFFu), kLayoutTieOff(0x3232FFFFu), kJump(0x32FF32FFu), kRemoval(0xFF0000FFu);
// Pixel width of join lines; it also pads each join's pixel box.
const Uint8 kConnectionWidth = 3;

// Every button that UpdateView may show, hidden first.
const char* const kStateButtons[] = {
    "Sequence.swapse.but",  "Sequence.erase.but",        "Sequence.continous.but",  "Sequence.tiedown.but",
    "Sequence.jumpstitch.but", "Sequence.undo1.but",     "Sequence.undo2.but",      "Sequence.next.but",
    "Sequence.finished.but", "Sequence.preview.but",     "Sequence.freehandtrainer.but", "Sequence.pantosetup.but",
    "Sequence.stop.but",    "Sequence.remove.but",       "Sequence.selectall.but",  "Sequence.removedone.but"};

}  // namespace

void Sequence::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  gui::widgets::Window* w = win.get();
  // The configuration page's widgets are offset by this width so they start off-screen until
  // ConfigClick shifts them in.
  const Sint16 W = Sint16(Screen::DisplayWidth());

  (new Button(w, "back.but", Rect(20, 18, 59, 59), "", Button::Back, 20, true, 0))
      ->sigClick.connect(this, &Sequence::BackClick);
  (new Button(w, "help.but", Rect(696, 18, 59, 59), "", Button::Help, 20, true, 0))
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultHelpHandler);
  new gui::widgets::Label(w, "title.label", Rect(84, 20, 600, 30), "Stitching Sequence", gui::widgets::Label::Center);
  // All three bold labels share one rectangle, so only one is visible at a time; OnZoomOn,
  // OnMeasureOn and their Off counterparts switch between them.
  const struct {
    const char* name;
    const char* text;
  } bold[] = {{"zoom.label", "Touch the screen to zoom."},
              {"measure.label", "Touch the screen to use the measuring tool."},
              {"instructions.label", ""}};
  for (const auto& b : bold) {
    gui::widgets::BoldLabel* label =
        new gui::widgets::BoldLabel(w, b.name, Rect(80, 50, 608, 30), b.text, gui::widgets::Label::Center);
    label->SetFontColor(0, 255, 180);
    label->SetFontSize(25);
    label->SetAlignment(gui::widgets::Label::Center, true);
  }

  // menu selects mbtype instead of a standard button, a null click leaves the button unconnected,
  // and shown false hides it from the start.
  struct Control {
    const char* name;
    Rect rect;
    const char* caption;
    bool menu;
    bool (Sequence::*click)(Button*);
    bool shown;
  };
  // Several entries share a rectangle, for example the four at (22, 262), and UpdateView keeps at
  // most one of each such group visible.
  const Control controls[] = {
      {"swapse.but", Rect(22, 262, 354, 57), "Swap Start/End Points", true, &Sequence::SwapSEClick, true},
      {"erase.but", Rect(22, 262, 354, 57), "Erase Whole Sequence", true, &Sequence::EraseClick, true},
      {"selectall.but", Rect(22, 262, 354, 57), "Select All", true, &Sequence::SelectAllClick, true},
      {"continous.but", Rect(22, 122, 354, 57), "Continuous Sewing", true, &Sequence::ContinuousClick, true},
      {"tiedown.but", Rect(22, 192, 354, 57), "Stop To Cut Threads", true, &Sequence::TieDownClick, true},
      {"jumpstitch.but", Rect(22, 262, 354, 57), "Automatic Jump Radevi", true, &Sequence::JumpStitchClick, true},
      {"undo2.but", Rect(637, 262, 117, 57), "Undo", false, &Sequence::UndoClick, true},
      {"undo1.but", Rect(637, 192, 117, 57), "Undo", false, &Sequence::UndoClick, true},
      {"next.but", Rect(637, 262, 117, 57), "Continue", false, &Sequence::NextClick, true},
      {"finished.but", Rect(637, 262, 117, 57), "Sew Quilt", false, &Sequence::FinishClick, true},
      {"remove.but", Rect(487, 262, 117, 57), "Remove", false, &Sequence::RemoveClick, false},
      {"removedone.but", Rect(637, 262, 117, 57), "Continue", false, &Sequence::RemoveDoneClick, true},
      {"preview.but", Rect(637, 122, 117, 57), "Preview", false, &Sequence::PreviewClick, true},
      {"stop.but", Rect(326, 202, 111, 111), "Stop", false, nullptr, false},
      {"freehandtrainer.but", Rect(22, 192, 354, 57), "Freehand Trainer", true, &Sequence::FreeHandTrainerClick,
       false},
      {"pantosetup.but", Rect(22, 262, 354, 57), "Panto Sequencing Assistance", true, &Sequence::RepeatClick, false},
  };
  for (const Control& c : controls) {
    // Only "stop.but" has no handler, so it alone gets text size 25; every other button gets 20.
    const int textsize = c.click ? 20 : 25;
    Button* button = new Button(w, c.name, c.rect, c.caption, c.menu ? mbtype : Button::Standard, textsize, true, 0);
    if (c.click) button->sigClick.connect(this, c.click);
    if (!c.shown) button->SetVisible(false, false);
  }
  (new Button(w, "config.but", Rect(630, 18, 59, 59), "", Button::Config, 20, true, 0))
      ->sigClick.connect(this, &Sequence::ConfigClick);

  // These widgets lie past the main page (x 790 and beyond) and come into view only after
  // ConfigClick.
  new gui::widgets::Label(w, "title2.label", Rect(Sint16(W + 84), 20, 600, 30),
                          "Stitching Sequence Screen Configuration", gui::widgets::Label::Center);
  (new Button(w, "helpright.but", Rect(1464, 18, 59, 59), "", Button::Help, 20, true, 0))
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultHelpHandler);
  // The widget offers "Applied" and "Ignored", and a change goes to Config1Change, which stores
  // the zoom lock setting.
  config1sw = gui::widgets::NewSettingsWidget(swtype, w, "config1.sw", Rect(790, 262, 410, 57),
                                              std::vector<std::string>{"Applied", "Ignored"}, "Zoom Lock ", "");
  config1sw->sigStringChange.connect(this, &Sequence::Config1Change);
  AddSettingsWidget(config1sw);
  (new Button(w, "finishright.but", Rect(1406, 262, 120, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &Sequence::FinishedClick);
}

void Sequence::UpdateView() {
  // While autosequence is set, the buttons and instructions are left exactly as they are.
  if (autosequence) return;
  // These calls restore the instruction label and refresh pattern transforms whenever no tool is
  // active.
  if (curzoomstate == ZoomOff) OnZoomOff();
  if (!measureon) OnMeasureOff();
  // Everything is hidden first, so each branch below lists only the buttons it shows.
  for (const char* button : kStateButtons) HideWidget(button, false);
  ShowWidget("Sequence.config.but", false);
  subscreen = "Main";

  if (activescreen == "Erase") {
    SetTextWidget("Sequence.instructions.label", "Select the pattern(s) you want to remove.", false);
    ShowWidget("Sequence.selectall.but", false);
    HideWidget("Sequence.config.but", false);
    if (!selectednames.empty()) ShowWidget("Sequence.removedone.but", false);
    RedrawView();
    subscreen = "Remove";
    return;
  }
  if (sequencemode == 1) {
    const SequenceManager& order = *Glob::qmgr->seqmgr;
    const unsigned n = unsigned(Glob::qmgr->patterns.size());
    const unsigned c = order.current;
    std::string instruction;
    // n counts the quilt's patterns, not the order's names: with 5 patterns, current 5 means every
    // pattern is placed and sequencing is complete.
    if (c == n) {
      instruction = "Sequencing Complete";
      DisableButton("Sequence.pantosetup.but", "Sequence complete.", "", false);
      ShowWidget("Sequence.pantosetup.but", false);
      ShowWidget("Sequence.remove.but", false);
      subscreen = "Complete";
    } else if (c != 0) {
      instruction = "Select the next pattern to quilt.";
      subscreen = "SelectPattern";
      if (!patterntouched) {
        ShowWidget("Sequence.remove.but", false);
        // Panto ordering is offered only while the last confirmed pattern is not the quilt's last
        // pattern.
        if (order.GetIName(c - 1) != Glob::qmgr->patterns.back()->GetIName())
          EnableButton("Sequence.pantosetup.but", false);
        else
          DisableButton("Sequence.pantosetup.but", "Panto sequencing is not available", "", false);
        for (const char* shown : {"Sequence.pantosetup.but", "Sequence.undo1.but", "Sequence.finished.but"})
          ShowWidget(shown, false);
        ShowWidget("Sequence.preview.but", true);
      }
    } else {
      instruction = "Select the first pattern to quilt.";
      subscreen = "SelectPattern";
      if (patterntouched) {
        ShowWidget("Sequence.next.but", false);
        ShowWidget("Sequence.swapse.but", false);
      } else {
        DisableButton("Sequence.pantosetup.but", "Please select the first pattern.", "", false);
        ShowWidget("Sequence.pantosetup.but", false);
      }
    }
    SetTextWidget("Sequence.instructions.label", instruction, false);
    // This second pass can override the one above: a touched pattern shows "Continue" and swap and
    // hides panto, and otherwise undo, "Sew Quilt" and preview appear, with panto and remove only
    // when the erase button is not up.
    if (c != 0) {
      if (patterntouched) {
        ShowWidget("Sequence.next.but", false);
        ShowWidget("Sequence.swapse.but", false);
        HideWidget("Sequence.pantosetup.but", false);
      } else {
        for (const char* shown : {"Sequence.undo1.but", "Sequence.finished.but", "Sequence.preview.but"})
          ShowWidget(shown, false);
        if (!eraseshown) {
          ShowWidget("Sequence.pantosetup.but", false);
          ShowWidget("Sequence.remove.but", false);
        }
      }
    }
  } else if (sequencemode == 2) {
    // Mode 2 offers only the three transitions and undo; undo here commits the pattern as a jump
    // stitch and then erases it.
    SetTextWidget("Sequence.instructions.label", "How do you want to connect this pattern?", false);
    for (const char* shown : {"Sequence.undo2.but", "Sequence.continous.but", "Sequence.tiedown.but",
                              "Sequence.jumpstitch.but"})
      ShowWidget(shown, false);
    subscreen = "ConnectPatterns";
  }
  RedrawView();
}

// --- tool labels ---

void Sequence::OnZoomOn() {
  // UpdateView runs first because it shows the instruction label again, which is then swapped for
  // the zoom hint.
  UpdateView();
  HideWidget("Sequence.instructions.label", false);
  ShowWidget("Sequence.zoom.label", false);
}

void Sequence::OnZoomOff() {
  // The view may have changed during zooming, so transformed points are recomputed before the
  // redraw.
  if (Glob::qmgr)
    for (const PatternManagerPtr& p : Glob::qmgr->patterns) p->CalcTrans(0);
  ShowWidget("Sequence.instructions.label", false);
  HideWidget("Sequence.zoom.label", false);
  RedrawView();
  if (win) win->Update();
}

void Sequence::OnMeasureOn() {
  UpdateView();
  HideWidget("Sequence.instructions.label", false);
  ShowWidget("Sequence.measure.label", false);
}

void Sequence::OnMeasureOff() {
  if (Glob::qmgr)
    for (const PatternManagerPtr& p : Glob::qmgr->patterns) p->CalcTrans(0);
  HideWidget("Sequence.measure.label", false);
  ShowWidget("Sequence.instructions.label", false);
  showneedlebut = false;
}

// --- configuration page ---

bool Sequence::ConfigClick(Button*) {
  curzoomstate = ZoomOff;
  OnZoomOff();
  activescreen = "Config";
  if (config1sw) config1sw->SetActive(true, false);
  // Moving every child left by one display width brings the configuration page into view, and
  // screenoffset records the shift.
  win->MoveChildren(-Screen::DisplayWidth(), 0, true);
  showplusminus = true;
  measureon = showmeasurebut = false;
  screenoffset = Screen::DisplayWidth();
  OnMeasureOff();
  subscreen = "Config";
  RedrawView();
  return true;
}

bool Sequence::FinishedClick(Button*) {
  // Acts only on the configuration page, so a second press cannot shift the children twice.
  if (activescreen != "Config") return true;
  activescreen = "Main";
  // Reverses the shift that ConfigClick made, bringing the main page back.
  win->MoveChildren(Screen::DisplayWidth(), 0, true);
  screenoffset = 0;
  if (config1sw) config1sw->SetActive(false, false);
  subscreen = "SelectPattern";
  showplusminus = false;
  showmeasurebut = true;
  RedrawView();
  return true;
}

// --- the picture ---

float Sequence::GetSelectionDepth() {
  const SequenceManager& order = *Glob::qmgr->seqmgr;
  const size_t m = order.patinames.size();
  // An order of fewer than two names has no depth.
  if (m <= 1) return 0;
  float low = 10000.0f, high = -10000.0f;
  // The loop stops before the last name: with A spanning y 0 to 3, B spanning 2 to 8 and C last,
  // the depth is 8 - 0 = 8.
  for (size_t s = 0; s + 1 < m; ++s) {
    PatternManagerPtr p = Glob::qmgr->GetPatternByIName(order.patinames[s]);
    if (!p) continue;
    p->CalcTrans(0);
    low = std::min(low, p->GetMinY());
    high = std::max(high, p->GetMaxY());
  }
  // When no listed pattern is found, low stays above high and the depth is 0.
  if (low > high) return 0;
  return std::fabs(high - low);
}

bool Sequence::OnBlit() {
  if (!Glob::qmgr || !Glob::view) return true;
  DrawOrder();
  DrawDepth();
  return true;
}

void Sequence::DrawOrder() {
  View& view = *Glob::view;
  QuiltManager& quilt = *Glob::qmgr;
  SequenceManager& order = *quilt.seqmgr;
  SDL_Surface* display = gui::core::App::screen;
  std::vector<KeptPicture::Item> items;

  // Blocks and unordered patterns are added first; DrawKept draws all collected items together at
  // the end.
  for (const BlockManagerPtr& b : quilt.blocks) view.AddObjectItems(items, *b, kLayoutBlock, 1);
  for (const PatternManagerPtr& p : quilt.patterns)
    if (!order.Contains(p)) view.AddObjectItems(items, *p, kFree, 3);

  // The first key word tags the item kind, and the remaining words carry its coordinates, colour
  // or text.
  static const uint64_t kJoinItem = std::hash<std::string>()("Sequence join");
  static const uint64_t kLabelItem = std::hash<std::string>()("Sequence label");
  // Joins start at position 1 and are bounded by both vectors, so a transition without a matching
  // name is never read.
  for (unsigned i = 1; i < order.pattranstype.size() && i < order.patinames.size(); ++i) {
    PatternManagerPtr from = quilt.GetPatternByIName(order.patinames[i - 1]);
    PatternManagerPtr to = quilt.GetPatternByIName(order.patinames[i]);
    if (!from || !to) continue;
    from->CalcTrans(0);
    to->CalcTrans(0);
    if (from->pointstran.empty() || to->pointstran.empty() || from->pointstran.front().size() == 0 ||
        to->pointstran.front().size() == 0 || from->pointstran.back().size() == 0)
      continue;
    const entities::Point a = from->pointstran.back().back(), b = to->pointstran.front().front();
    Color col = kOdd;
    // The join into the open position is drawn in the editing colour, whatever its transition.
    if (i == order.current)
      col = kEditing;
    else if (order.GetTrans(i) == TransitionType::TieOff)
      col = kLayoutTieOff;
    else if (order.GetTrans(i) == TransitionType::JumpStitch)
      col = kJump;
    const int ax = view.ScreenX(a.x), ay = view.ScreenY(a.y), bx = view.ScreenX(b.x), by = view.ScreenY(b.y);
    // The box pads each end by the line width plus 2: with ax 100 and bx 140, it spans x 95 to
    // 145.
    items.push_back({{kJoinItem, uint64_t(ax), uint64_t(ay), uint64_t(bx), uint64_t(by), col.GetUint32()},
                     PixelBox{std::min(ax, bx) - kConnectionWidth - 2, std::min(ay, by) - kConnectionWidth - 2,
                              std::max(ax, bx) + kConnectionWidth + 2, std::max(ay, by) + kConnectionWidth + 2},
                     [ax, ay, bx, by, col] { sdl::line(gui::core::App::screen, ax, ay, bx, by, col, kConnectionWidth); }});
  }

  // The draw callback holds view by reference, which stays valid because DrawKept consumes the
  // items before this method returns.
  auto label = [&](entities::Point at, const std::string& text, bool start, bool leftwards) {
    items.push_back({{kLabelItem, KeyWord(at.x), KeyWord(at.y), std::hash<std::string>()(text), start, leftwards},
                     view.PathLabelReach(at, text),
                     [&view, at, text, start, leftwards] { view.DrawPathLabel(at, text, start, leftwards); }});
  };
  // Labels are one-based: the first ordered pattern gets S1 at its start and E1 at its end.
  for (unsigned s = 0; s < order.patinames.size(); ++s) {
    PatternManagerPtr p = quilt.GetPatternByIName(order.patinames[s]);
    if (!p) continue;
    view.AddObjectItems(items, *p, s % 2 == 0 ? kEven : kOdd, 3);
    p->CalcTrans(0);
    if (p->pointstran.empty() || p->pointstran.front().size() == 0 || p->pointstran.back().size() == 0) continue;
    const entities::Point first = p->pointstran.front().front(), last = p->pointstran.back().back();
    // Labels lean left unless the pattern ends to the right of where it starts, and an equal x
    // also counts as leftwards.
    const bool leftwards = !(last.x > first.x);
    const std::string k = std::to_string(s + 1);
    label(first, "S" + k, true, leftwards);
    label(last, "E" + k, false, leftwards);
  }
  view.DrawKept(std::move(items));

  // The sewing path is drawn only when a sewing position exists and the removal page is not shown.
  if (order.curdistance > 0 && activescreen != "Erase") view.DrawSequence(false, false, 64);
  if (quilt.refpoint) view.DrawTarget(quilt.refp, kRemoval);
  // Patterns marked for removal are drawn last, over their ordered colour.
  for (const std::string& name : selectednames) {
    PatternManagerPtr p = quilt.GetPatternByIName(name);
    if (p) view.DrawPM(p.get(), display, kRemoval, 3, true, false);
  }
}

void Sequence::DrawDepth() {
  View& view = *Glob::view;
  gui::draw::Font& font = *view.arial16b;
  font.SetStyle(0);
  font.SetColor(0, 0, char(204));
  char text[64];
  // The depth is printed with two decimals, for example "Required quilting depth: 8.00\"".
  snprintf(text, sizeof text, "Required quilting depth: %.2f\"", GetSelectionDepth());
  const int w = font.Width(text) + 10, H = view.Height();
  SDL_Surface* display = gui::core::App::screen;
  // Two boxes are drawn over the same band, from 73 to 52 pixels above the view's bottom, and are
  // as wide as the text plus 10 pixels.
  sdl::box(display, 0, H - 73, w, H - 52, Color(0xFFFFFFB4u));
  sdl::box(display, 0, H - 73, w, H - 52, Color(0x6464641Eu));
  font.Blit(text, 6, H - 71);
}
