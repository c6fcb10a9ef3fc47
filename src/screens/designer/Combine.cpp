/*
 * Drives the pattern-combining screen as a small state machine over screenmode. Outside Connect
 * mode, a touch makes an unchained pattern the candidate curpat. Continue appends it to joinpats
 * and then either asks for a joint or, when the two ends nearly meet, records a continuous joint
 * by itself. The joint buttons append to ttypes, which therefore holds one entry per decided joint
 * and never more than joinpats.size() minus 1. UpdateView maps the mode to its buttons and text,
 * OnBlit draws the chain with joint lines, and Finished passes both lists to JoinChainedPatterns.
 */
#include "screens/designer/Combine.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "model/PatternReshape.h"
#include "model/QuiltManager.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

// Ends nearer than this run on without asking.
const float kRunsOn = 0.02f;
const Uint32 kOtherColour = 0x005AA0FFu, kChainColour = 0x80C400FFu;
const Uint32 kOpenJointColour = 0xFF00FFFFu;

// Joint types without a colour of their own, Continuous among them, take the chain colour.
Uint32 JointColour(TransitionType::TransitionType joint) {
  switch (joint) {
    case TransitionType::TieOff:
      return 0x3232FFFFu;
    case TransitionType::JumpStitch:
      return 0x32FF32FFu;
    default:
      return kChainColour;
  }
}

// Every button whose visibility depends on the mode. UpdateView hides them all, then shows the
// mode's own list.
const char* const kRowButtons[] = {"swapse.but", "continous.but", "tiedown.but", "jumpstitch.but",
                                   "undo.but",   "undo2.but",     "next.but",    "finished.but"};

// Blank shows none of them. Connect shows only the joint buttons, so Undo and Continue cannot be
// pressed while a joint is pending.
std::vector<std::string> ButtonsOf(Combine::ScreenMode mode) {
  switch (mode) {
    case Combine::Undo:
      return {"undo2.but"};
    case Combine::SwapSENext:
      return {"swapse.but", "next.but"};
    case Combine::SwapSEUndoNext:
      return {"swapse.but", "next.but", "undo.but"};
    case Combine::Connect:
      return {"continous.but", "tiedown.but", "jumpstitch.but"};
    case Combine::UndoFinish:
      return {"undo.but", "finished.but"};
    default:
      return {};
  }
}

// CalcTrans runs first, so a reversal is reflected in the transformed points. A pattern with no
// outlines, or an empty first outline, yields a default Point.
entities::Point FirstStitch(PatternManager& p) {
  p.CalcTrans(0);
  return p.pointstran.empty() || p.pointstran.front().size() == 0 ? entities::Point() : p.pointstran.front().front();
}

entities::Point LastStitch(PatternManager& p) {
  p.CalcTrans(0);
  return p.pointstran.empty() || p.pointstran.back().size() == 0 ? entities::Point() : p.pointstran.back().back();
}

void DrawJoint(const entities::Point& from, const entities::Point& to, Uint32 colour) {
  const View& view = *Glob::view;
  sdl::line(gui::core::App::screen, view.ScreenX(from.x), view.ScreenY(from.y), view.ScreenX(to.x),
            view.ScreenY(to.y), Color(colour), 3);
}

}  // namespace

Combine::Combine() : Screen("Combine", Window), screenmode(Blank), lastscreenmode(Blank) {
  curzoommode = TrueSizeMode;
  curgridmode = Grid1;
  curgridstate = GridOff;
}

void Combine::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &Combine::BackClick);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Combine Patterns",
                          gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(win.get(), "zoom.label", Rect(80, 50, 608, 30), "Touch the screen to zoom.",
                              gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(win.get(), "instructionsa.label", Rect(80, 50, 608, 30), "",
                              gui::widgets::Label::Center);
  const struct {
    const char* name;
    const char* text;
    bool wide;
    int row;
    bool (Combine::*click)(Button*);
  } buttons[] = {
      {"continous.but", "Continuous Radevi Line", true, 0, &Combine::ContinuousClick},
      {"tiedown.but", "Stop To Cut Threads", true, 1, &Combine::TieDownClick},
      {"swapse.but", "Swap Start/End Points", true, 2, &Combine::SwapSEClick},
      {"jumpstitch.but", "Automatic Jump Radevi", true, 2, &Combine::JumpStitchClick},
      {"undo.but", "Undo", false, 1, &Combine::PreviousClick},
      {"undo2.but", "Undo", false, 2, &Combine::PreviousClick},
      {"next.but", "Continue", false, 2, &Combine::NextClick},
      {"finished.but", "Finished", false, 2, &Combine::FinishClick},
  };
  for (const auto& b : buttons) {
    const Rect place(b.wide ? 22 : 637, 122 + 70 * b.row, b.wide ? 354 : 117, 57);
    (new Button(win.get(), b.name, place, b.text, b.wide ? mbtype : Button::Standard, kButtonFont, true, 0))
        ->sigClick.connect(this, b.click);
  }
}

// Every show starts an empty chain. lastscreenmode is set to differ from screenmode, so UpdateView
// does not return early and resets the buttons to Blank's empty set.
bool Combine::OnShow(bool) {
  printf("Combine::OnShow(bool backpressed)\n");
  HideWidget("Combine.zoom.label", false);
  showzoombut = showgridbut = showcrosshairs = true;
  curzoomstate = ZoomOff;
  joinpats.clear();
  ttypes.clear();
  curpat.reset();
  screenmode = Blank;
  lastscreenmode = Undo;
  UpdateView();
  subscreen = "SelectPattern";
  if (Glob::view) Glob::view->showstartend = true;
  RedrawView();
  return true;
}

void Combine::OnHide(bool) {
  if (Glob::qmgr) Glob::qmgr->curpats.clear();
}

void Combine::OnZoomOn() {
  HideWidget("Combine.instructionsa.label", true);
  ShowWidget("Combine.zoom.label", true);
}

void Combine::OnZoomOff() {
  ShowWidget("Combine.instructionsa.label", true);
  HideWidget("Combine.zoom.label", true);
}

void Combine::EndZoom() {
  curzoomstate = ZoomOff;
  OnZoomOff();
}

void Combine::UpdateView() {
  subscreen = "SelectPattern";
  const size_t patterns = Glob::qmgr ? Glob::qmgr->patterns.size() : 0;
  std::string text = "Select the next pattern to combine.";
  // When every quilt pattern is chained, the subscreen becomes Complete. With zero patterns in the
  // quilt, that is true at once.
  if (joinpats.size() == patterns) {
    subscreen = "Complete";
    text = "No more patterns to combine.";
  } else if (joinpats.empty()) {
    text = "Select the first pattern to combine.";
  }
  SetTextWidget("Combine.instructionsa.label", text, false);
  // The text is refreshed on every call, but the buttons change only when the mode differs from
  // the last one applied.
  if (screenmode == lastscreenmode) return;
  for (const char* button : kRowButtons) HideWidget(std::string("Combine.") + button, false);
  for (const std::string& button : ButtonsOf(screenmode)) ShowWidget("Combine." + button, false);
  if (screenmode == Connect) {
    subscreen = "ConnectPattern";
    SetTextWidget("Combine.instructionsa.label", "How do you want to connect this pattern?", false);
  }
  lastscreenmode = screenmode;
  UpdateWidget("Combine.instructionsa.label");
  if (win) win->Update();
}

bool Combine::InChain(const PatternManagerPtr& p) const {
  return std::find(joinpats.begin(), joinpats.end(), p) != joinpats.end();
}

bool Combine::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  // While a joint choice is pending, touches are ignored, so the candidate cannot change.
  if (screenmode == Connect) return true;
  if (!Glob::qmgr) {
    printf("Combine::OnMouseButtonDown() Glob::qmgr is null\n");
    return true;
  }
  PatternManagerPtr picked = Glob::qmgr->GetPatternNearScreenPoint(TouchOnView(event->x, event->y), nullptr, "", kPickPixels);
  // A chained pattern cannot be picked again. A new touch replaces a candidate that is not yet
  // confirmed.
  if (!picked || InChain(picked)) return true;
  curpat = picked;
  // Undo is offered only once something is chained.
  screenmode = joinpats.empty() ? SwapSENext : SwapSEUndoNext;
  UpdateView();
  RedrawView();
  return true;
}

bool Combine::SwapSEClick(Button*) {
  if (!curpat) return true;
  // The pattern is reversed in the quilt itself, straight away. This swaps which end NextClick
  // compares with the previous pattern.
  curpat->ReverseOrder();
  curpat->CalcTrans(0);
  RedrawView();
  return true;
}

bool Combine::NextClick(Button*) {
  EndZoom();
  if (!curpat) return true;
  joinpats.push_back(curpat);
  // Trace: the first pattern needs no joint and leaves Blank, with no buttons. For a later one, if
  // the previous pattern's last stitch lies 0.01 from this one's first, under kRunsOn, Continuous
  // is recorded without asking. Otherwise Connect waits for a choice.
  if (joinpats.size() == 1) {
    screenmode = Blank;
  } else if (LastStitch(*joinpats[joinpats.size() - 2]).DistanceTo(FirstStitch(*curpat)) < kRunsOn) {
    ttypes.push_back(TransitionType::Continuous);
    screenmode = UndoFinish;
  } else {
    screenmode = Connect;
  }
  curpat.reset();
  UpdateView();
  RedrawView();
  return true;
}

// The joint closes the pending Connect step, so the chain may now be finished or undone.
bool Combine::ChooseJoint(TransitionType::TransitionType joint) {
  screenmode = UndoFinish;
  EndZoom();
  ttypes.push_back(joint);
  UpdateView();
  RedrawView();
  return true;
}

bool Combine::ContinuousClick(Button*) { return ChooseJoint(TransitionType::Continuous); }
bool Combine::TieDownClick(Button*) { return ChooseJoint(TransitionType::TieOff); }
bool Combine::JumpStitchClick(Button*) { return ChooseJoint(TransitionType::JumpStitch); }

bool Combine::PreviousClick(Button*) {
  curpat.reset();
  if (!joinpats.empty()) {
    joinpats.pop_back();
    // Trace: 3 patterns and 2 joints pop to 2 patterns; 2 plus 1 is more than 2, so one joint goes
    // too. With 3 patterns and 1 joint (a choice still pending), popping leaves 2 and 1, and the
    // joint stays.
    if (ttypes.size() + 1 > joinpats.size() && !ttypes.empty()) ttypes.pop_back();
  }
  // After an undo, only the Undo button remains until a new candidate is touched.
  screenmode = joinpats.empty() ? Blank : Undo;
  EndZoom();
  UpdateView();
  RedrawView();
  return true;
}

void Combine::Return() {
  if (!screenargs.empty() && screenargs[0] == "Split")
    Glob::ifmgr->ShowScreen("SplitPattern");
  else
    Glob::ifmgr->ShowScreen("QEditMainPattern");
}

bool Combine::BackClick(Button*) {
  // Only a chain of two or more patterns asks before leaving; with fewer, nothing would be
  // combined anyway.
  if (joinpats.size() >= 2) {
    EndZoom();
    RedrawView();
    const std::string answer = gui::widgets::MessageBox("MBSureExit", true)
                                   .Popup("Are you sure you want to exit?", "(The patterns will not be combined)",
                                          "Yes", "No", "");
    if (answer != "Yes") return true;
  }
  Return();
  return true;
}

bool Combine::FinishClick(Button*) {
  // At least two patterns are needed to combine.
  if (joinpats.size() < 2) return true;
  curpat.reset();
  JoinChainedPatterns(*Glob::qmgr, joinpats, ttypes);
  Return();
  return true;
}

bool Combine::OnBlit() {
  if (!Glob::qmgr || !Glob::view) return true;
  View& view = *Glob::view;
  QuiltManager& quilt = *Glob::qmgr;
  SDL_Surface* surface = gui::core::App::screen;
  // What is not in the chain is drawn over the View's kept picture; the
  // chain, a few patterns, over it.
  std::vector<KeptPicture::Item> items;
  for (const BlockManagerPtr& b : quilt.blocks) view.AddObjectItems(items, *b, Color(kBlockColour), 1);
  for (const PatternManagerPtr& p : quilt.patterns)
    if (p != curpat && !InChain(p)) view.AddObjectItems(items, *p, Color(kOtherColour), 3);
  view.DrawKept(std::move(items));
  for (size_t i = 0; i < joinpats.size(); i++) {
    // The joint before pattern i links it to pattern i minus 1. A joint still undecided has no
    // ttypes entry and is drawn in the open-joint colour.
    if (i > 0)
      DrawJoint(LastStitch(*joinpats[i - 1]), FirstStitch(*joinpats[i]),
                i - 1 < ttypes.size() ? JointColour(ttypes[i - 1]) : kOpenJointColour);
    view.DrawPM(joinpats[i].get(), surface, Color(kChainColour), 3, true, false);
  }
  if (curpat) {
    // The candidate's possible joint to the chain's end is drawn as open, since none is recorded
    // yet.
    if (!joinpats.empty()) DrawJoint(LastStitch(*joinpats.back()), FirstStitch(*curpat), kOpenJointColour);
    view.DrawPM(curpat.get(), surface, Color(kChainColour), 3, true, false);
  }
  printf("joinpats.size(): %zu  ttypes.size(): %zu\n", joinpats.size(), ttypes.size());
  return true;
}
