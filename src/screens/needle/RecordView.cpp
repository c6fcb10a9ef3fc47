// How the record screen presents itself: the panel of each step and job,
// the drawing over the View and the zoom that keeps the work in sight.
#include <SDL/SDL_gfxPrimitives.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/HardwareModel.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/draw/Font.h"
#include "model/QuiltManager.h"
#include "mrlib/mrlib.h"
#include "sdl/sdl.h"
#include "screens/needle/Record.h"
#include "view/View.h"

namespace {

// Path and quilt colour; the others mark the preview, the laid pieces, snap points and the readout
// background.
const Color kPathBlue(0, 90, 160, 255);
const Color kPreviewRed(255, 0, 0, 255);
const Color kMagenta(250, 0, 250, 255);
const Color kSnapGreen(0, 180, 0, 255);
// Alpha 180 leaves the design faintly visible under the readouts.
const Color kReadoutBox(255, 255, 255, 180);
// Marks below this row would fall under the control panel.
const int kLastViewRow = 681;

void ShowOrHide(Screen& screen, const char* name, bool show) {
  if (show)
    screen.ShowWidget(name, false);
  else
    screen.HideWidget(name, false);
}

}  // namespace

// Clearing snapped hides the snap ring until the next Snap finds a point again.
void Record::UpdateView() {
  snapped = false;
  // The opening choice shows only the two job buttons; everything else is hidden and the rest is
  // skipped.
  if (screenmode == SelectScreen) {
    subscreen = "SelectScreen";
    showcrosshairs = showzoombut = showgridbut = showsnapbut = false;
    SetTextWidget("Record.title.label", "Pattern Designer", false);
    ShowWidget("Record.recording.but", false);
    ShowWidget("Record.digitizing.but", false);
    for (const char* name :
         {"Record.instructions.label", "Record.instructions2.label", "Record.finished.but", "Record.save.but",
          "Record.restart.but", "Record.start.but", "Record.pause.but", "Record.ok.but", "Record.eraselast.but",
          "Record.flipx.but", "Record.flipy.but", "Record.selectpattern0.but", "Record.selectpattern.but",
          "Record.scrollpattern0.but", "Record.scrollpattern.but", "Record.height.but", "Record.height.label",
          "Record.heightpct.label", "Record.hshift.but", "Record.vshift.but", "Record.zoom.label",
          "Record.remove.but"})
      HideWidget(name, false);
    return;
  }
  showcrosshairs = showzoombut = showgridbut = true;
  showsnapbut = false;
  HideWidget("Record.recording.but", false);
  HideWidget("Record.digitizing.but", false);
  const bool recording = Glob::ifmgr->currentmode == RecordMode;
  const bool contour = Contour();
  if (contour) {
    SetTextWidget("Record.title.label", "Line Pattern", false);
    subscreen = patternselected ? "LinePatternMode" : "ContourMode";
    ShowWidget("Record.config.but", false);
    // snaponly turns on object snapping in Snap; it is set here and nowhere else in these files.
    showsnapbut = snaponly = true;
    HideWidget("Record.save.but", false);
    // A later case can change this again: IdleScreen shows the button for any non-empty stack,
    // FinishScreen always hides it.
    ShowOrHide(*this, "Record.remove.but", !patternstack.empty() && patternselected);
  } else {
    SetTextWidget("Record.title.label", recording ? "Pattern Recording" : "Paper Pattern Digitizing", false);
    subscreen = recording ? "RecordMode" : "TraceMode";
  }
  const bool enough = PathPoints() >= 2;
  switch (screenmode) {
    case IdleScreen:
      SetTextWidget("Record.instructions.label", "Hit 'Start' when you are ready to record.", false);
      ShowWidget("Record.start.but", false);
      for (const char* name :
           {"Record.pause.but", "Record.ok.but", "Record.save.but", "Record.restart.but", "Record.finished.but"})
        HideWidget(name, false);
      ShowOrHide(*this, "Record.remove.but", contour && !patternstack.empty());
      break;
    case RunScreen:
      if (contour) {
        SetTextWidget("Record.instructions.label", "Move the needle along the path", false);
        ShowWidget("Record.instructions2.label", false);
        UpdatePieceControls();
      } else {
        SetTextWidget("Record.instructions.label",
                      recording ? "Recording..." : "Move the needle along the pattern", false);
        ShowOrHide(*this, "Record.instructions2.label", !recording);
      }
      HideWidget("Record.start.but", false);
      ShowOrHide(*this, "Record.pause.but", recording);
      ShowOrHide(*this, "Record.ok.but", !recording);
      // While digitising, erase, restart and finish show only once there are two points; recording
      // keeps them hidden until paused.
      if (!recording)
        for (const char* name : {"Record.eraselast.but", "Record.restart.but", "Record.finished.but"})
          ShowOrHide(*this, name, enough);
      break;
    case FinishScreen:
      ShowWidget("Record.help.but", false);
      SetTextWidget("Record.instructions.label", "Continue, accept or restart recording.", false);
      ShowWidget("Record.restart.but", false);
      // Finish stays visible but is disabled with a reason when there is no segment to save.
      if (enough)
        EnableButton("Record.finished.but", false);
      else
        DisableButton("Record.finished.but", "There is no pattern to save.", "", false);
      ShowWidget("Record.finished.but", false);
      ShowWidget("Record.start.but", false);
      for (const char* name : {"Record.pause.but", "Record.ok.but", "Record.remove.but"}) HideWidget(name, false);
      break;
    default:
      break;
  }
  win->Update();
}

// The catalog and cycling buttons move aside for the controls of a chosen
// piece, which show its height, scale and shifts.
void Record::UpdatePieceControls() {
  const bool several = patternstack.size() >= 2;
  // Exactly one of the two catalog buttons shows, chosen by whether a piece is selected.
  ShowOrHide(*this, "Record.selectpattern0.but", !patternselected);
  ShowOrHide(*this, "Record.selectpattern.but", patternselected);
  if (patternselected) {
    if (several) HideWidget("Record.scrollpattern0.but", false);
    ShowOrHide(*this, "Record.scrollpattern.but", several);
  } else if (several) {
    ShowWidget("Record.scrollpattern0.but", false);
    HideWidget("Record.scrollpattern.but", false);
  }
  for (const char* name : {"Record.flipx.but", "Record.flipy.but", "Record.height.but", "Record.height.label",
                           "Record.heightpct.label", "Record.hshift.but", "Record.vshift.but"})
    ShowOrHide(*this, name, patternselected);
  if (!patternselected) return;
  SetTextWidget("Record.height.label", "Height: " + mrlib::display(patternheight) + "\"", false);
  if (gui::widgets::Widget* label = FindChildWidget("Record.height.label")) {
    // The height label turns red (255,0,0) while height is being adjusted, otherwise white.
    const Uint8 other = adjustmode == Height ? 0 : 255;
    label->SetFontColor(255, other, other);
  }
  // Rounded to one decimal: height 2.2 over 2.0 gives floor(1100.5)/10 = 110.0; with no base
  // height it shows 100.
  const float percent = patternht0 > 0 ? std::floor(patternheight / patternht0 * 1000 + 0.5f) / 10 : 100;
  SetTextWidget("Record.heightpct.label", "Scale: " + mrlib::display(percent) + "%", false);
  char text[40];
  snprintf(text, sizeof text, "Shift X: %.2f\"", hshift);
  SetTextWidget("Record.hshift.but", text, false);
  snprintf(text, sizeof text, "Shift Y: %.2f\"", vshift);
  SetTextWidget("Record.vshift.but", text, false);
  SetActiveWidget("Record.hshift.but", adjustmode == HShift, false);
  SetActiveWidget("Record.vshift.but", adjustmode == VShift, false);
}

bool Record::OnBlit() {
  View& view = *Glob::view;
  const bool recording = Glob::ifmgr->currentmode == RecordMode;
  const bool contour = Contour();
  // A non-empty addrecorded context draws the quilt in every mode; otherwise the selection screen
  // shows only the logo and recording hides the quilt.
  if (!Glob::ifmgr->GetAll("addrecorded").empty())
    view.DrawQuilt(kPathBlue, false);
  else if (screenmode == SelectScreen) {
    Glob::ifmgr->ShowLogo();
    return true;
  } else if (!recording)
    view.DrawQuilt(kPathBlue, false);
  if (contour)
    DrawLinePattern();
  else if (!actpat->points.empty())
    view.DrawPM(actpat.get(), nullptr, kPathBlue, 3, true, false);
  SDL_Surface* surface = gui::core::App::screen;
  if (!recording && !contour && PathPoints() > 0 && screenmode != FinishScreen && surface) {
    const entities::Point last = actpat->points[0].back();
    const int x0 = view.ScreenX(curposx), y0 = view.ScreenY(curposy);
    const int x1 = view.ScreenX(last.x), y1 = view.ScreenY(last.y);
    // The line is skipped only when both ends lie beyond the same edge of the surface.
    const bool beyond = (x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= surface->w && x1 >= surface->w) ||
                        (y0 >= surface->h && y1 >= surface->h);
    if (!beyond)
      for (int shift : {0, 1})
        aalineRGBA(surface, Sint16(x0 + shift), Sint16(y0), Sint16(x1 + shift), Sint16(y1), kPreviewRed.GetR(),
                   kPreviewRed.GetG(), kPreviewRed.GetB(), kPreviewRed.GetA());
  }
  if (recording) DrawCrosshair(curposx, curposy);
  if (contour && linepatexists) DrawReadouts();
  return true;
}

void Record::DrawLinePattern() {
  View& view = *Glob::view;
  SDL_Surface* surface = gui::core::App::screen;
  // The preview is drawn only once its transform succeeds and its first point lies more than
  // kFitReach from the target.
  if (linepatexists && linepat->CalcTrans(0) == 0 && !linepat->pointstran.empty() &&
      linepat->pointstran[0].size() > 0 && cursnap.DistanceTo(linepat->pointstran[0].front()) > kFitReach)
    view.DrawPM(linepat.get(), nullptr, kPreviewRed, 3, true, false);
  const bool snapping = cursnapgridmode == SnapGridOn;
  for (const PatternManagerPtr& piece : fullpats) {
    view.DrawPM(piece.get(), nullptr, kMagenta, 3, true, false);
    if (!snaponly || !snapping || !surface || piece->pointstran.empty() || piece->pointstran.back().size() == 0)
      continue;
    const entities::Point end = piece->pointstran.back().back();
    for (const entities::Point& p : piece->GetSnapPoints()) {
      const int x = view.ScreenX(p.x), y = view.ScreenY(p.y);
      // The same exclusion as Snap, plus marks that would fall under the panel.
      if (p.DistanceTo(end) <= kSnapReach || y > kLastViewRow) continue;
      // Two nested squares, half-widths 4 and 5, make a thicker outline; the radii 20 and 19 below
      // do the same for the snap ring.
      for (int half : {4, 5})
        rectangleRGBA(surface, Sint16(x - half), Sint16(y - half), Sint16(x + half), Sint16(y + half),
                      kSnapGreen.GetR(), kSnapGreen.GetG(), kSnapGreen.GetB(), kSnapGreen.GetA());
    }
  }
  if (!snapping) return;
  view.DrawSnapPoints();
  if (!snapped || !surface) return;
  const int x = view.ScreenX(cursnap.x), y = view.ScreenY(cursnap.y);
  for (int radius : {20, 19})
    aacircleRGBA(surface, Sint16(x), Sint16(y), Sint16(radius), kSnapGreen.GetR(), kSnapGreen.GetG(),
                 kSnapGreen.GetB(), kSnapGreen.GetA());
}

// The length of the current piece above the needle, and below it the acute
// angle it makes with the piece before.
void Record::DrawReadouts() {
  View& view = *Glob::view;
  SDL_Surface* surface = gui::core::App::screen;
  if (!view.arial16b || !surface) return;
  gui::draw::Font& font = *view.arial16b;
  font.SetStyle(TTF_STYLE_NORMAL);
  font.SetColor(0, 0, char(204));
  const int x0 = view.ScreenX(curposx) + 5, y0 = view.ScreenY(curposy);
  mx0 = x0;
  my0 = y0;
  const entities::Point needle(curposx, curposy);
  // Length of the segment still to be laid, from the last path point to the needle; 0 before the
  // first point.
  const float length = PathPoints() ? actpat->points[0].back().DistanceTo(needle) : 0;
  const std::string lengthtext = LengthText(length);
  sdl::box(surface, x0 - 1, y0 - 17, x0 + font.Width(lengthtext), y0 - 2, kReadoutBox);
  font.Blit(lengthtext, x0, y0 - 17);
  const float previous = lastangle.empty() ? 0 : lastangle.back();
  // Radians to degrees rounded to the nearest half: a difference of 1.0 gives round(114.59)/2 =
  // 57.5.
  float degrees = std::round(std::fabs(angle - previous) * 360 / float(M_PI)) / 2;
  // Folded to an acute angle: 200 becomes 160, then 20.
  if (degrees > 180) degrees = 360 - degrees;
  if (degrees > 90) degrees = 180 - degrees;
  char angletext[40];
  snprintf(angletext, sizeof angletext, "A: %2.1f%c", degrees, char(176));
  sdl::box(surface, x0 - 1, y0 + 2, x0 + font.Width(angletext), y0 + 17, kReadoutBox);
  font.Blit(angletext, x0, y0);
}

// Zooming ends any adjusting and hides every keypad.
void Record::OnZoomOn() {
  adjustmode = None;
  showplusminus = showupdown = showleftright = showauxkeypad = showkeypad = signchange = false;
  Glob::view->Update();
  UpdateView();
}

int Record::ZoomTrue(int x, int y) {
  const View& view = *Glob::view;
  // A square of the hardware's pan width centred on the touched point.
  const float w = PanWidthFor(DideveRid::hwver);
  return Glob::view->CalcDisplay(view.InchX(x) - w / 2, view.InchY(y) - w / 2, w, w, false, 10);
}

// The quilt and the work in progress measured together, without adding the
// work to the quilt (which would start its stitching order afresh).
void Record::ZoomFull() {
  QuiltManager& quilt = *Glob::qmgr;
  quilt.CalcDimensions();
  float minx = quilt.minx, miny = quilt.miny, maxx = quilt.maxx, maxy = quilt.maxy;
  // With an empty quilt its dimensions are ignored, and the first work included supplies the box
  // instead of being merged into it.
  bool any = !quilt.patterns.empty() || !quilt.blocks.empty();
  const bool recording = Glob::ifmgr->currentmode == RecordMode;
  auto include = [&](PointManager& work) {
    if (work.CalcTrans(0) != 0 || work.pointstran.empty()) return;
    minx = any ? std::min(minx, work.minx) : work.minx;
    miny = any ? std::min(miny, work.miny) : work.miny;
    maxx = any ? std::max(maxx, work.maxx) : work.maxx;
    maxy = any ? std::max(maxy, work.maxy) : work.maxy;
    any = true;
  };
  // Recording adds its path once there is a segment; the other modes add the laid pieces instead.
  if (recording && PathPoints() >= 2) include(*actpat);
  if (!recording)
    for (const PatternManagerPtr& piece : fullpats) include(*piece);
  if (linepatexists) include(*linepat);
  // Nothing to show, or a box of 0.1 or less both ways, leaves the view unchanged.
  if (!any || (maxx - minx <= 0.1f && maxy - miny <= 0.1f)) return;
  minx = std::min(minx, curposx);
  miny = std::min(miny, curposy);
  maxx = std::max(maxx, curposx);
  maxy = std::max(maxy, curposy);
  float width = maxx - minx, height = maxy - miny;
  if (!recording) {
    // Widened so the needle sits at the centre: a box from 0 to 4 with the needle at 3 grows to 4
    // + 2 = 6 wide, spanning 0 to 6.
    width += 2 * std::fabs((minx + maxx) / 2 - curposx);
    height += 2 * std::fabs((miny + maxy) / 2 - curposy);
    minx = curposx - width / 2;
    miny = curposy - height / 2;
  }
  Glob::view->CalcDisplay(minx, miny, width, height, true, 10);
}
