/*
 * Turns the machine head into a ruler moved by hand, and calibrates the counts per inch of both
 * axes. OnShow takes the needle as the start point, OnThreadLoop recomputes the offset and length
 * from MicroComm on each pass and asks the View to redraw, and OnBlit draws five read-outs through
 * ReadoutText. CalibrateClick leads the operator through modal questions, holding one motor at a
 * time, and scales the stored Xres and Yres by measured over expected distance. EndOfPass then
 * settles each outcome and may start another pass. startx, starty, curx, cury, curlen and total
 * are shared by all of these.
 */
#include "screens/setup/Measure.h"

#include <SDL/SDL_gfxPrimitives.h>

#include <cmath>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "app/core/MachineModels.h"
#include "gui/core/App.h"
#include "gui/draw/Font.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "motion/MicroComm.h"
#include "mrlib/filesystem.h"
#include "mrlib/paths.h"
#include "sdl/sdl.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

// The expected horizontal move in inches; the X scale factor is the measured distance over this
// value.
const float kAcross = 24;
// Moves are taken within this of their targets; the return within kClosure.
const float kAcrossSlack = 5, kDownSlack = 3, kClosure = 0.1f;
// A stored resolution below this is damaged or unset.
const float kLowestResolution = 200;

// The row order matches values[] in ReadoutText and the five rows drawn by OnBlit.
const char* const kLabels[] = {"X Position [in.]", "Y Position [in.]", "Length [in.]", "Area [sqin.]",
                               "Total Length [in.]"};

// A modal two-button question that returns the Popup result, which callers compare with the
// captions they passed in.
std::string Ask(const std::string& line1, const std::string& line2, const char* button1, const char* button2) {
  gui::widgets::MessageBox box("MBMoveMachine", true);
  return box.Popup(line1, line2, button1, button2, "");
}

}  // namespace

// Example: 1.23 gives 24.6 + 0.5 = 25.1, cut to 25, which is 1.25. Likewise -1.23 gives -24.1, cut
// to -24, which is -1.2.
float measureround(float v) { return float(int(20 * v + 0.5f)) / 20; }

// The label font is 18 point white and the value font is 54 point blue, both loaded from the
// program's data directory.
Measure::Measure()
    : Screen("Measure", Window), startx(0), starty(0), curx(0), cury(0), curlen(0), total(0) {
  const std::string font = mrlib::ProgramRoot() + "data/fonts/arial.ttf";
  namefont.reset(new gui::draw::Font(font, 18));
  namefont->SetColor(char(255), char(255), char(255));
  data.reset(new gui::draw::Font(font, 54));
  data->SetColor(0, 0, char(255));
}

Measure::~Measure() {
  data.reset();
  namefont.reset();
}

void Measure::CreateScreen() {
  win.reset(new gui::widgets::Window("Measure", nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddBackAndHelpButtons(win.get())->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
  gui::widgets::Label* title =
      new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Distance Measurements",
                              gui::widgets::Label::Center);
  title->Init();
  gui::widgets::BoldLabel* instructions = new gui::widgets::BoldLabel(
      win.get(), "instructions.label", Rect(80, 50, 608, 30), "", gui::widgets::Label::Center);
  instructions->SetFontColor(0, 255, 180);
  instructions->SetFontSize(25);
  (new Button(win.get(), "calibrate.but", Rect(637, 192, 117, 57), "Calibrate", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &Measure::CalibrateClick);
  (new Button(win.get(), "done.but", Rect(637, 262, 117, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &Measure::DoneClick);
  (new Button(win.get(), "reset.but", Rect(22, 192, 354, 57), "Reset X,Y", mbtype, 20, true, 0))
      ->sigClick.connect(this, &Measure::ResetClick);
  (new Button(win.get(), "total.but", Rect(22, 262, 354, 57), "Reset Total Length", mbtype, 20, true, 0))
      ->sigClick.connect(this, &Measure::TotalClick);
}

// The head position as MicroComm reports it; CalibrateClick compares these coordinates directly
// with inch targets.
entities::Point Measure::Needle() const {
  float x = 0, y = 0;
  Glob::micro->GetXY(&x, &y);
  return entities::Point(x, y);
}

void Measure::ZeroReadouts() { curx = cury = curlen = total = 0; }

// Each showing makes the current needle position the origin and clears every read-out, the banked
// total included.
bool Measure::OnShow(bool) {
  const entities::Point needle = Needle();
  startx = needle.x;
  starty = needle.y;
  ZeroReadouts();
  return true;
}

bool Measure::OnThreadLoop() {
  const entities::Point needle = Needle();
  curx = needle.x - startx;
  cury = needle.y - starty;
  // The length is built from the rounded components, so it agrees with the X and Y shown: 3.01 and
  // 4.02 round to 3.0 and 4.0, which gives 5.0.
  curlen = std::sqrt(measureround(curx) * measureround(curx) + measureround(cury) * measureround(cury));
  Glob::view->Update();
  return false;
}

// Area is |x·y| of the rounded offsets. The total row adds the live length to the bank, so it
// grows while the head moves. "% .2f" puts a space in front of positive values so the sign column
// stays aligned.
std::string Measure::ReadoutText(int row) const {
  const float values[] = {measureround(curx), measureround(cury), measureround(curlen),
                          measureround(std::fabs(measureround(curx) * measureround(cury))),
                          measureround(measureround(curlen) + measureround(total))};
  char text[32];
  snprintf(text, sizeof text, "% .2f", values[row]);
  return text;
}

// Each row takes 120 pixels: a black outline, a blue label strip at its foot, the label centred on
// x = 384 and the value right-aligned to x = 475.
bool Measure::OnBlit() {
  SDL_Surface* surface = gui::core::App::screen;
  for (int row = 0; row < 5; ++row) {
    const int y0 = 120 * row;
    rectangleRGBA(surface, 283, Sint16(y0 + 49), 484, Sint16(y0 + 150), 0, 0, 0, 255);
    sdl::box(surface, 284, y0 + 120, 483, y0 + 149, Color(0x0000A0FFu));
    namefont->Blit(surface, kLabels[row], 384 - namefont->Width(kLabels[row]) / 2, y0 + 122);
    const std::string value = ReadoutText(row);
    data->Blit(surface, value, 475 - data->Width(value), y0 + 48);
  }
  return true;
}

// Banks the current segment's length and restarts from here. After 10 in, total becomes 10 and the
// next segment shows 10 plus its own length.
bool Measure::ResetClick(Button*) {
  const entities::Point needle = Needle();
  startx = needle.x;
  starty = needle.y;
  total += curlen;
  return true;
}

// Clears only the bank; the Total Length row still shows the current segment's length.
bool Measure::TotalClick(Button*) {
  total = 0;
  return true;
}

// Releases the motors, which calibration may have held, before going back.
bool Measure::DoneClick(Button* but) {
  Glob::micro->ReleaseMotors();
  Glob::ifmgr->DefaultBackHandler(but);
  return true;
}

// Sets both the live MicroComm values and the stored settings; callers call WriteConfig
// themselves.
void Measure::SetResolutions(float xres, float yres) {
  Glob::micro->Xres = xres;
  Glob::micro->Yres = yres;
  Glob::app->SetFloat("Xres", xres);
  Glob::app->SetFloat("Yres", yres);
}

bool Measure::CalibrateClick(Button*) {
  DideveRid& app = *Glob::app;
  MicroComm& micro = *Glob::micro;
  float down = 12;
  // The marker file in the program root shortens the vertical test move from 12 to 10 inches.
  if (mrlib::filesystem::exists(mrlib::ProgramRoot() + "10inchdepth")) {
    puts("10inchdepth found");
    down = 10;
  }
  float xr = app.ReadFloat("Xres"), yr = app.ReadFloat("Yres");
  // The signs of the stored values are kept through every reset and rescale, so an axis counted
  // backwards stays so.
  const float sx = xr > 0 ? 1 : -1, sy = yr > 0 ? 1 : -1;
  printf("Sensor Calibration  Xres: %.2f  Yres: %.2f\n", xr, yr);
  micro.ReleaseMotors();
  ZeroReadouts();
  Glob::view->Update();
  const float standard = machines::kDefaultResolution;
  // A magnitude below kLowestResolution on either axis replaces both with the default before
  // measuring, so the pass scales from a sane base.
  if (std::fabs(xr) < kLowestResolution || std::fabs(yr) < kLowestResolution) {
    xr = standard * sx;
    yr = standard * sy;
    SetResolutions(xr, yr);
    app.WriteConfig();
  }

  std::string answer = Ask("Move the machine to the middle of the table", "close to the front roller.", "Cancel", "Done");
  // On the first question any answer but "Done" ends the pass; the later steps test only for
  // "Cancel".
  if (answer != "Done") return EndOfPass(answer, false, sx, sy);
  // Holding the Y motor keeps the horizontal move to the X axis; the next step swaps the held
  // motor for the vertical move.
  micro.HoldYMotor();
  entities::Point start = Needle();
  startx = start.x;
  starty = start.y;
  printf("Sensor Calibration Start Point  X: %.2f  Y: %.2f\n", startx, starty);
  answer = Ask("Mark the position of the needle, and move", "the machine 24 inches horizontally.", "Cancel", "Done");
  if (answer == "Cancel") {
    micro.ReleaseMotors();
    return EndOfPass(answer, false, sx, sy);
  }
  micro.ReleaseYMotor();
  micro.HoldXMotor();
  char line[96];
  snprintf(line, sizeof line, "Move the machine %d inches vertically.", int(down));
  answer = Ask(line, "", "Cancel", "Done");
  if (answer == "Cancel") {
    micro.ReleaseMotors();
    return EndOfPass(answer, false, sx, sy);
  }
  entities::Point end = Needle();
  micro.ReleaseMotors();
  printf("Sensor Calibration  End Point   X: %.2f  Y: %.2f\n", end.x, end.y);

  float a = std::fabs(end.x - startx), b = std::fabs(end.y - starty);
  // Both moves must be near their targets: for example a = 22 passes (|24 − 22| = 2 < 5), but b =
  // 8 against 12 fails (4 ≥ 3).
  bool failed = !(std::fabs(kAcross - a) < kAcrossSlack && std::fabs(down - b) < kDownSlack);
  if (!failed) {
    // The new resolution is old × measured / expected. A reading of 25 for a 24-inch move gives kx
    // = 25/24, and Xres grows by that factor.
    const float kx = a / kAcross, ky = b / down;
    SetResolutions(kx * xr, ky * yr);
    const bool stored = app.WriteConfig() == 0;
    printf("Sensor Calibration Results  Xres: %.2f  Yres: %.2f\n", micro.Xres, micro.Yres);
    // Re-expresses the start point in the new scale: its distance from OffsetX is divided by kx,
    // so the closing check compares positions taken under the same resolution.
    startx = micro.OffsetX + (startx - micro.OffsetX) / kx;
    starty = micro.OffsetY + (starty - micro.OffsetY) / ky;
    curx = cury = total = 0;
    Glob::view->Update();
    answer = Ask("Move the needle back to the start point,", "and touch \"OK\".", "OK", "");
    end = Needle();
    total = 0;
    printf("Sensor Calibration Error  X: %.2f  Y: %.2f\n", end.x - startx, end.y - starty);
    a = std::fabs(end.x - startx);
    b = std::fabs(end.y - starty);
    // Closing the loop must land within kClosure on each axis, or the pass fails with these errors
    // as a and b.
    failed = a > kClosure || b > kClosure;
    if (!failed) {
      // The new values apply either way; the operator must know when they
      // will be lost at the next start.
      if (stored)
        Ask("Successful calibration!", "", "Continue", "");
      else
        Ask("The calibration could not be saved.", "It applies until the program ends.", "Continue", "");
      micro.ReleaseMotors();
      // "OK" with reset false makes EndOfPass return true and keep the new values.
      return EndOfPass(answer, false, sx, sy);
    }
  }
  // Reached when either check fails; a and b hold whichever distances failed, either the moves or
  // the closing errors.
  snprintf(line, sizeof line, "Too large deviation (%.1f\", %.1f\").", a, b);
  answer = Ask(line, "Factory defaults set. Please repeat calibration.", "Calibrate", "");
  micro.ReleaseMotors();
  // A reset pass writes the defaults and starts calibration again from within EndOfPass.
  return EndOfPass(answer, true, sx, sy);
}

// On Cancel, resolutions that differ from the signed defaults count as calibrated (true). On
// defaults a warning offers Ignore (false) or another pass (true, whatever that pass returns).
// Each repeated pass nests one more call.
bool Measure::EndOfPass(const std::string& answer, bool reset, float sx, float sy) {
  DideveRid& app = *Glob::app;
  const float standard = machines::kDefaultResolution;
  if (answer == "Cancel") {
    if (app.ReadFloat("Xres") != standard * sx || app.ReadFloat("Yres") != standard * sy) return true;
    gui::widgets::MessageBox box("MBMoveMachine", true);
    if (box.Popup("WARNING: System is not calibrated.", "", "Ignore", "Calibrate", "") == "Ignore") {
      Glob::micro->ReleaseMotors();
      return false;
    }
    CalibrateClick(nullptr);
    return true;
  }
  // Any answer other than Cancel without a reset keeps what the pass stored.
  if (!reset) return true;
  SetResolutions(standard * sx, standard * sy);
  app.WriteConfig();
  printf("Sensor Calibration Reset  Xres: %.2f  Yres: %.2f\n", standard * sx, standard * sy);
  const entities::Point needle = Needle();
  startx = needle.x;
  starty = needle.y;
  // Clears the read-outs before the new pass; the banked total is dropped as well.
  curx = cury = total = 0;
  Glob::view->Update();
  CalibrateClick(nullptr);
  return true;
}
