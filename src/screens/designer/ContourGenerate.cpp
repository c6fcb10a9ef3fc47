/*
 * Builds the outline for the current touch and the echo rings that grow from it. OnMouseButtonDown
 * records whether the touch falls inside the hidden pattern, and GenContour then clears the rings.
 * ChosenOutlines picks the inward, echo or block outlines, FirstRing turns them into ring 0, and
 * in echo mode GenRepeats adds the repeat rings. One progress dialog with a Cancel button spans
 * these steps, and ProgressCancelPressed polls it. RepeatChange refuses repeats while the gap is
 * too small.
 */
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/designer/Contour.h"
#include "view/View.h"

namespace {

// Flashes on the quilt view: how long, and how large.
const int kFlashMs = 500;
const int kFlashFont = 32;

// Any nonzero result of UpdateProgress counts as the cancel request. Being a free function with no
// state, it can be handed to AddRepeatRings as a plain callback.
bool ProgressCancelPressed() { return Glob::ifmgr->UpdateProgress() != 0; }

}  // namespace

void Contour::FlashOnView(const std::string& text) {
  // Without a quilt view the text goes to standard output instead, so a failure is still reported.
  if (Glob::view)
    Glob::view->FlashMessage(text, kFlashMs, kFlashFont);
  else
    printf("Contour: %s\n", text.c_str());
}

bool Contour::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  const entities::Point touch(Glob::view->InchX(event->x), Glob::view->InchY(event->y));
  printf("Coordinates %f %f\n", touch.x, touch.y);
  touched = true;
  // Reset on every touch so an earlier touch inside a pattern does not carry over. It is set again
  // only if this touch lies inside one of hiddenpat's transformed outlines, and the first such
  // outline wins.
  innerhullstartp.first = false;
  if (hiddenpat)
    for (size_t i = 0; i < hiddenpat->pointstran.size(); ++i) {
      if (!hiddenpat->pointstran[i].IsPointInside(touch)) continue;
      printf("Point is inside of i: %d\nUsing this point %f %f\n", int(i), touch.x, touch.y);
      innerhullstartp = std::make_pair(true, touch);
      break;
    }
  GenContour();
  RedrawView();
  return true;
}

std::vector<PointList> Contour::ChosenOutlines() {
  QuiltManager& quilt = *Glob::qmgr;
  if (innerhullstartp.first && !quilt.curpats.empty()) {
    // An area inside a pattern is only ever outlined inward.
    printf("INTERNAL HULL START\n");
    // The inward case takes the gap's size only, so a gap of -0.5 becomes 0.5 before
    // InsideOutlines runs.
    gapsw->SetVal(std::fabs(gapsw->GetValFloat()), false, false);
    signchange = false;
    std::vector<PointList> inside = contour::InsideOutlines(quilt.curpats, innerhullstartp.second);
    printf("INTERNAL HULL END\n");
    return inside;
  }
  // signchange is set here only while the gap editor is active; otherwise it keeps its earlier
  // value.
  if (gapsw->IsActive()) signchange = true;
  // hiddenpat is dereferenced without a check because GenContour returns before calling this when
  // it is null.
  if (EchoMode()) return contour::EchoOutlines(*hiddenpat, quilt.curpats);
  return contour::BlockOutline(*hiddenpat, quilt.curpats);
}

void Contour::GenContour() {
  const auto started = std::chrono::steady_clock::now();
  // Cleared first so no ring from an earlier touch survives any of the early returns below.
  hulls.clear();
  showkeypad = false;
  RedrawView();
  UpdateView();
  if (!hiddenpat) {
    printf("Contour::GenContour() The hiddenpat is null, unable to generate contour\n");
    return;
  }
  Glob::ifmgr->ShowProgress(EchoMode() ? "Creating echoes" : "Creating contour", 250, 1000, "Cancel", true);
  Glob::ifmgr->UpdateProgress();
  printf("\nContour::GenContour() Generating hull with smooth: %d\n", smoothsw->GetValInt());
  // One empty ring is made so hulls[0] exists for FirstRing. After a cancel or failure, hulls
  // stays as that single empty ring, which GenRepeats treats as nothing to repeat and which yields
  // no patterns.
  hulls.assign(1, contour::Ring());
  std::vector<PointList> outlines = ChosenOutlines();
  // Cancel is checked once, after the outlines are chosen; FirstRing itself is not interrupted
  // from here.
  if (ProgressCancelPressed()) {
    FlashOnView("Cancelled");
    return;
  }
  if (outlines.empty()) {
    printf("Contour::GenContour() Attemption to generate concave hull failed (contour)\n");
    UpdateView();
    FlashOnView("Contour Failed");
    return;
  }
  // Any extra outlines FirstRing reports through extrahulls are only logged and then discarded;
  // they never become rings.
  hulls[0] = contour::FirstRing(outlines, Settings(), &extrahulls);
  if (!extrahulls.empty()) {
    printf("Contour::GenCountour() we have extra hulls, extrahulls.size() %d\n", int(extrahulls.size()));
    extrahulls.clear();
  }
  printf("GenContour() hulls.size(): %d  hulls[0].size() %d\n", int(hulls.size()), int(hulls[0].size()));
  printf("Contour::GenContour() Generation took: %0.3f seconds\n",
         std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  RedrawView();
  // With Repeats at 0 no repeat rings are made. GenRepeats also returns early outside echo mode or
  // when ring 0 is empty.
  if (repeatsw->GetValInt() > 0) GenRepeats();
  UpdateView();
  Glob::ifmgr->PurgeEvents();
}

void Contour::GenRepeats() {
  // The Undo button is hidden on every call, even when the function returns without making rings.
  HideWidget("Contour.undo.but", true);
  if (!EchoMode() || hulls.empty() || hulls[0].empty()) return;
  InterfaceManager& ifmgr = *Glob::ifmgr;
  // Called from GenContour, the dialog is already open and simply continues. Called from
  // RepeatChange, a new one is opened. HideProgress closes it in both cases.
  if (!ifmgr.progactive) {
    ifmgr.ShowProgress("Creating echoes", 250, 1000, "Cancel", true);
    ifmgr.UpdateProgress();
  }
  const contour::Settings settings = Settings();
  showkeypad = false;
  RedrawView();
  contour::AddRepeatRings(hulls, settings, &ProgressCancelPressed, &Screen::RedrawView);
  ifmgr.HideProgress(false);
  UpdateView();
  ifmgr.PurgeEvents();
  const unsigned made = contour::RingCount(hulls);
  printf("REPEATS DONE: currepeats: %d  hulls.size() %d  hullcount: %d\n", settings.repeats, int(hulls.size()),
         int(made));
  // Too few rings (a cancel, for example) trigger the warning. If 5 repeats were asked for and
  // RingCount reports 3, the box reads "WARNING! Actual Repeats: 3".
  if (int(made) == settings.repeats) return;
  char warning[64];
  snprintf(warning, sizeof warning, "WARNING! Actual Repeats: %d", int(made));
  gui::widgets::MessageBox("MBPatternMaint", true).Popup(warning, "", "OK", "", "");
}

int Contour::RepeatChange(int newval, int, bool major) {
  printf("Contour::RepeatChange(newval: %d, major: %s)\n", newval, major ? "true" : "false");
  // Minor steps of the editor return without regenerating anything.
  if (!major) return 0;
  // The gap's absolute value is compared, so a negative gap counts by its size. A gap below
  // LeastRepeatGap forces Repeats back to 0.
  if (newval > 0 && std::fabs(gapsw->GetValFloat()) < contour::LeastRepeatGap) {
    gui::widgets::MessageBox("MBGap", true).Popup("Gap must be non-zero to use repeat.", "", "OK", "", "");
    repeatsw->SetVal(0, true, true);
  }
  UpdateView();
  GenRepeats();
  RedrawView();
  return 0;
}
