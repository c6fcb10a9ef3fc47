/*
 * Loads the toolbar pictures once into static surfaces shared by every screen, places the static
 * hit rectangles from the View's size, then routes each touch and draws the toolbar every frame. A
 * press goes through a fixed chain (keypad, measure handle, grid, zoom, recording buttons, slot
 * groups), and the first consumer returns early; otherwise it is held on the toolbar or passed to
 * the screen's OnMouseButtonDown. Drawing and touching share state: DrawToolbar sets the aux*shown
 * and auxbarshown flags that the next press reads, so a slot reacts only if the latest frame drew
 * it. The mouseDownOnToolbar flag set at press time keeps the following motions and the release
 * away from the screen. LoadToolbarImages and PlaceToolbar must run before drawing and hit
 * testing, or nothing is drawn and nothing is hit.
 */
#include <SDL/SDL_image.h>

#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "model/QuiltManager.h"
#include "screens/base/Screen.h"

// The toolbar over the bottom of the View, its slot buttons, and the
// dispatch of the touches and the drawing the View forwards to the screen.

sdl::SurfacePtr Screen::toolbar, Screen::keypad, Screen::auxkeypad;
sdl::SurfacePtr Screen::auxzoomoff, Screen::auxzoomon, Screen::auxzoomlock, Screen::auxzoomlocktoggle;
sdl::SurfacePtr Screen::auxzoomin, Screen::auxzoominb, Screen::auxzoomout, Screen::auxzoomoutb, Screen::auxzoomfull,
    Screen::auxzoomfullb, Screen::auxpan, Screen::auxpanb, Screen::auxzoomtrue, Screen::auxzoomtrueb;
sdl::SurfacePtr Screen::auxzoom150, Screen::auxzoom150b, Screen::auxzoom200, Screen::auxzoom200b, Screen::auxzoom500,
    Screen::auxzoom500b;
sdl::SurfacePtr Screen::auxgridoff, Screen::auxgridon, Screen::auxgrid1, Screen::auxgrid1b, Screen::auxgrid12,
    Screen::auxgrid12b, Screen::auxgrid14, Screen::auxgrid14b;
sdl::SurfacePtr Screen::auxsnapgridoff, Screen::auxsnapgridoffb, Screen::auxsnapgridon, Screen::auxsnapgridonb;
sdl::SurfacePtr Screen::auxplus, Screen::auxminus, Screen::auxplusminus;
sdl::SurfacePtr Screen::auxcw, Screen::auxccw, Screen::auxrot1, Screen::auxrot5, Screen::auxrot30, Screen::auxrot45,
    Screen::auxrot72, Screen::auxrot90;
sdl::SurfacePtr Screen::auxup, Screen::auxdown, Screen::auxleft, Screen::auxright, Screen::auxminus50,
    Screen::auxzero, Screen::auxplus50;
sdl::SurfacePtr Screen::auxmeason, Screen::auxmeasoff, Screen::auxmarkon, Screen::auxmarkoff, Screen::auxneedle;
sdl::SurfacePtr Screen::auxdwelloff, Screen::auxdwell1, Screen::auxdwell2, Screen::auxdwell3, Screen::auxdwellon;
sdl::SurfacePtr Screen::auxshowdwell, Screen::auxhidedwell, Screen::auxhidedwellb, Screen::auxshowtrace,
    Screen::auxhidetrace;

// These have static storage, so they start zero-sized; until PlaceToolbar fills them, Hits rejects
// every press on them.
SDL_Rect Screen::toolbarrect, Screen::zoomarect, Screen::zoombrect, Screen::zoomrect[6], Screen::gridarect,
    Screen::gridbrect, Screen::snaprect;
SDL_Rect Screen::auxrect0, Screen::auxrect1, Screen::auxrect2, Screen::auxrect3, Screen::auxrect4,
    Screen::auxkeypadrect;
SDL_Rect Screen::auxdwellrect, Screen::auxshowdwellrect, Screen::auxneedlerect, Screen::auxshowtracerect,
    Screen::auxmarkrect, Screen::auxmeasrect;
SDL_Rect Screen::keypadrect, Screen::keyrect[13], Screen::PTrect;

namespace {

// Side of a square toolbar button in pixels, and the default size that At gives.
const int kButton = 59;
// The default picture: patterns in blue, the selection in red.
const Uint32 kSelectedColour = 0xFF0000FFu;

// A copy with every pixel's alpha halved. The image cache hands every
// caller the same surface, so the undimmed image must stay as it is.
sdl::SurfacePtr DimmedCopy(SDL_Surface* image) {
  // Converting to the image's own format and flags gives an independent copy whose pixels can be
  // changed.
  SDL_Surface* copy = SDL_ConvertSurface(image, image->format, image->flags);
  // On failure the dimmed variant stays empty, and Put then draws nothing for it.
  if (!copy) return sdl::SurfacePtr();
  const SDL_PixelFormat* f = copy->format;
  for (int y = 0; y < copy->h; ++y)
    for (int x = 0; x < copy->w; ++x) {
      const Uint32 pixel = sdl::getpixel(copy, x, y);
      // Example: alpha 255 becomes 127, and 0 stays 0. A format without an alpha mask has Amask 0,
      // so alpha comes out 0 and the pixel is written back unchanged.
      const Uint32 alpha = ((pixel & f->Amask) >> f->Ashift) / 2;
      // Keeps the colour bits and shifts the halved alpha back into its place.
      sdl::putpixel(copy, x, y, (pixel & ~f->Amask) | ((alpha << f->Ashift) & f->Amask));
    }
  // The returned pointer owns the copy and frees it with SDL_FreeSurface.
  return sdl::SurfacePtr(copy, SDL_FreeSurface);
}

// In the display's own layout, when there is a display: every frame blits
// these, and a blit between layouts converts each pixel.
sdl::SurfacePtr ForDisplay(const sdl::SurfacePtr& image) {
  // With no video surface yet, SDL_DisplayFormatAlpha cannot convert, so the loaded image is kept
  // as it is.
  if (!SDL_GetVideoSurface()) return image;
  SDL_Surface* converted = SDL_DisplayFormatAlpha(image.get());
  // If conversion fails, the unconverted image is still used.
  return converted ? sdl::SurfacePtr(converted, SDL_FreeSurface) : image;
}

// Builds an SDL_Rect, casting the position to Sint16 and the size to Uint16.
SDL_Rect At(int x, int y, int w = kButton, int h = kButton) {
  SDL_Rect r = {Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
  return r;
}

}  // namespace

// Both edges are inclusive: a 59-wide rect at x 0 accepts x from 0 to 59. A rect with zero width
// or height never matches.
bool Screen::Hits(const SDL_Rect& r, int x, int y) {
  return r.w > 0 && r.h > 0 && x >= r.x && y >= r.y && x <= r.x + r.w && y <= r.y + r.h;
}

// Does nothing without an image or a display. SDL_BlitSurface writes the clipped destination back
// into r, so a button partly off the display keeps the smaller rect for later hit tests.
void Screen::Put(const sdl::SurfacePtr& image, SDL_Rect& r) {
  if (image && gui::core::App::screen) SDL_BlitSurface(image.get(), nullptr, gui::core::App::screen, &r);
}

// Each entry names where the picture goes and where its dimmed copy goes, or null for none.
void Screen::LoadToolbarImages() {
  struct ImageFile {
    sdl::SurfacePtr* image;  // null: only the dimmed copy is kept
    const char* file;
    sdl::SurfacePtr* dimmed;
  };
  const ImageFile files[] = {
      {&toolbar, "toolbar.png", nullptr},
      {&keypad, "keypad.png", nullptr},
      {&auxkeypad, "auxkeypad.png", nullptr},
      {&auxzoomoff, "auxzoomoff.png", nullptr},
      {&auxzoomon, "auxzoomon.png", nullptr},
      {&auxzoomlock, "auxzoomlock.png", nullptr},
      {nullptr, "auxzoomlocktoggle.png", &auxzoomlocktoggle},
      {&auxzoomin, "auxzoomin.png", &auxzoominb},
      {&auxzoomout, "auxzoomout.png", &auxzoomoutb},
      {&auxzoomfull, "auxzoomfull.png", &auxzoomfullb},
      {&auxpan, "auxpan.png", &auxpanb},
      {&auxzoomtrue, "auxzoomtrue.png", &auxzoomtrueb},
      {&auxzoom150, "auxzoom150.png", &auxzoom150b},
      {&auxzoom200, "auxzoom200.png", &auxzoom200b},
      {&auxzoom500, "auxzoom500.png", &auxzoom500b},
      {&auxgridoff, "auxgridoff.png", nullptr},
      {&auxgridon, "auxgridon.png", nullptr},
      {&auxgrid1, "auxgrid1.png", &auxgrid1b},
      {&auxgrid12, "auxgrid12.png", &auxgrid12b},
      {&auxgrid14, "auxgrid14.png", &auxgrid14b},
      {&auxsnapgridoff, "auxsnapoff.png", &auxsnapgridoffb},
      {&auxsnapgridon, "auxsnapon.png", &auxsnapgridonb},
      {&auxplus, "auxplus.png", nullptr},
      {&auxminus, "auxminus.png", nullptr},
      {&auxplusminus, "auxplusminus.png", nullptr},
      {&auxcw, "auxcw.png", nullptr},
      {&auxccw, "auxccw.png", nullptr},
      {&auxrot1, "auxrot1.png", nullptr},
      {&auxrot5, "auxrot5.png", nullptr},
      {&auxrot30, "auxrot30.png", nullptr},
      {&auxrot45, "auxrot45.png", nullptr},
      {&auxrot72, "auxrot72.png", nullptr},
      {&auxrot90, "auxrot90.png", nullptr},
      {&auxup, "auxup.png", nullptr},
      {&auxdown, "auxdown.png", nullptr},
      {&auxleft, "auxleft.png", nullptr},
      {&auxright, "auxright.png", nullptr},
      {&auxminus50, "auxminus50.png", nullptr},
      {&auxzero, "auxzero.png", nullptr},
      {&auxplus50, "auxplus50.png", nullptr},
      {&auxmeason, "auxmeason.png", nullptr},
      {&auxmeasoff, "auxmeasoff.png", nullptr},
      {&auxmarkon, "auxmarkon.png", nullptr},
      {&auxmarkoff, "auxmarkoff.png", nullptr},
      {&auxneedle, "auxneedle.png", nullptr},
      {&auxdwelloff, "auxdwelloff.png", nullptr},
      {&auxdwell1, "auxdwell1.png", nullptr},
      {&auxdwell2, "auxdwell2.png", nullptr},
      {&auxdwell3, "auxdwell3.png", nullptr},
      {&auxdwellon, "auxdwellon.png", nullptr},
      {&auxshowdwell, "auxshowdwell.png", nullptr},
      {&auxhidedwell, "auxhidedwell.png", &auxhidedwellb},
      {&auxshowtrace, "auxshowtrace.png", nullptr},
      {&auxhidetrace, "auxhidetrace.png", nullptr},
  };
  for (const ImageFile& f : files) {
    // Entries already loaded are skipped, so a second call only retries files that failed before.
    // When an entry has no plain target, its dimmed target is checked instead.
    if (f.image ? bool(*f.image) : bool(*f.dimmed)) continue;
    // Only toolbar.png comes from data/images/; every button picture comes from its buttons
    // subfolder.
    const std::string folder = f.image == &toolbar ? "data/images/" : "data/images/buttons/";
    const sdl::SurfacePtr loaded = sdl::imageload(folder + f.file);
    // A failed load leaves the target null, so Put skips it and a later call tries the file again.
    if (!loaded) {
      printf("Screen::Screen Unable to load %s\n", f.file);
      continue;
    }
    const sdl::SurfacePtr image = ForDisplay(loaded);
    if (f.image) *f.image = image;
    // The dimmed copy is made from the converted picture, so it is in display layout too.
    if (f.dimmed) *f.dimmed = DimmedCopy(image.get());
  }
}

void Screen::PlaceToolbar(const View& view) {
  const int vx = view.GetRect().x, vw = view.Width(), vh = view.Height();
  const int dw = gui::core::App::screen ? gui::core::App::screen->w : vw;
  // Example: vh 480 puts the button row's top b at 427. With vx 0 and vw 800, r is 799.
  const int b = vh - 53, r = vx + vw - 1;
  toolbarrect = At(0, b, vw);
  zoomarect = At(vx, b);
  zoombrect = At(vx + 58, b);
  gridarect = At(vx + 116, b);
  gridbrect = At(vx + 174, b);
  snaprect = At(vx + 232, b);
  // Some rects lie one pixel apart from others or coincide: mark and measure are both at vx+408.
  // Where both are shown, one press is tested against both, and measure is drawn on top.
  auxdwellrect = At(vx + 231, b);
  auxshowdwellrect = At(vx + 290, b);
  auxneedlerect = At(vx + 348, b);
  auxshowtracerect = At(vx + 349, b);
  auxmarkrect = At(vx + 408, b);
  auxmeasrect = At(vx + 408, b);
  SDL_Rect* slots[] = {&auxrect0, &auxrect1, &auxrect2, &auxrect3, &auxrect4};
  // Slots start 289 pixels left of the right edge and step 58, one pixel less than a button, so
  // neighbours overlap by a column. With r 799 they start at 510, 568, 626, 684 and 742.
  for (int i = 0; i < 5; ++i) *slots[i] = At(r - 289 + 58 * i, b);
  // The aux keypad picture shares slot 1's rect.
  auxkeypadrect = auxrect1;
  // Stacked 56 apart upward from 111 above the View's bottom, but zero-sized, so Hits rejects
  // them.
  for (int i = 0; i < 6; ++i) zoomrect[i] = At(vx, vh - 111 - 56 * i, 0, 0);
  // A 236 by 290 panel whose top-left lies 234 in from the View's right and 341 up from its
  // bottom.
  keypadrect = At(vw - 234, vh - 341, 236, 290);
  // Keys 1 to 9 in three rows from the top (7 8 9), 0 two columns wide
  // below them, the point beside it, Clear and Enter two rows high on the right.
  const int column[] = {2, 61, 120, 179}, row[] = {59, 118, 177, 236};
  // Example: digit 5 gives column[(4) % 3] = 61 and row[2 - 4 / 3] = row[1] = 118. Digit 7 lands
  // in row[0], and digit 1 in row[2].
  for (int digit = 1; digit <= 9; ++digit)
    keyrect[digit] = At(keypadrect.x + column[(digit - 1) % 3], keypadrect.y + row[2 - (digit - 1) / 3], 55, 55);
  keyrect[0] = At(keypadrect.x + column[0], keypadrect.y + row[3], 114, 55);
  keyrect[10] = At(keypadrect.x + column[2], keypadrect.y + row[3], 55, 55);
  keyrect[11] = At(keypadrect.x + column[3], keypadrect.y + row[0], 55, 114);
  keyrect[12] = At(keypadrect.x + column[3], keypadrect.y + row[2], 55, 114);
  // Project timer area on the display's top edge, 500 from its right. It takes a press only when
  // the View is smaller than the display.
  PTrect = At(dw - 500, 0, 120, 27);
}

// --- touches ---

void Screen::EventMouseButtonDownHandler(const SDL_MouseButtonEvent* buttonevent) {
  // The press state and position are recorded before any early return, so they are kept even when
  // this screen is not current.
  mouseDown = true;
  if (buttonevent) mouseDownX = buttonevent->x, mouseDownY = buttonevent->y;
  if (AppEnding() || !buttonevent || !IsCurrentScreen()) return;
  const int x = buttonevent->x, y = buttonevent->y;
  const int vh = Glob::view ? Glob::view->Height() : 0;
  zoomstart = Uint16(y);
  // The keypad comes first, so a press on it never reaches the grid, zoom or slot buttons.
  if (KeypadButtonPress(x, y) || KeypadPress(x, y)) {
    RedrawView();
    return;
  }
  // Picking a measure handle never ends the press, and it runs before the grid and zoom buttons
  // get their turn.
  PickMeasureHandle(x, y);
  if (GridPress(x, y)) return;
  if (showzoombut && ZoomPress(x, y)) {
    RedrawView();
    return;
  }
  // Sets markpushed and dwellpushed, which decide below whether a press in the strip is held by
  // the toolbar.
  RecordingPresses(x, y);
  // A slot counts as pushed only when the latest frame drew its group, because DrawToolbar sets
  // these flags.
  const bool pushed[5] = {aux0shown && Hits(auxrect0, x, y), aux12shown && Hits(auxrect1, x, y),
                          aux12shown && Hits(auxrect2, x, y), aux34shown && Hits(auxrect3, x, y),
                          aux34shown && Hits(auxrect4, x, y)};
  if (SlotPress(x, y, pushed)) return;
  // Reached only when no slot group took the press.
  NudgeMeasureHandle(pushed);
  const bool slotpushed = pushed[0] || pushed[1] || pushed[2] || pushed[3] || pushed[4];
  // The strip is the bottom 59 pixels. A press there that no button took is still held, and while
  // the keypad is open and unfinished, every press is held.
  const bool onbar = auxbarshown && y > vh - 59 && !markpushed && !dwellpushed && !slotpushed;
  if (onbar || (showkeypad && !keypadfinished)) {
    mouseDownOnToolbar = true;
    return;
  }
  SDL_Surface* display = gui::core::App::screen;
  // The pause area is live only when the View does not fill the display.
  const bool viewsmaller =
      Glob::view && display && (Glob::view->Height() != display->h || Glob::view->Width() != display->w);
  if (viewsmaller && Hits(PTrect, x, y)) ToggleProjectPause();
  mouseDownOnToolbar = false;
  OnMouseButtonDown(buttonevent);
  // The last position is updated only for presses handed to the screen.
  lastx = x;
  lasty = y;
}

void Screen::EventMouseMotionHandler(const SDL_MouseMotionEvent* motion) {
  if (AppEnding() || !motion) return;
  // Any held button counts as down, whatever the press handler recorded.
  mouseDown = motion->state != 0;
  const int x = motion->x, y = motion->y;
  const int vh = Glob::view ? Glob::view->Height() : 0;
  // The zoom column is the left 59 pixels, 395 high above the View's bottom, while zoom is on.
  // Example: with vh 480, that means x up to 59 and y over 85.
  const bool oncolumn = curzoomstate == ZoomOn && x <= 59 && y > vh - 395;
  // Returns before FollowMeasureHandle, so motions over the strip, the zoom column or the keypad
  // move neither the screen nor the measure handle.
  if ((auxbarshown && y > vh - 59) || oncolumn || showkeypad || keypadfinished) return;
  if (IsCurrentScreen()) {
    const bool zooming = mouseDown && showzoombut && curzoomstate == ZoomOn;
    // Pans only when panenebled is set, and only a release sets it.
    if (zooming && curzoommode == PanMode && panenebled) {
      Pan(x, y);
    } else if (zooming && (curzoommode == ZoomInMode || curzoommode == ZoomOutMode)) {
      DragZoom(y);
    } else {
      if (!mouseDownOnToolbar) OnMouseMotion(motion);
      lastx = x;
      lasty = y;
    }
  }
  // Runs even when this screen is not the current one.
  FollowMeasureHandle(x, y);
}

// Input queued while the screen worked on the touch is dropped.
void Screen::EventMouseButtonUpHandler(const SDL_MouseButtonEvent* buttonevent) {
  mouseDown = false;
  if (AppEnding() || !buttonevent) return;
  // Pan mode chosen during a press takes effect from the next press.
  panenebled = curzoomstate == ZoomOn && curzoommode == PanMode;
  // While measuring, a release ends the handle drag unless the measure snaps to the needle.
  if (measureon && !snaptoneedle) measureend = 0;
  keypadfinished = false;
  if (IsCurrentScreen()) {
    // A press the toolbar held gets no release on the screen, and the flag is cleared for the next
    // press.
    if (!mouseDownOnToolbar) OnMouseButtonUp(buttonevent);
    mouseDownOnToolbar = false;
    lastx = buttonevent->x;
    lasty = buttonevent->y;
  }
  gui::core::App::PurgeEvents();
}

bool Screen::EventKeyDownHandler(const SDL_KeyboardEvent* event) { return IsCurrentScreen() && OnKeyDown(event); }

// Toggling the grid on gridarect does not end the press by itself. The function returns false
// unless the spacing or snap rect was also hit, and the press goes on down the chain.
bool Screen::GridPress(int x, int y) {
  if (!showgridbut) return false;
  if (Hits(gridarect, x, y)) {
    curgridstate = curgridstate == GridOff ? GridOn : GridOff;
    puts(curgridstate == GridOn ? "<GridOn>" : "<GridOff>");
    RedrawView();
  }
  if (Hits(gridbrect, x, y) && curgridstate == GridOn) {
    static const char* const kLogs[] = {"<Grid1>", "<Grid1/2>", "<Grid1/4>"};
    // Cycles Grid1, then Grid12, then Grid14, then back to Grid1. The mode's value indexes kLogs
    // here, as it indexes spacing in DrawToolbar.
    curgridmode = curgridmode == Grid1 ? Grid12 : curgridmode == Grid12 ? Grid14 : Grid1;
    puts(kLogs[curgridmode]);
  } else if (((curgridstate == GridOn && showsnapbut) || snaponly) && Hits(snaprect, x, y)) {
    cursnapgridmode = cursnapgridmode == SnapGridOn ? SnapGridOff : SnapGridOn;
    puts(cursnapgridmode == SnapGridOn ? "<SnapOn>" : "<SnapOff>");
  } else {
    return false;
  }
  RedrawView();
  return true;
}

void Screen::RecordingPresses(int x, int y) {
  // Both flags are recomputed on each press, so they describe only the latest one. None of these
  // buttons ends the press.
  markpushed = showmarkbut && Hits(auxmarkrect, x, y);
  if (markpushed) puts("<Mark>");
  dwellpushed = showdwellbut && Hits(auxdwellrect, x, y);
  if (dwellpushed) puts("<Dwell>");
  if (showdwellbut && Hits(auxshowdwellrect, x, y)) {
    showdwellpoints = !showdwellpoints;
    puts("<DwellPoints>");
  }
  if (showtrace && Hits(auxshowtracerect, x, y) && Glob::app) {
    // The trace setting is stored as 1 for on and -1 for off; any other value reads as off, so the
    // first press turns it on.
    const bool wason = Glob::app->ReadInt("sewquilt.trace") == 1;
    Glob::app->SetInt("sewquilt.trace", wason ? -1 : 1);
    printf(wason ? "<Trace Off>" : "<Trace On>");
  }
  if (showmeasurebut && Hits(auxmeasrect, x, y)) MeasureButton();
  if (showneedlebut && Hits(auxneedlerect, x, y)) NeedleButton();
}

// The groups are tried in a fixed order; the first that takes the press
// ends it, and its motions and release stay with the toolbar.
bool Screen::SlotPress(int x, int y, const bool pushed[5]) {
  // pushed also requires that the slot was drawn, while hit tests position alone; the move and
  // rotation groups use hit.
  const SDL_Rect* slot[5] = {&auxrect0, &auxrect1, &auxrect2, &auxrect3, &auxrect4};
  auto hit = [&](int i) { return Hits(*slot[i], x, y); };
  auto take = [this](void (Screen::*operation)(), const char* log) {
    mouseDownOnToolbar = true;
    (this->*operation)();
    puts(log);
    return true;
  };
  if (showoffset) {
    if (pushed[0]) return take(&Screen::OnMinusFiftyPercentClick, "<-50%>");
    if (pushed[1]) return take(&Screen::OnZeroPercentClick, "<0%>");
    if (pushed[2]) return take(&Screen::OnPlusFiftyPercentClick, "<+50%>");
    if (pushed[3]) return take(&Screen::OnLeftClick, "<Left>");
    if (pushed[4]) return take(&Screen::OnRightClick, "<Right>");
  }
  if (showallmoves) {
    if (hit(1)) return take(&Screen::OnLeftClick, "<Left>");
    if (hit(2)) return take(&Screen::OnRightClick, "<Right>");
    if (hit(3)) return take(&Screen::OnDownClick, "<Down>");
    if (hit(4)) return take(&Screen::OnUpClick, "<Up>");
  }
  // Slot 2 cycles the step, slot 3 turns counter-clockwise by a negative step, and slot 4
  // clockwise. Slots 3 and 4 share one pixel column, and a press there counts as slot 3.
  if (showrotation && (hit(2) || hit(3) || hit(4))) {
    mouseDownOnToolbar = true;
    if (hit(2)) {
      NextRotationStep();
      RedrawView();
    } else {
      const bool clockwise = !hit(3);
      OnRotateClick(clockwise ? rotationstep : -rotationstep);
      puts(clockwise ? "<ROT+>" : "<ROT->");
    }
    return true;
  }
  // While the keypad is open, the sign, plus/minus, left/right and up/down groups take no press.
  if (showkeypad) return false;
  if (signchange && hit(2)) return take(&Screen::OnPlusMinusClick, "< +/- >");
  if (showplusminus) {
    if (pushed[3]) return take(&Screen::OnMinusClick, "< - >");
    if (pushed[4]) return take(&Screen::OnPlusClick, "< + >");
  }
  if (showleftright) {
    if (pushed[3]) return take(&Screen::OnLeftClick, "<Left>");
    if (pushed[4]) return take(&Screen::OnRightClick, "<Right>");
  }
  if (showupdown) {
    if (pushed[3]) return take(&Screen::OnDownClick, "<Down>");
    if (pushed[4]) return take(&Screen::OnUpClick, "<Up>");
  }
  return false;
}

void Screen::NextRotationStep() {
  static const struct {
    RotationStep step;
    float degrees;
  } kSteps[] = {{One, 1}, {Five, 5}, {Thirty, 30}, {FortyFive, 45}, {SeventyTwo, 72}, {Ninety, 90}};
  const int count = sizeof kSteps / sizeof kSteps[0];
  int next = 0;
  for (int i = 0; i < count; ++i)
    if (kSteps[i].step == currotationstep) next = (i + 1) % count;
  currotationstep = kSteps[next].step;
  rotationstep = kSteps[next].degrees;
}

// The pause is kept in whole seconds of the program's monotonic clock, the
// clock the project timer runs on.
void Screen::ToggleProjectPause() {
  DideveRid* app = Glob::app.get();
  if (!app) return;
  app->projectpause = !app->projectpause;
  // Pausing adds the whole seconds since pt0 to projecttime0 and saves them. Example: pt0 at 100
  // and a pause at 160 add 60. Resuming sets pt0 to now, so paused time is not counted.
  app->pt = StitchClock::Now();
  if (app->projectpause) {
    app->projecttime0 += app->pt.tv_sec - app->pt0.tv_sec;
    app->pt0.tv_sec = app->pt.tv_sec;
    app->SetFloat("timer.projecttime", float(app->projecttime0));
    app->SetInt("timer.projectpause", 1);
  } else {
    app->pt0.tv_sec = app->pt.tv_sec;
    app->SetInt("timer.projectpause", 0);
  }
  app->WriteConfig();
  RedrawView();
}

// --- drawing ---

void Screen::EventBlitHandler() {
  if (AppEnding()) return;
  // Only the screen named by the interface manager's current context draws.
  const std::string current = Glob::ifmgr ? Glob::ifmgr->GetAll(screenstr) : std::string();
  if (current.empty()) {
    printf("SCR::EventBlitHandler() Current context screen name is empty\n");
    return;
  }
  if (current != name) return;
  View* view = Glob::view.get();
  if (!view) {
    printf("SCR::EventBlitHandler() Glob::view is NULL\n");
    return;
  }
  // Without a picture of its own the screen shows the quilt fitted to the
  // View, its selection in red. A fit that animates draws its own frames.
  if (!OnBlit() && Glob::qmgr) {
    view->DrawTopBands();
    // During a transition the quilt is drawn without the selection. Otherwise the quilt and
    // selection are drawn unless FitViewToQuilt returns 1.
    if (view->transition || FitViewToQuilt() != 1) {
      view->DrawQuilt(Color(kQuiltColour), false);
      if (!view->transition)
        for (const PatternManagerPtr& pattern : Glob::qmgr->curpats)
          view->DrawPM(pattern.get(), gui::core::App::screen, Color(kSelectedColour), 3, true, false);
    }
  }
  if (showgridbut) view->DrawGrid(curgridstate, curgridmode, cursnapgridmode);
  DrawNeedleCrosshair();
  // Worked out each frame before the toolbar is drawn, because DrawSlotButtons reads it.
  showtweakbut = showmeasurebut && measureon && !snaptoneedle;
  // Reset so that only a frame that really drew the strip lets presses there be held.
  auxbarshown = false;
  DrawToolbar();
  if (measureon)
    DrawMeasureOverlay();
  else
    ParkMeasureHandles();
  OnBlitPost();
}

// showneedlebut, showmeasurebut, showtrace and signchange are not in this list, so their buttons
// can be drawn without the strip behind them.
bool Screen::AnyToolbarButton() const {
  return showauxbar || showzoombut || showgridbut || showsnapbut || showplusminus || showrotation || showupdown ||
         showleftright || showallmoves || showoffset || showtweakbut || showmarkbut || showdwellbut;
}

void Screen::DrawToolbar() {
  if (AnyToolbarButton()) {
    Put(toolbar, toolbarrect);
    auxbarshown = true;
    if (showzoombut) DrawZoomTools();
  }
  if (showgridbut) {
    const bool on = curgridstate == GridOn;
    // Column 0 is the plain picture used when the grid is on, and column 1 the dimmed copy.
    const sdl::SurfacePtr* spacing[][2] = {{&auxgrid1, &auxgrid1b}, {&auxgrid12, &auxgrid12b}, {&auxgrid14, &auxgrid14b}};
    Put(on ? auxgridon : auxgridoff, gridarect);
    Put(*spacing[curgridmode][on ? 0 : 1], gridbrect);
    if (showsnapbut) {
      // Lit under the same condition on which GridPress lets snap take a press.
      const bool lit = on || snaponly;
      if (cursnapgridmode == SnapGridOn)
        Put(lit ? auxsnapgridon : auxsnapgridonb, snaprect);
      else
        Put(lit ? auxsnapgridoff : auxsnapgridoffb, snaprect);
    }
  }
  if (showmarkbut) Put(markon ? auxmarkon : auxmarkoff, auxmarkrect);
  if (showdwellbut) {
    const sdl::SurfacePtr* counts[] = {&auxdwelloff, &auxdwell1, &auxdwell2, &auxdwell3};
    Put(*counts[curdwellmode], auxdwellrect);
    // With dwell off, the show button is drawn dimmed and showdwellpoints is forced false, so a
    // toggle from RecordingPresses does not last.
    if (curdwellmode == DwellOff) {
      Put(auxhidedwellb, auxshowdwellrect);
      showdwellpoints = false;
    } else {
      Put(showdwellpoints ? auxshowdwell : auxhidedwell, auxshowdwellrect);
    }
  }
  if (showtrace && Glob::app)
    Put(Glob::app->ReadInt("sewquilt.trace") == 1 ? auxshowtrace : auxhidetrace, auxshowtracerect);
  // Cleared before DrawSlotButtons sets them again, so press handling sees only the groups this
  // frame drew.
  aux0shown = aux12shown = aux34shown = false;
  // Drawn before the slot groups, so a group drawn in slot 1 covers it.
  if (showauxkeypad) Put(auxkeypad, auxkeypadrect);
  DrawSlotButtons();
  if (showmeasurebut) Put(measureon ? auxmeason : auxmeasoff, auxmeasrect);
  if (showneedlebut) Put(auxneedle, auxneedlerect);
  // Drawn after the slot groups, covering whatever they put in slot 2.
  if (signchange) Put(auxplusminus, auxrect2);
  // Drawn last, so the keypad lies over every other toolbar picture.
  if (showkeypad) DrawKeypad();
}

// A later group covers an earlier one in the same slot.
void Screen::DrawSlotButtons() {
  // Every group that fills slots 3 and 4 goes through this, so aux34shown is set whenever either
  // is drawn.
  auto pair = [this](const sdl::SurfacePtr& three, const sdl::SurfacePtr& four) {
    Put(three, auxrect3);
    Put(four, auxrect4);
    aux34shown = true;
  };
  // With the keypad open, only the offset group is drawn.
  if (!showkeypad) {
    if (showplusminus) pair(auxminus, auxplus);
    if (showrotation) {
      const sdl::SurfacePtr* steps[] = {&auxrot1, &auxrot5, &auxrot30, &auxrot45, &auxrot72, &auxrot90};
      pair(auxccw, auxcw);
      // The rotation step's value picks which step picture fills slot 2.
      Put(*steps[currotationstep], auxrect2);
      aux12shown = true;
    }
    if (showupdown) pair(auxdown, auxup);
    if (showleftright) pair(auxleft, auxright);
    // The tweak buttons use the same four-way layout as the move buttons.
    if (showallmoves || showtweakbut) {
      Put(auxleft, auxrect1);
      Put(auxright, auxrect2);
      pair(auxdown, auxup);
      aux12shown = true;
    }
  }
  // Drawn even with the keypad open, and it fills all five slots.
  if (showoffset) {
    Put(auxminus50, auxrect0);
    Put(auxzero, auxrect1);
    Put(auxplus50, auxrect2);
    pair(auxleft, auxright);
    aux0shown = aux12shown = true;
  }
}
