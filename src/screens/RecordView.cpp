// How the record screen presents itself: the panel of each step and job,
// the drawing over the View and the zoom that keeps the work in sight.
#include <SDL/SDL_gfxPrimitives.h>

#include <algorithm>

#include "app/DideveRid.h"
#include "app/HardwareModel.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "model/QuiltManager.h"
#include "screens/Record.h"
#include "view/View.h"

namespace {

// The quilt and the new path are drawn in the same blue.
const Color kPathBlue(0, 90, 160, 255);
// Colour of the line from the last digitised point to the needle.
const Color kPreviewRed(255, 0, 0, 255);

// Shows or hides one widget by a flag, with the same false argument that UpdateView passes to
// ShowWidget and HideWidget.
void ShowOrHide(Screen& screen, const char* name, bool show) {
  if (show)
    screen.ShowWidget(name, false);
  else
    screen.HideWidget(name, false);
}

}  // namespace

// snapped is cleared on every call. The selection page shows only the title and the two job
// buttons, and it returns before win->Update, which the other pages call at the end.
void Record::UpdateView() {
  snapped = false;
  if (screenmode == SelectScreen) {
    subscreen = "SelectScreen";
    showcrosshairs = showzoombut = showgridbut = showsnapbut = false;
    SetTextWidget("Record.title.label", "Pattern Designer", false);
    ShowWidget("Record.recording.but", false);
    ShowWidget("Record.digitizing.but", false);
    for (const char* name : {"Record.instructions.label", "Record.instructions2.label", "Record.finished.but",
                             "Record.save.but", "Record.restart.but", "Record.start.but", "Record.pause.but",
                             "Record.ok.but", "Record.eraselast.but", "Record.zoom.label"})
      HideWidget(name, false);
    return;
  }
  // Past the selection page, crosshairs, zoom and grid buttons are on and the snap button is off.
  showcrosshairs = showzoombut = showgridbut = true;
  showsnapbut = false;
  HideWidget("Record.recording.but", false);
  HideWidget("Record.digitizing.but", false);
  // Record or digitise is taken from the interface manager's mode, not from a field of this
  // screen.
  const bool recording = Glob::ifmgr->currentmode == RecordMode;
  SetTextWidget("Record.title.label", recording ? "Pattern Recording" : "Paper Pattern Digitizing", false);
  subscreen = recording ? "RecordMode" : "TraceMode";
  // Two points is also the least SaveClick accepts.
  const bool enough = PathPoints() >= 2;
  switch (screenmode) {
    case IdleScreen:
      SetTextWidget("Record.instructions.label", "Hit 'Start' when you are ready to record.", false);
      ShowWidget("Record.start.but", false);
      for (const char* name :
           {"Record.pause.but", "Record.ok.but", "Record.save.but", "Record.restart.but", "Record.finished.but"})
        HideWidget(name, false);
      break;
    // Recording shows only Stop. Digitising shows OK and the second instruction line, and shows
    // Undo, Restart and Finished once there are two points; while recording those three are left
    // as the earlier page set them.
    case RunScreen:
      SetTextWidget("Record.instructions.label", recording ? "Recording..." : "Move the needle along the pattern",
                    false);
      ShowOrHide(*this, "Record.instructions2.label", !recording);
      HideWidget("Record.start.but", false);
      ShowOrHide(*this, "Record.pause.but", recording);
      ShowOrHide(*this, "Record.ok.but", !recording);
      if (!recording)
        for (const char* name : {"Record.eraselast.but", "Record.restart.but", "Record.finished.but"})
          ShowOrHide(*this, name, enough);
      break;
    case FinishScreen:
      ShowWidget("Record.help.but", false);
      SetTextWidget("Record.instructions.label", "Continue, accept or restart recording.", false);
      ShowWidget("Record.restart.but", false);
      // With fewer than two points Finished stays visible but disabled, with its reason.
      if (enough)
        EnableButton("Record.finished.but", false);
      else
        DisableButton("Record.finished.but", "There is no pattern to save.", "", false);
      ShowWidget("Record.finished.but", false);
      ShowWidget("Record.start.but", false);
      HideWidget("Record.pause.but", false);
      HideWidget("Record.ok.but", false);
      break;
    // SelectScreen never reaches the switch, because it returned above.
    default:
      break;
  }
  win->Update();
}

bool Record::OnBlit() {
  View& view = *Glob::view;
  const bool recording = Glob::ifmgr->currentmode == RecordMode;
  // Opened to add a recording to the quilt, the quilt is drawn even while recording. The selection
  // page shows only the logo, and a plain recording shows no quilt under its path.
  if (!Glob::ifmgr->GetAll("addrecorded").empty())
    view.DrawQuilt(kPathBlue, false);
  else if (screenmode == SelectScreen) {
    Glob::ifmgr->ShowLogo();
    return true;
  } else if (!recording)
    view.DrawQuilt(kPathBlue, false);
  // The path is drawn once actpat has any point list.
  if (!actpat->points.empty()) view.DrawPM(actpat.get(), nullptr, kPathBlue, 3, true, false);
  SDL_Surface* surface = gui::core::App::screen;
  // While digitising, a line joins the needle to the last sample, until the finish page.
  if (!recording && PathPoints() > 0 && screenmode != FinishScreen && surface) {
    const entities::Point last = actpat->points[0].back();
    const int x0 = view.ScreenX(curposx), y0 = view.ScreenY(curposy);
    const int x1 = view.ScreenX(last.x), y1 = view.ScreenY(last.y);
    // When both ends lie past the same surface edge, the line cannot show and is not drawn.
    const bool beyond = (x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= surface->w && x1 >= surface->w) ||
                        (y0 >= surface->h && y1 >= surface->h);
    // Two antialiased lines one pixel apart give the preview a two-pixel width.
    if (!beyond)
      for (int shift : {0, 1})
        aalineRGBA(surface, Sint16(x0 + shift), Sint16(y0), Sint16(x1 + shift), Sint16(y1), kPreviewRed.GetR(),
                   kPreviewRed.GetG(), kPreviewRed.GetB(), kPreviewRed.GetA());
  }
  if (recording) DrawCrosshair(curposx, curposy);
  return true;
}

// Zooming in closes the adjust mode and every keypad before the View and panel refresh.
void Record::OnZoomOn() {
  adjustmode = None;
  showplusminus = showupdown = showleftright = showauxkeypad = showkeypad = signchange = false;
  Glob::view->Update();
  UpdateView();
}

// A square panwidth inches wide is centred on the touch: with w 4 and a touch at inch (10, 5) the
// View shows (8, 3) to (12, 7). The width is read again from the hardware version, not from the
// panwidth field.
int Record::ZoomTrue(int x, int y) {
  const View& view = *Glob::view;
  const float w = PanWidthFor(DideveRid::hwver);
  return Glob::view->CalcDisplay(view.InchX(x) - w / 2, view.InchY(y) - w / 2, w, w, false, 10);
}

// The quilt and the work in progress measured together, without adding the
// work to the quilt (which would start its stitching order afresh).
void Record::ZoomFull() {
  QuiltManager& quilt = *Glob::qmgr;
  quilt.CalcDimensions();
  float minx = quilt.minx, miny = quilt.miny, maxx = quilt.maxx, maxy = quilt.maxy;
  // any is whether there is something to fit; the recording path counts only with two or more
  // points.
  bool any = !quilt.patterns.empty() || !quilt.blocks.empty();
  const bool recording = Glob::ifmgr->currentmode == RecordMode;
  if (recording && PathPoints() >= 2) {
    actpat->CalcTrans(0);
    minx = any ? std::min(minx, actpat->minx) : actpat->minx;
    miny = any ? std::min(miny, actpat->miny) : actpat->miny;
    maxx = any ? std::max(maxx, actpat->maxx) : actpat->maxx;
    maxy = any ? std::max(maxy, actpat->maxy) : actpat->maxy;
    any = true;
  }
  // With nothing to fit, or with less than 0.1 in of extent each way, the zoom is left as it was.
  if (!any || (maxx - minx <= 0.1f && maxy - miny <= 0.1f)) return;
  // The needle is always inside the box.
  minx = std::min(minx, curposx);
  miny = std::min(miny, curposy);
  maxx = std::max(maxx, curposx);
  maxy = std::max(maxy, curposy);
  float width = maxx - minx, height = maxy - miny;
  // While digitising, the box is widened to be centred on the needle: minx 0, maxx 10 and the
  // needle at 8 give width 10 + 2 * 3 = 16, so the View spans 0 to 16.
  if (!recording) {
    width += 2 * std::fabs((minx + maxx) / 2 - curposx);
    height += 2 * std::fabs((miny + maxy) / 2 - curposy);
    minx = curposx - width / 2;
    miny = curposy - height / 2;
  }
  Glob::view->CalcDisplay(minx, miny, width, height, true, 10);
}
