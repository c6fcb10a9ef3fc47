// The modify page's element mode: the box and handles around the selection,
// taps that select, and the drags that move, resize, rotate and bend it.
#include <SDL/SDL_image.h>

#include <cmath>
#include <cstdio>

#include "app/core/Glob.h"
#include "entities/Line.h"
#include "gui/core/App.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "mrlib/mrlib.h"
#include "screens/designer/Designer.h"
#include "view/View.h"

using entities::Point;

namespace {

const Uint32 kBoxColour = 0x80C400FFu;
// A drag shorter than this (pixels) has not yet chosen its gesture.
const float kGesturePixels = 4;
// The smallest width or height, in inches, a resize may leave; for example, with maxx at 2 and the
// left edge dragged to 2.05, minx is held at 1.9.
const float kMinimumSide = 0.1f;
// Bounds within this (inches) of the grabbed point are the edges a resize moves.
const float kOnEdge = 0.01f;

// Screen pixels, inclusive at both ends, so a rectangle w wide takes w + 1 columns.
bool Inside(const SDL_Rect& r, int x, int y) { return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h; }

// The surface is freed with SDL_FreeSurface when its last owner lets go.
sdl::SurfacePtr Own(SDL_Surface* surface) { return sdl::SurfacePtr(surface, SDL_FreeSurface); }

// Every pixel's alpha halved; only 32-bit images are written.
void HalveAlpha(SDL_Surface* surface) {
  // Surfaces that need locking are locked before their pixels are touched, and unlocked after.
  const bool lock = SDL_MUSTLOCK(surface);
  if (lock) SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; y++)
    for (int x = 0; x < surface->w; x++) {
      // The depth is checked for each pixel; an image of any other depth is left as it is.
      if (surface->format->BytesPerPixel != 4) {
        puts("Error: Unknown bitdepth!");
        continue;
      }
      // Rows are found through the pitch, which may exceed w * 4 bytes, then x steps of four bytes
      // along the row.
      Uint32* pixel = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch) + x;
      Uint8 r, g, b, a;
      // Reading and writing through the surface's format keeps the channel order right; an alpha
      // of 200 becomes 100.
      SDL_GetRGBA(*pixel, surface->format, &r, &g, &b, &a);
      *pixel = SDL_MapRGBA(surface->format, r, g, b, Uint8(a / 2));
    }
  if (lock) SDL_UnlockSurface(surface);
}

// The resting image is name.png and the in-use image namea.png; if either fails to load, the
// button has no image and its Blit draws nothing.
Designer::SDLButton LoadHandle(const std::string& name) {
  const std::string base = "data/images/designer/" + name;
  return Designer::SDLButton(IMG_Load((base + ".png").c_str()), IMG_Load((base + "a.png").c_str()));
}

// Quilt inches to screen pixels through the View's present zoom and pan.
Point Pixel(Point p) { return Point(float(Glob::view->ScreenX(p.x)), float(Glob::view->ScreenY(p.y))); }

// With no quilt manager at all, the selection counts as empty too.
bool SelectionEmpty() { return !Glob::qmgr || Glob::qmgr->curpms.size() == 0; }

}  // namespace

// --- handles ---

Designer::SDLButton::SDLButton() : rect{0, 0, 0, 0}, active(false) {}

// Delegating to the default constructor leaves a failed button with a zero rectangle and inactive.
Designer::SDLButton::SDLButton(SDL_Surface* newsurf, SDL_Surface* newsurfa) : SDLButton() {
  // Whichever image did load is freed here, so a half-built button holds nothing.
  if (!newsurf || !newsurfa) {
    printf("SDLButton() Trying to construct with NULL SDL_Surface (%s, %s)\n", newsurf ? "FINE" : "NULL",
           newsurfa ? "FINE" : "NULL");
    if (newsurf) SDL_FreeSurface(newsurf);
    if (newsurfa) SDL_FreeSurface(newsurfa);
    return;
  }
  if (newsurf->w != newsurfa->w || newsurf->h != newsurfa->h) {
    puts("SDLButton() Both surfaces need to have the same dimensions");
    SDL_FreeSurface(newsurf);
    SDL_FreeSurface(newsurfa);
    return;
  }
  // Both images become half transparent before the button takes them.
  HalveAlpha(newsurf);
  HalveAlpha(newsurfa);
  surface = Own(newsurf);
  surfacea = Own(newsurfa);
  // Only the size is set; the position is set later by UpdateOtherRects.
  rect.w = Uint16(newsurf->w);
  rect.h = Uint16(newsurf->h);
}

void Designer::SDLButton::Blit() {
  // The in-use image is drawn while the handle is active.
  SDL_Surface* image = (active ? surfacea : surface).get();
  if (!image || !gui::core::App::screen) return;
  // A copy, because SDL_BlitSurface writes the clipped rectangle back into its destination
  // argument.
  SDL_Rect at = rect;
  SDL_BlitSurface(image, nullptr, gui::core::App::screen, &at);
}

Designer::ModifyElementsState::ModifyElementsState()
    : movearrow(LoadHandle("movearrow")), modminx(false), modminy(false), modmaxx(false), modmaxy(false) {
  // Each rotation arrow has its own image, but the corner resize arrows share two, so corners 0
  // and 2 use one diagonal image and corners 1 and 3 the other.
  for (int i = 0; i < 4; i++) {
    curvedarrow[i] = LoadHandle("curvedarrow" + std::to_string(i));
    diagarrow[i] = LoadHandle("diagarrow" + std::to_string(i % 2));
  }
  // Even indexes (right, left) get the left-right image, odd indexes (top, bottom) the up-down
  // one.
  for (int i = 0; i < 4; i++) arrow[i] = LoadHandle(i % 2 ? "updownarrow" : "leftrightarrow");
}

// The gesture, the box and the centre are zeroed; the loaded handle images are kept.
void Designer::ModifyElementsState::Init() {
  state.clear();
  center = Point();
  for (int i = 0; i < 4; i++) initialrect[i] = rect[i] = Point();
  ClearActive();
}

void Designer::ModifyElementsState::ClearActive() {
  movearrow.active = false;
  for (int i = 0; i < 4; i++) curvedarrow[i].active = diagarrow[i].active = arrow[i].active = false;
}

// An empty selection leaves the box as it was; otherwise both rect and initialrect are
// overwritten, and y grows upward, so the top corners take maxy.
void Designer::ModifyElementsState::UpdateMainRect() {
  if (SelectionEmpty()) return;
  QuiltManager& q = *Glob::qmgr;
  const float minx = q.GetMinXCur(), miny = q.GetMinYCur(), maxx = q.GetMaxXCur(), maxy = q.GetMaxYCur();
  const Point corners[4] = {Point(maxx, maxy), Point(minx, maxy), Point(minx, miny), Point(maxx, miny)};
  for (int i = 0; i < 4; i++) rect[i] = initialrect[i] = corners[i];
}

// The mean of the four corners, which is the bounds' midpoint while the box is axis-parallel and
// follows the corners after a distort.
void Designer::ModifyElementsState::UpdateCenter() {
  if (SelectionEmpty()) return;
  center = Point((rect[0].x + rect[1].x + rect[2].x + rect[3].x) / 4, (rect[0].y + rect[1].y + rect[2].y + rect[3].y) / 4);
}

// The order matters: the centre is read from the corners, and the handles from both.
void Designer::ModifyElementsState::UpdateAll() {
  UpdateMainRect();
  UpdateCenter();
  UpdateOtherRects();
}

void Designer::ModifyElementsState::UpdateOtherRects() {
  if (SelectionEmpty() || !Glob::view) return;
  QuiltManager& q = *Glob::qmgr;
  // Anchored on its own point: `dx`, `dy` in halves of the size (0 centred,
  // -2 left or above the anchor, 0 right or below it when `outside`).
  const auto place = [](SDLButton& b, Point anchor, int xshift, int yshift) {
    // The anchor is kept in inches so the handle can be placed again when the zoom changes.
    b.p = anchor;
    const Point px = Pixel(anchor);
    // A shift counts half image widths: a 32-pixel handle with shift -1 moves 16 pixels left and
    // is centred on its anchor; with -2 it moves 32 pixels and lies wholly left.
    b.rect.x = Sint16(int(px.x) + xshift * int(b.rect.w) / 2);
    b.rect.y = Sint16(int(px.y) + yshift * int(b.rect.h) / 2);
  };
  // The move arrow is centred on the box centre.
  place(movearrow, center, -1, -1);
  // The rotation arrows lie outside the box, touching it at their corner.
  const int outx[4] = {0, -2, -2, 0}, outy[4] = {-2, -2, 0, 0};
  for (int i = 0; i < 4; i++) {
    // For corner 0 (top right) the image lies right of the corner and above it; for corner 2
    // (bottom left) it lies left and below.
    place(curvedarrow[i], rect[i], outx[i], outy[i]);
    // Corner resize arrows are centred on their corners.
    place(diagarrow[i], rect[i], -1, -1);
  }
  // Edge arrows sit on the midpoints of the selection's bounds, not of rect, so they stay on the
  // axis-parallel edges after a rotation or distort.
  const Point edges[4] = {Point(q.GetMaxXCur(), q.GetMidYCur()), Point(q.GetMidXCur(), q.GetMaxYCur()),
                          Point(q.GetMinXCur(), q.GetMidYCur()), Point(q.GetMidXCur(), q.GetMinYCur())};
  for (int i = 0; i < 4; i++) place(arrow[i], edges[i], -1, -1);
}

// Edge i joins corner i to corner i + 1, and the last wraps to corner 0, closing the outline.
void Designer::ModifyElementsState::Blit() {
  for (int i = 0; i < 4; i++) {
    const Point a = Pixel(rect[i]), b = Pixel(rect[(i + 1) % 4]);
    sdl::line(gui::core::App::screen, int(a.x), int(a.y), int(b.x), int(b.y), Color(kBoxColour), 3);
  }
}

// --- the element mode ---

void Designer::RebuildBox() {
  // Snap points are taken from the box, so they are rebuilt after it.
  mes.UpdateAll();
  UpdateSnapFrom();
}

// The editors show the selection without their change signals: raised, they
// would bake turned elements and turn the selection about a stale centre.
void Designer::OnEnterModeModifyElements() {
  puts("Designer::OnEnterModeModifyElements()");
  QuiltManager& q = *Glob::qmgr;
  modifyelementwidthsw->SetVal(q.GetWidthCur(), false, false);
  modifyelementheightsw->SetVal(q.GetHeightCur(), false, false);
  modifyelementrotationsw->SetVal(0.0f, false, false);
  // Init comes first, so any gesture left from before is dropped before the box is rebuilt.
  mes.Init();
  RebuildBox();
}

void Designer::OnExitModeModifyElements() {
  puts("Designer::OnExitModeModifyElements()");
  mes.Init();
}

void Designer::OnBlitModifyElements() {
  QuiltManager& q = *Glob::qmgr;
  View& view = *Glob::view;
  SDL_Surface* screen = gui::core::App::screen;
  // Only the first current block is drawn, one pixel wide; every current pattern is drawn three
  // pixels wide.
  if (!q.curblocks.empty()) view.DrawPM(q.curblocks[0].get(), screen, Color(kSelectedColour), 1, true, false);
  for (const PatternManagerPtr& p : q.curpats) view.DrawPM(p.get(), screen, Color(kSelectedColour), 3, true, false);
  // The selection is marked even when no box follows.
  if (SelectionEmpty()) return;
  const std::string tool = modifyelementmodesw->GetValString();
  // Any other tool shows the selection with no box.
  if (tool != "Move/Scale" && tool != "Rotate" && tool != "Distort") return;
  // Handles are placed again at each blit, so they follow zoom and pan.
  mes.UpdateOtherRects();
  mes.Blit();
  // Rotation shows only the curved arrows and the centre mark, with no snap points.
  if (tool == "Rotate") {
    for (SDLButton& b : mes.curvedarrow) b.Blit();
    view.DrawSquarePoint(mes.center, Color(kMarkColour), 2);
    return;
  }
  if (tool == "Move/Scale") {
    mes.movearrow.Blit();
    for (int i = 0; i < 4; i++) {
      mes.arrow[i].Blit();
      mes.diagarrow[i].Blit();
    }
  }
  // Snap points are marked under Move/Scale and Distort only.
  for (const SnapPoint& s : snapfrom)
    if (s.visible) view.DrawSquarePoint(s, Color(kMarkColour), 2);
}

// The gesture is decided later, by the first drag that is long enough.
bool Designer::OnMouseButtonDownModifyElements(const SDL_MouseButtonEvent*) {
  mes.state.clear();
  mes.ClearActive();
  return true;
}

// A touch without a gesture toggles the element under it in the selection.
bool Designer::OnMouseButtonUpModifyElements(const SDL_MouseButtonEvent* event) {
  // A touch that had a gesture only ends it; after a resize the rotation editor goes back to 0
  // without its signal.
  if (!mes.state.empty()) {
    if (mes.state == "Resize") modifyelementrotationsw->SetVal(0.0f, false, false);
    mes.state.clear();
    mes.ClearActive();
    return true;
  }
  puts("Designer::OnMouseButtonUpModifyElements() We are selecting/deselecting pm's");
  QuiltManager& q = *Glob::qmgr;
  // The element picked is the nearest one within 20 pixels of the touch.
  PointManager* picked = q.GetPointManagerNearScreenPoint(TouchOnView(event->x, event->y), PointManagerType::All, nullptr, "", 20);
  if (picked && picked->IsVisible()) {
    const std::string iname = picked->GetIName();
    bool selected = false;
    // Membership is decided by internal name, stopping at the first match.
    for (unsigned i = 0; i < q.curpms.size() && !selected; i++) selected = q.curpms[i]->GetIName() == iname;
    if (selected)
      q.RemoveFromCur(picked);
    else
      q.AddToCur(picked);
    // The selection changed, so the box, its snap points and the snap targets are all rebuilt.
    RebuildBox();
    UpdateSnapTo();
  }
  UpdateView();
  RedrawView();
  return true;
}

bool Designer::OnMouseMotionModifyElements(Point real, bool, int downx, int downy) {
  // The touch-down position, turned from pixels into inches.
  const Point down(Glob::view->InchX(downx), Glob::view->InchY(downy));
  // The trace length in inches times dpi gives pixels: 0.05 inch at 100 dpi is 5 pixels, enough to
  // pick a gesture; while state stays empty, every later motion tries again.
  if (mes.state.empty() && mousetrace.Length() * Glob::view->dpi >= kGesturePixels &&
      !StartElementGesture(down, downx, downy))
    return true;
  // With state still empty, no branch of ApplyElementGesture matches, so nothing moves.
  ApplyElementGesture(real, down);
  lastreal = real;
  return true;
}

bool Designer::StartElementGesture(Point down, int downx, int downy) {
  snappoint = -1;
  UpdateSnapTo();
  if (SelectionEmpty()) return true;
  // The first movement is measured from the touch-down point.
  lastreal = down;
  // A clickable snap point under the touch is grabbed first.
  if (FindSnapPoint(down, true, true) != -1) {
    const SnapPoint& s = snapfrom[size_t(snappoint)];
    printf("Designer::OnMouseMotionModifyElements() Snappoint: %f %f\n", s.x, s.y);
  }
  mes.state.clear();
  mes.ClearActive();
  const std::string tool = modifyelementmodesw->GetValString();
  if (tool == "Move/Scale") {
    StartResize(down, downx, downy);
    // The motion that picks the gesture only sets it up.
    return false;
  }
  if (tool == "Rotate") {
    // A curved arrow counts only when no clickable snap point was grabbed; it then grabs the box
    // point under it.
    for (int i = 0; i < 4 && snappoint == -1; i++)
      if (Inside(mes.curvedarrow[i].rect, downx, downy)) {
        puts("Designer::OnMouseMotionModifyElements() Entering into rotation state via curvedarrow");
        mes.curvedarrow[i].active = true;
        FindSnapPoint(down, true, false);
        break;
      }
    // The state is set whether or not an arrow was hit, so any drag under Rotate turns the
    // selection.
    mes.state = "Rotate";
    RedrawView();
    return false;
  }
  if (tool == "Distort") {
    if (snappoint == -1) {
      puts("No Snap point touched for distort, no distorion");
      return false;
    }
    // This event falls through to ApplyElementGesture, so the distort starts at once.
    StartDistort();
  }
  return true;
}

// Move/Scale: a drag from an edge or corner arrow resizes, any other moves.
void Designer::StartResize(Point down, int downx, int downy) {
  // The move arrow grabs the box point beneath it, so the move then snaps that point.
  if (Inside(mes.movearrow.rect, downx, downy)) {
    mes.movearrow.active = true;
    FindSnapPoint(down, true, false);
  }
  for (int i = 0; i < 4; i++) {
    // At each index the edge arrow is tried before the corner arrow, and the first hit ends the
    // search.
    SDLButton* hit = Inside(mes.arrow[i].rect, downx, downy)       ? &mes.arrow[i]
                     : Inside(mes.diagarrow[i].rect, downx, downy) ? &mes.diagarrow[i]
                                                                   : nullptr;
    if (!hit) continue;
    mes.state = "Resize";
    puts(hit == &mes.arrow[i] ? "Designer::OnMouseMotionModifyElements() resize on up down or left right arrow"
                              : "Designer::OnMouseMotionModifyElements() resize on one of the corner arrows");
    hit->active = true;
    FindSnapPoint(down, true, false);
    break;
  }
  if (snappoint != -1) {
    const SnapPoint& s = snapfrom[size_t(snappoint)];
    printf("Designer::OnMouseMotionModifyElements() snapoint set to: %f %f\n", s.x, s.y);
  }
  // Without a resize arrow the drag moves the selection, whether or not the move arrow was
  // touched.
  if (mes.state != "Resize") {
    mes.state = "Move";
    puts("Designer::OnMouseMotionModifyElements() Starting a move.");
    RedrawView();
    return;
  }
  if (snappoint == -1) {
    puts("Designer::OnMouseMotionModifyElements() Wanted to do a resize but there are no snappoints???");
    mes.state.clear();
    return;
  }
  QuiltManager& q = *Glob::qmgr;
  const SnapPoint& s = snapfrom[size_t(snappoint)];
  // The edges a resize moves are those the grabbed point lies on: the top right corner sets
  // modmaxx and modmaxy, the right edge's midpoint only modmaxx.
  mes.modminx = std::fabs(q.GetMinXCur() - s.x) < kOnEdge;
  mes.modminy = std::fabs(q.GetMinYCur() - s.y) < kOnEdge;
  mes.modmaxx = std::fabs(q.GetMaxXCur() - s.x) < kOnEdge;
  mes.modmaxy = std::fabs(q.GetMaxYCur() - s.y) < kOnEdge;
  printf("Resize: modminx: %d  modminy: %d  modmaxx: %d  modmaxy: %d\n", mes.modminx, mes.modminy, mes.modmaxx,
         mes.modmaxy);
  RedrawView();
}

// The grabbed corner pulls every point on its side of the diagonal through
// the two neighbouring corners, by its distance from that diagonal.
void Designer::StartDistort() {
  // A copy, since snapfrom is rebuilt while the drag goes on.
  const Point grabbed = snapfrom[size_t(snappoint)];
  int corner = 0;
  while (corner < 3 && !(mes.rect[corner] == grabbed)) corner++;
  // For corner 0 the line runs through corners 1 and 3.
  const entities::Line control(mes.rect[(corner + 1) % 4], mes.rect[(corner + 3) % 4]);
  printf("found snappoint on corner  line: [%f, %f] -> [%f, %f]\n", control.ps[0].x, control.ps[0].y, control.ps[1].x,
         control.ps[1].y);
  // The influence is the grabbed corner's distance from that line.
  mcpinfluence = control.DistanceTo(grabbed);
  mcp.clear();
  QuiltManager& q = *Glob::qmgr;
  for (unsigned e = 0; e < q.curpms.size(); e++) {
    PointManager* pm = q.curpms[e];
    // The transformed points are refreshed before they are read.
    pm->CalcTrans(0);
    const std::vector<PointList>& lists = EditablePoints(*pm);
    for (unsigned a = 0; a < lists.size(); a++)
      for (unsigned b = 0; b < lists[a].size(); b++)
        if (control.Classify(lists[a][b]) >= 0)
          AddControlPoint(mcp, pm, a, b, mcpinfluence - control.DistanceTo(lists[a][b]));
  }
  mes.state = "Distort";
}

void Designer::ApplyElementGesture(Point real, Point down) {
  QuiltManager& q = *Glob::qmgr;
  const std::string tool = modifyelementmodesw->GetValString();
  // The step since the previous motion; a distort measures instead from the touch-down point.
  const Point move(real.x - lastreal.x, real.y - lastreal.y);
  if (tool == "Move/Scale" && mes.state == "Move") {
    q.ModCurOffset(move.x, move.y, true);
    RebuildBox();
    RedrawView();
  } else if (tool == "Move/Scale" && mes.state == "Resize") {
    printf("mouse motion resize, move.x: %f move.y: %f\n", move.x, move.y);
    float minx = q.GetMinXCur(), miny = q.GetMinYCur(), maxx = q.GetMaxXCur(), maxy = q.GetMaxYCur();
    // The finger less the grab offset is where the grabbed point belongs, so that point stays
    // under the finger.
    const Point at(real.x - snappointoffset.x, real.y - snappointoffset.y);
    if (mes.modminx) minx = at.x;
    if (mes.modminy) miny = at.y;
    if (mes.modmaxx) maxx = at.x;
    if (mes.modmaxy) maxy = at.y;
    if (mes.modminx && minx > maxx - kMinimumSide) minx = maxx - kMinimumSide;
    if (mes.modmaxx && maxx < minx + kMinimumSide) maxx = minx + kMinimumSide;
    if (mes.modminy && miny > maxy - kMinimumSide) miny = maxy - kMinimumSide;
    if (mes.modmaxy && maxy < miny + kMinimumSide) maxy = miny + kMinimumSide;
    CurMoveScaleChange(minx, miny, maxx, maxy);
    // The editors show the new size without their signals, so the size is not applied twice.
    modifyelementwidthsw->SetVal(q.GetWidthCur(), false, false);
    modifyelementheightsw->SetVal(q.GetHeightCur(), false, false);
    RebuildBox();
    RedrawView();
  } else if (tool == "Rotate" && mes.state == "Rotate") {
    const float lastangle = mrlib::calcangle(lastreal.x - mes.center.x, lastreal.y - mes.center.y);
    const float angle = mrlib::calcangle(real.x - mes.center.x, real.y - mes.center.y);
    // Directions run from 0 to 2 pi: a turn across 0 is the short way round.
    float turn = angle - lastangle;
    // From 6.2 to 0.1 radians, the turn is -6.1 plus 2 pi, about 0.18.
    if (turn > float(M_PI)) turn -= 2 * float(M_PI);
    if (turn < -float(M_PI)) turn += 2 * float(M_PI);
    const float total = turn * -180 / float(M_PI) + modangle;
    // int() cuts toward zero: a total of 2.7 hands on 2 and keeps 0.7, and -2.7 hands on -2 and
    // keeps -0.7.
    const int whole = int(total);
    modangle = total - float(whole);
    // This SetVal raises the change signal, so OnModifyElementRotationChange does the turning.
    modifyelementrotationsw->SetVal(modifyelementrotationsw->GetValFloat() + float(whole), true, true);
    printf("rotating code lastangle: %f  angle: %f  modangle: %f  modanglei: %d\n", lastangle, angle, modangle, whole);
  } else if (tool == "Distort" && mes.state == "Distort") {
    // A false result means the stored indexes went stale, and the drag is ended.
    if (!DragControlPoints(mcp, Point(real.x - down.x, real.y - down.y), mcpinfluence)) {
      EndPointDrag();
      return;
    }
    const Point grabbed = snapfrom[size_t(snappoint)];
    // Only the corner equal to the grabbed point follows the finger, by this event's step.
    for (Point& corner : mes.rect)
      if (corner == grabbed) corner = Point(corner.x + move.x, corner.y + move.y);
    UpdateSnapFrom();
    RedrawView();
  }
}

int Designer::CurMoveScaleChange(float newminx, float newminy, float newmaxx, float newmaxy) {
  // The result of FitSelectionToBox is passed back unchanged.
  return FitSelectionToBox(*Glob::qmgr, newminx, newminy, newmaxx, newmaxy);
}

int Designer::OnModifyElementWidthChange(float newvalue, float, bool major) {
  printf("Designer::OnModifyElementWidthChange() newval: %f  major: %s\n", newvalue, major ? "true" : "false");
  QuiltManager& q = *Glob::qmgr;
  // The change is split over both sides, keeping the centre: a width of 4 set to 5 moves each side
  // out 0.5.
  const float half = (newvalue - q.GetWidthCur()) * 0.5f;
  CurMoveScaleChange(q.GetMinXCur() - half, q.GetMinYCur(), q.GetMaxXCur() + half, q.GetMaxYCur());
  RebuildBox();
  RedrawView();
  return 0;
}

int Designer::OnModifyElementHeightChange(float newvalue, float, bool major) {
  printf("Designer::OnModifyElementHeightChange() newval: %f  major: %s\n", newvalue, major ? "true" : "false");
  QuiltManager& q = *Glob::qmgr;
  // As for width: the change is split between the bottom and top edges.
  const float half = (newvalue - q.GetHeightCur()) * 0.5f;
  CurMoveScaleChange(q.GetMinXCur(), q.GetMinYCur() - half, q.GetMaxXCur(), q.GetMaxYCur() + half);
  RebuildBox();
  RedrawView();
  return 0;
}

// Raising the value turns the selection clockwise about the box centre.
int Designer::OnModifyElementRotationChange(float newvalue, float oldvalue, bool major) {
  printf("Designer::OnModifyElementRotationChange() newval: %f  oldval: %f  major: %s\n", newvalue, oldvalue,
         major ? "true" : "false");
  // Degrees to radians with the sign turned: going from 0 to 10 gives about -0.1745.
  const float a = (oldvalue - newvalue) / 180 * float(M_PI);
  Glob::qmgr->ModCurRotationRadians(a, mes.center, true);
  // The box corners turn with the selection, about the same centre, so the box follows.
  for (Point& corner : mes.rect) mrlib::rotatearoundpointr(corner.x, corner.y, a, mes.center.x, mes.center.y);
  // UpdateMainRect is not called, so the box keeps its turned corners rather than snapping back to
  // the bounds.
  mes.UpdateOtherRects();
  UpdateSnapFrom();
  RedrawView();
  return 0;
}
