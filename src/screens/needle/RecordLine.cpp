// Line patterns on the record screen: the pieces taken from the catalog,
// the stack they wait on, laying the current piece between the traced
// path's points, its height, shift and mirror, and the configuration page.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "entities/Line.h"
#include "gui/widgets/SettingsWidget.h"
#include "gui/widgets/MessageBox.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "mrlib/mrlib.h"
#include "screens/base/ConfigPage.h"
#include "screens/needle/Record.h"
#include "view/View.h"

using entities::Point;
using gui::widgets::Button;

namespace {

// A picked piece is laid along +x with a chord of this length.
const float kNormalChord = 20;
// Ends nearer than this make a closed piece: it is divided first.
const float kClosedGap = 0.05f;
// Chords this short cannot be stretched: dividing by them explodes.
const float kShortestChord = 0.001f;
// A piece no higher than this is laid flat, unscaled across.
const float kFlatPiece = 0.1f;
const float kShiftStep = 0.05f;
const float kHeightStep = 1.01f;
const float kLowestHeight = 0.05f;

Point FirstPoint(const PointManager& piece) { return piece.points.front().front(); }
Point LastPoint(const PointManager& piece) { return piece.points.back().back(); }

bool HasPoints(const PointManager& piece) {
  return !piece.points.empty() && piece.points.front().size() > 0 && piece.points.back().size() > 0;
}

}  // namespace

bool Record::Contour() const { return Glob::ifmgr->currentmode == ContourMode; }

// --- the stack ---

void Record::UseDefaultPiece() {
  refpat.reset(new PatternManager);
  refpat->AddNewPointList();
  refpat->AddPoint(Point(10, 0));
  refpat->AddPoint(Point(0, 0));
  refpat->CenterPoints(false);
  refpat->CommitTrans();
}

void Record::ResetPieceValues() {
  adjustmode = None;
  patternheight = 2.0f;
  hshift = vshift = angle = 0;
  lastangle.assign(1, 0.0f);
  linepatexists = patternselected = false;
}

void Record::EmptyStack() {
  patternstack.clear();
  heightstack.clear();
  height0stack.clear();
}

void Record::PushOnStack(const PatternManagerPtr& piece) {
  patternstack.push_back(piece);
  heightstack.push_back(patternheight);
  height0stack.push_back(patternht0);
  stackptr = int(patternstack.size()) - 1;
}

void Record::TakeStackEntry() {
  refpat = patternstack[size_t(stackptr)];
  patternselected = true;
  patternheight = heightstack[size_t(stackptr)];
  patternht0 = height0stack[size_t(stackptr)];
}

bool Record::AskToDeleteSavedPieces(gui::widgets::MessageBox& box) {
  if (patternstack.empty() || Glob::app->ReadInt("deletesavedlinepatternsdisabled") >= 0) return false;
  const std::string answer = box.Popup("Do you want to delete the saved patterns?", "", "Yes", "No", "Don't ask");
  if (answer == "Don't ask") Glob::app->SetInt("deletesavedlinepatternsdisabled", 1);
  if (answer != "Yes") return false;
  EmptyStack();
  UseDefaultPiece();
  ResetPieceValues();
  return true;
}

// --- a piece from the catalog ---

namespace {

// Laid along +x, its chord running from its last point to its first.
void Normalise(PatternManager& piece, float scale) {
  const Point first = FirstPoint(piece), last = LastPoint(piece);
  piece.SetScale(scale, false);
  piece.SetRotation(-mrlib::calcangle(first.x - last.x, first.y - last.y), false);
  piece.CommitTrans();
}

}  // namespace

void Record::PushPicked(const PatternManagerPtr& piece) {
  Glob::qmgr->Remove(piece);
  patternht0 = patternheight;
  PushOnStack(piece);
  refpat = piece;
}

// Only the first pick becomes a piece and every pick leaves the quilt; a
// cancelled division takes out the pick itself, not whatever came last.
bool Record::ImportPiece() {
  QuiltManager& quilt = *Glob::qmgr;
  printf("LINEPATTERN MODE\n");
  std::cout << "Glob::qmgr->curpats.size(): " << quilt.curpats.size() << "\n";
  const std::vector<PatternManagerPtr> picks = quilt.curpats;
  for (size_t i = 1; i < picks.size(); ++i) quilt.Remove(picks[i]);
  PatternManagerPtr piece = picks.empty() ? PatternManagerPtr() : picks.front();
  if (piece && !HasPoints(*piece)) {
    quilt.Remove(piece);
    piece.reset();
  }
  const size_t others = quilt.patterns.size() - (piece ? 1 : 0);
  const bool closed = piece && FirstPoint(*piece).DistanceTo(LastPoint(*piece)) < kClosedGap;
  std::string answer;
  if (closed) {
    quilt.curpats.assign(1, piece);
    Glob::ifmgr->RunModalArgs("DividePattern", &answer, "LinePattern");
    if (answer == "back") {
      quilt.Remove(piece);
      quilt.curpats.clear();
      OnShow(false);
      return false;
    }
    piece = quilt.patterns.size() > others ? quilt.patterns.back() : PatternManagerPtr();
  }
  if (piece) {
    const float chord = FirstPoint(*piece).DistanceTo(LastPoint(*piece));
    const float scale = chord > kShortestChord ? kNormalChord / chord : kNormalChord;
    Normalise(*piece, scale);
    const float height = piece->GetHeight();
    PushPicked(piece);
    if (answer == "divide" && quilt.patterns.size() > others) {
      const PatternManagerPtr other = quilt.patterns.back();
      Normalise(*other, scale);
      // A flat first half gives no ratio: the height stays.
      if (height > 0) patternheight = patternheight * other->GetHeight() / height;
      PushPicked(other);
    }
    patternselected = true;
    adjustmode = None;
    printf("........1\n");
    lastx = lastlastx = posx0 = curposx;
    lasty = lastlasty = posy0 = curposy;
    hshift = vshift = angle = 0;
    UpdateView();
  }
  quilt.curpats.clear();
  linepatexists = false;
  Glob::ifmgr->currentmode = ContourMode;
  RedrawView();
  return true;
}

// --- laying the piece ---

// The piece's chord (last point to first, along +x) is stretched to span
// the last path point and the target, scaled across to the set height,
// turned that way and moved so its first point lies on the path point plus
// the shift.
void Record::FitLinePattern() {
  if (PathPoints() == 0 || !HasPoints(*refpat)) return;
  const Point start = actpat->points[0].back();
  const Point d = start - cursnap;
  const float dist = std::sqrt(d.x * d.x + d.y * d.y);
  if (dist <= kFitReach) return;
  linepatexists = true;
  const float chord = FirstPoint(*refpat).DistanceTo(LastPoint(*refpat));
  refpat->CalcTrans(0);
  linepat.reset(new PatternManager(refpat.get(), 0, 0));
  if (refpat->GetHeight() > kFlatPiece) linepat->SetScaleY(patternheight / refpat->GetHeight());
  if (chord > kShortestChord) linepat->SetScaleX(dist / chord);
  angle = mrlib::calcangle(d.x, d.y);
  linepat->SetRotation(angle, false);
  linepat->CommitTrans();
  // Committed, the points lie about the offset.
  const Point p0 = FirstPoint(*linepat);
  linepat->SetOffset(start + Point(hshift, vshift) - p0, false);
  linepat->CommitTrans();
}

// Each OK samples one point: the snap point, else the needle; a point on
// top of the last one of a path is not taken twice. In a line pattern each
// OK after the first commits the piece laid up to it.
bool Record::OkClick(Button*) {
  EndAdjusting();
  RedrawView();
  if (!snapped) cursnap = Point(curposx, curposy);
  if (PathPoints() >= 2 && actpat->points[0].back().DistanceTo(cursnap) <= kFitReach) return true;
  AddPathPoint(cursnap);
  Beep();
  if (Contour() && PathPoints() >= 2) {
    lastangle.push_back(angle);
    fullpats.push_back(PatternManagerPtr(new PatternManager(linepat.get(), 0, 0)));
    printf("REFPAT NAME: %s\n", refpat->GetName().c_str());
    if (!refpat->GetName().empty()) {
      const bool same = !patternstack.empty() &&
                        patternstack[size_t(stackptr)]->GetName() == refpat->GetName() &&
                        heightstack[size_t(stackptr)] == patternheight;
      if (!same) PushOnStack(refpat);
    }
  }
  RedrawView();
  UpdateView();
  return true;
}

// --- choosing, cycling and removing pieces ---

void Record::EndAdjusting() {
  if (gui::widgets::Widget* label = FindChildWidget("Record.height.label")) label->SetFontColor(255, 255, 255);
  SetActiveWidget("Record.hshift.but", false, false);
  SetActiveWidget("Record.vshift.but", false, false);
  adjustmode = None;
}

bool Record::SelectPatternClick(Button*) {
  EndAdjusting();
  showplusminus = showleftright = showupdown = showauxkeypad = false;
  UpdateView();
  InterfaceManager& ifmgr = *Glob::ifmgr;
  if (ifmgr.curContext) {
    ifmgr.curContext->Remove("selectormode");
    ifmgr.curContext->Set("selectormode", "pattern");
  }
  ifmgr.ShowScreen("Selector", "Pattern", "LinePattern");
  return true;
}

// An empty stack has nothing to cycle: a key may press the hidden button.
bool Record::ScrollPatternClick(Button*) {
  if (patternstack.empty()) return true;
  EndAdjusting();
  showplusminus = showleftright = showupdown = showauxkeypad = false;
  stackptr = stackptr + 1 < int(patternstack.size()) ? stackptr + 1 : 0;
  TakeStackEntry();
  if (Glob::micro) {
    for (int beep = 0; beep < 2; ++beep) {
      if (beep) usleep(30000);
      Glob::micro->BeepOn(1);
      usleep(30000);
      Glob::micro->BeepOff();
    }
  }
  UpdateView();
  return true;
}

bool Record::RemoveClick(Button*) {
  if (patternstack.empty()) return true;
  if (patternstack.size() == 1) {
    EmptyStack();
    UseDefaultPiece();
    printf("refpat name: %s\n", refpat->GetName().c_str());
    ResetPieceValues();
  } else {
    const size_t at = size_t(stackptr);
    patternstack.erase(patternstack.begin() + long(at));
    heightstack.erase(heightstack.begin() + long(at));
    height0stack.erase(height0stack.begin() + long(at));
    if (stackptr > 0) --stackptr;
    refpat = patternstack[size_t(stackptr)];
    patternheight = heightstack[size_t(stackptr)];
    patternht0 = height0stack[size_t(stackptr)];
  }
  Refresh();
  return true;
}

// --- adjusting the piece ---

void Record::AdjustWith(AdjustMode mode, bool plusminus, bool leftright, bool updown, bool sign) {
  if (!patternselected) return;
  adjustmode = mode;
  showplusminus = plusminus;
  showleftright = leftright;
  showupdown = updown;
  showauxkeypad = true;
  signchange = sign;
  curzoomstate = ZoomOff;
  Refresh();
}

bool Record::HeightClick(Button*) {
  AdjustWith(Height, true, false, false, false);
  return true;
}

bool Record::HShiftClick(Button*) {
  AdjustWith(HShift, false, true, false, true);
  return true;
}

bool Record::VShiftClick(Button*) {
  AdjustWith(VShift, false, false, true, true);
  return true;
}

void Record::Refresh() {
  UpdateView();
  RedrawView();
}

void Record::StepShift(AdjustMode mode, float step) {
  if (adjustmode == mode) (mode == HShift ? hshift : vshift) += step;
  Refresh();
}

void Record::OnPlusClick() {
  if (activescreen == "Config") {
    Screen::OnPlusClick();
    return;
  }
  if (adjustmode == Height) patternheight *= kHeightStep;
  if (adjustmode == HShift) hshift += kShiftStep;
  if (adjustmode == VShift) vshift += kShiftStep;
  Refresh();
}

void Record::OnMinusClick() {
  if (activescreen == "Config") {
    Screen::OnMinusClick();
    return;
  }
  if (adjustmode == Height && patternheight > kLowestHeight) patternheight /= kHeightStep;
  if (adjustmode == HShift) hshift -= kShiftStep;
  if (adjustmode == VShift) vshift -= kShiftStep;
  Refresh();
}

void Record::OnPlusMinusClick() {
  if (adjustmode == HShift) hshift = -hshift;
  if (adjustmode == VShift) vshift = -vshift;
  Refresh();
}

void Record::OnRightClick() { StepShift(HShift, kShiftStep); }
void Record::OnLeftClick() { StepShift(HShift, -kShiftStep); }
void Record::OnUpClick() { StepShift(VShift, kShiftStep); }
void Record::OnDownClick() { StepShift(VShift, -kShiftStep); }

void Record::OnViewKeypadEnter(float value) {
  if (adjustmode == Height && value >= kLowestHeight) patternheight = value;
  if (adjustmode == HShift) hshift = value;
  if (adjustmode == VShift) vshift = value;
  Refresh();
}

// Moving the finger away from the path segment raises the height by the
// distance gained; the shifts follow the finger.
bool Record::OnMouseMotion(const SDL_MouseMotionEvent* event) {
  if (!event || !mouseDown || curzoomstate != ZoomOff || adjustmode == None || PathPoints() == 0) return true;
  const View& view = *Glob::view;
  const Point finger(view.InchX(event->x), view.InchY(event->y));
  const Point down(view.InchX(mouseDownX), view.InchY(mouseDownY));
  const Point shift(hshift, vshift);
  if (adjustmode == HShift) hshift = hshift0 + (finger.x - down.x);
  if (adjustmode == VShift) vshift = vshift0 + (finger.y - down.y);
  if (adjustmode == Height) {
    const entities::Line segment(actpat->points[0].back() + shift, Point(curposx, curposy) + shift);
    patternheight = std::max(kLowestHeight, patternheight0 + segment.DistanceTo(finger) - segment.DistanceTo(down));
  }
  UpdateView();
  OnThreadLoop();
  RedrawView();
  return true;
}

// Mirrored along its length the piece still runs from its +x end to its -x
// end; the mirror stays with the stack entry and is saved with it.
bool Record::FlipXClick(Button*) {
  refpat->FlipX();
  refpat->ReverseOrder();
  refpat->CommitTrans();
  Refresh();
  return true;
}

bool Record::FlipYClick(Button*) {
  refpat->FlipY();
  refpat->CommitTrans();
  Refresh();
  return true;
}

// --- the configuration page ---

bool Record::ConfigClick(Button*) {
  activescreen = "Config";
  adjustmode = None;
  UpdateView();
  for (gui::widgets::SettingsWidget* sw : {config1sw, config2sw}) sw->SetActive(false, true);
  showplusminus = showleftright = showupdown = signchange = false;
  configpage::SlideToConfigPage(*this);
  RedrawView();
  return true;
}

bool Record::FinishClick(Button*) {
  if (activescreen != "Config") return true;
  activescreen = "Main";
  configpage::SlideToMainPage(*this);
  Refresh();
  return true;
}

int Record::Config1Change(std::string newvalue, std::string) {
  Glob::app->SetInt("anotherlinepatterndisabled", newvalue == "Enabled" ? -1 : 1);
  return 0;
}

int Record::Config2Change(std::string newvalue, std::string) {
  Glob::app->SetInt("deletesavedlinepatternsdisabled", newvalue == "Enabled" ? -1 : 1);
  return 0;
}
