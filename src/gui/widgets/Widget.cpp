/*
 * Builds and keeps the widget tree. Each widget holds raw pointers to its children and deletes
 * them when it goes, and it works out its screen rectangle (dstrect) from its parent's. Geometry
 * changes go through SetRect into CalcDstRect, which brings the ancestors up to date and then the
 * whole subtree. A mouse event goes down from the root to the first visible child under the point
 * that takes it, else to the widget's own handler. Drawing goes down in the same child order:
 * background and border, then Blit, then children. A redraw always starts at the top-level
 * ancestor and pushes that ancestor's rectangle to the display.
 */
#include "gui/widgets/Widget.h"

#include <SDL/SDL_gfxPrimitives.h>

#include <algorithm>
#include <cstdio>

#include "gui/core/App.h"

namespace {

// An image without a see-through pixel, converted once to the display's own
// format, so that drawing it is a plain copy rather than a blend of every
// pixel on every redraw. On a display with an alpha channel of its own the
// image stays as it is: a copy would set that channel, where a blend leaves it.
sdl::SurfacePtr OpaqueInDisplayFormat(const sdl::SurfacePtr& image) {
  // The image is returned untouched when there is no image or display, when the display has its
  // own alpha channel, or when the image does not blend with an alpha mask.
  const SDL_Surface* display = gui::core::App::screen;
  if (!image || !display || display->format->Amask || !(image->flags & SDL_SRCALPHA) || !image->format->Amask)
    return image;
  // Pixels can only be read from a locked surface; if locking fails, the image is kept as it is.
  if (SDL_MUSTLOCK(image.get()) && SDL_LockSurface(image.get()) != 0) return image;
  const Uint32 alpha = image->format->Amask;
  bool opaque = true;
  // The scan stops at the first pixel whose alpha bits are not all set, so one partly see-through
  // pixel keeps the whole image blended.
  for (int y = 0; opaque && y < image->h; ++y)
    for (int x = 0; opaque && x < image->w; ++x) opaque = (sdl::getpixel(image.get(), x, y) & alpha) == alpha;
  if (SDL_MUSTLOCK(image.get())) SDL_UnlockSurface(image.get());
  if (!opaque) return image;
  SDL_Surface* converted = SDL_DisplayFormat(image.get());
  // If conversion fails, the original is kept. A converted surface is owned by the SurfacePtr and
  // freed with SDL_FreeSurface.
  return converted ? sdl::SurfacePtr(converted, SDL_FreeSurface) : image;
}

}  // namespace

namespace gui {
namespace widgets {

Widget::Widget(Widget* parentWidget, const std::string& widgetName, const core::Rect& r)
    : name(widgetName),
      parent(parentWidget),
      bgtype(BGNone),
      bgColor(0, 0, 0, 255),
      bgColorMod(100),
      bordersize(0),
      isVisible(true),
      isMoveable(true),
      needsupdate(true) {
  // Only horizontal values are scaled, and only when the top-level ancestor is a panel at x 0
  // whose width is not the layout width. Example: root width 1024, r.x 384, r.w 100 gives x =
  // 1024*384/768 = 512 and w = 100*1024/768 = 133. Multiplying before dividing keeps integer
  // truncation to the last step.
  int x = r.x, w = r.w;
  if (parent) {
    const Widget* root = parent->GetBaseParent();
    if (root->rect.w != kLayoutWidth && root->rect.h == kPanelHeight && root->dstrect.x == 0) {
      x = root->rect.w * x / kLayoutWidth;
      w = w * root->rect.w / kLayoutWidth;
    }
  }
  // This runs inside the base constructor, so OnRectChange dispatches to Widget's empty version,
  // not to a derived override.
  SetRect(x, r.y, w, r.h, false);
  // Most widgets (list rows, panels) never show text: their face opens when
  // first measured or drawn.
  font.reset(new draw::Font("", 20, draw::Font::OpenOnFirstUse));
  // The child is registered only after its geometry is set; from then on the parent deletes it.
  if (parent) parent->AddChild(this);
}

Widget::~Widget() {
  // Each child's destructor removes itself from this list through RemoveChildReference, which is
  // why the children go first.
  DeleteAllChildren();
  if (parent) parent->RemoveChildReference(this);
}

void Widget::AddChild(Widget* child) {
  if (child) children.push_back(child);
}

void Widget::DeleteChild(Widget* child) {
  // Only a direct child is deleted. A null or foreign pointer is ignored. The child's destructor
  // takes it out of the list.
  if (child && std::find(children.begin(), children.end(), child) != children.end()) delete child;
}

void Widget::DeleteChild(const std::string& fullname) { DeleteChild(FindChild(fullname)); }

// Drops the pointer without deleting; an absent pointer is ignored.
void Widget::RemoveChildReference(Widget* child) {
  auto it = std::find(children.begin(), children.end(), child);
  if (it != children.end()) children.erase(it);
}

// Always deletes the front child, because each deletion shrinks the list through the child's
// destructor; iterating the vector would be invalidated.
void Widget::DeleteAllChildren() {
  while (!children.empty()) DeleteChild(children.front());
}

// Each ancestor's name is put in front. Example: "ok" under "dialog" under "main" gives
// "main.dialog.ok".
std::string Widget::GetFullName() const {
  std::string full = name;
  for (const Widget* w = parent; w; w = w->parent) full = w->name + "." + full;
  return full;
}

// Depth-first in child order, comparing full names, so the argument must start with the top-level
// widget's name.
Widget* Widget::FindChild(const std::string& fullname) {
  for (Widget* child : children) {
    if (child->GetFullName() == fullname) return child;
    if (Widget* found = child->FindChild(fullname)) return found;
  }
  return nullptr;
}

// A direct child whose own name matches is returned before that child's subtree is searched.
Widget* Widget::FindChildSN(const std::string& shortname) {
  for (Widget* child : children) {
    if (child->name == shortname) return child;
    if (Widget* found = child->FindChild(shortname)) return found;
  }
  return nullptr;
}

// A name that matches no widget is ignored.
void Widget::ShowWidget(const std::string& fullname, bool update) {
  if (Widget* w = FindChild(fullname)) w->SetVisible(true, update);
}

void Widget::HideWidget(const std::string& fullname, bool update) {
  if (Widget* w = FindChild(fullname)) w->SetVisible(false, update);
}

void Widget::SetText(const std::string& t, bool update) {
  text = t;
  Refresh(update);
}

// The Sint16 and Uint16 casts wrap values outside their ranges. OnRectChange runs last, so an
// override sees the new dstrect.
void Widget::SetRect(int x, int y, int w, int h, bool update) {
  rect = core::Rect(Sint16(x), Sint16(y), Uint16(w), Uint16(h));
  CalcDstRect(true);
  if (update) Update();
  OnRectChange();
}

void Widget::MoveWidget(int dx, int dy, bool update) {
  if (isMoveable) SetRect(rect.x + dx, rect.y + dy, rect.w, rect.h, update);
}

// The widget itself stays put, and children that are not movable keep their place because
// MoveWidget checks each one's own flag.
void Widget::MoveChildren(int dx, int dy, bool update) {
  if (!isMoveable) return;
  for (Widget* child : children) child->MoveWidget(dx, dy, false);
  if (update) Update();
}

// Only the ancestors themselves are refreshed on the way up, not their other
// children: every geometry change already refreshes the changed widget's
// subtree, so the siblings are current, and refilling a long list stays
// linear in its length.
void Widget::CalcDstRect(bool updateparent) {
  if (updateparent && parent) parent->CalcOwnDstRectFromTop();
  CalcOwnDstRect();
  // Children pass false so that the ancestors are not walked again for each one.
  for (Widget* child : children) child->CalcDstRect(false);
}

// A top-level widget's dstrect equals its rect. Example: parent dstrect (0, 426) and rect (10, 10)
// give dstrect (10, 436).
void Widget::CalcOwnDstRect() {
  dstrect = rect;
  if (parent) {
    dstrect.x = Sint16(parent->dstrect.x + rect.x);
    dstrect.y = Sint16(parent->dstrect.y + rect.y);
  }
}

// Walks to the root first, so each ancestor is computed from an up-to-date parent.
void Widget::CalcOwnDstRectFromTop() {
  if (parent) parent->CalcOwnDstRectFromTop();
  CalcOwnDstRect();
}

// The bounds are strict, so edge pixels are outside. Example: x 10 and w 20 take x from 11 to 29.
bool Widget::IsInside(Uint16 x, Uint16 y) const {
  return dstrect.x < x && x < dstrect.x + dstrect.w && dstrect.y < y && y < dstrect.y + dstrect.h;
}

Widget* Widget::GetBaseParent() {
  Widget* root = this;
  while (root->parent) root = root->parent;
  return root;
}

void Widget::MarkForUpdate() {
  needsupdate = true;
  GetBaseParent()->needsupdate = true;
}

void Widget::Refresh(bool update) {
  if (update)
    Update();
  else
    MarkForUpdate();
}

void Widget::SetVisible(bool visible, bool update) {
  isVisible = visible;
  Refresh(update);
}

// Hides every descendant but not this widget. Each level passes update false, so there is at most
// one redraw, at the end.
void Widget::HideAllChildren(bool update) {
  for (Widget* child : children) {
    child->HideAllChildren(false);
    child->SetVisible(false, false);
  }
  if (update) Update();
}

bool Widget::AncestorsVisible() const {
  for (const Widget* w = this; w; w = w->parent)
    if (!w->isVisible) return false;
  return true;
}

// Redraws the whole top-level tree, not just this widget. While this widget or any ancestor is
// hidden, nothing is drawn and needsupdate is left as it was.
void Widget::Update() {
  if (!AncestorsVisible()) return;
  Widget* root = GetBaseParent();
  root->eventBlit();
  if (core::App::app)
    core::App::app->UpdateRect(root->dstrect.x, root->dstrect.y, root->dstrect.w, root->dstrect.h);
  needsupdate = false;
}

void Widget::SetBackgroundColor(Color c) {
  // Adds colour to whatever background type is already set; a type that already includes colour is
  // kept.
  bgColor = c;
  if (bgtype == BGNone) bgtype = BGColor;
  if (bgtype == BGImage) bgtype = BGColorAndImage;
}

void Widget::SetBackgroundColorMod(int mod) {
  // Only a real change marks the widget for redraw.
  if (mod != bgColorMod) needsupdate = true;
  bgColorMod = mod;
}

void Widget::SetBackgroundImage(const std::string& file) {
  sdl::SurfacePtr image = sdl::imageload(file);
  // A failed load is still passed on, so the old image is dropped.
  if (!image) printf("Widget::SetBackgroundImage(%s) unable to load texture file.\n", file.c_str());
  SetBackgroundImage(image);
}

void Widget::SetBackgroundImage(sdl::SurfacePtr image) {
  bgImage = OpaqueInDisplayFormat(image);
  // A null image clears bgImage but leaves the background type, and eventBlit skips a missing
  // image.
  if (!image) return;
  if (bgtype == BGNone) bgtype = BGImage;
  if (bgtype == BGColor) bgtype = BGColorAndImage;
}

void Widget::SetBorderSize(Uint8 n) {
  needsupdate = true;
  bordersize = n;
}

void Widget::BlitSurface(SDL_Surface* surf, int x, int y) {
  // x and y are relative to the widget's screen position. SDL reads only the position of a
  // destination rectangle.
  SDL_Rect at = {Sint16(dstrect.x + x), Sint16(dstrect.y + y), 0, 0};
  SDL_BlitSurface(surf, nullptr, core::App::screen, &at);
}

void Widget::BlitSurfaceCenter(SDL_Surface* surf) {
  if (!surf) return;
  // Example: widget width 100 and surface width 40 give an offset of 30; a larger surface gives a
  // negative offset.
  BlitSurface(surf, (dstrect.w - surf->w) / 2, (dstrect.h - surf->h) / 2);
}

void Widget::CopyFont(boost::shared_ptr<draw::Font> f) {
  // A new Font from the same file and size, so later changes to this widget's font leave f alone.
  boost::shared_ptr<draw::Font> copy(new draw::Font(f->GetFilename(), f->GetSize()));
  copy->SetColor(f->GetColor());
  copy->SetStyle(f->GetStyle());
  font = copy;
}

void Widget::SetFontColor(Uint8 r, Uint8 g, Uint8 b) { font->SetColor(char(r), char(g), char(b)); }

void Widget::DrawLineInt(int x0, int y0, int x1, int y1, Color c, Uint8 width) {
  // A line is skipped only when both ends lie beyond the same edge. The coordinates are screen
  // coordinates, and any other line is drawn and left to the screen's clipping.
  const int left = dstrect.x, top = dstrect.y;
  const int right = dstrect.x + dstrect.w, bottom = dstrect.y + dstrect.h;
  if ((x0 < left && x1 < left) || (x0 > right && x1 > right) || (y0 < top && y1 < top) ||
      (y0 > bottom && y1 > bottom))
    return;
  sdl::line(core::App::screen, x0, y0, x1, y1, c, width);
}

template <typename Event>
bool Widget::RouteMouse(bool (core::EventHandler::*route)(const Event*),
                        bool (core::EventHandler::*react)(const Event*), const Event* e) {
  // route is a child's event method, which recurses; react is this widget's own handler. A point
  // outside this widget is refused before any child sees it, and the first child that takes the
  // event wins.
  if (!isVisible || !IsInside(e->x, e->y)) return false;
  for (size_t i = 0; i < children.size(); ++i) {
    Widget* child = children[i];
    if (child->isVisible && child->IsInside(e->x, e->y) && (child->*route)(e)) return true;
  }
  return (this->*react)(e);
}

bool Widget::eventMouseMotion(const SDL_MouseMotionEvent* e) {
  return RouteMouse(&core::EventHandler::eventMouseMotion, &core::EventHandler::OnMouseMotion, e);
}

bool Widget::eventMouseButtonUp(const SDL_MouseButtonEvent* e) {
  return RouteMouse(&core::EventHandler::eventMouseButtonUp, &core::EventHandler::OnMouseButtonUp, e);
}

bool Widget::eventMouseButtonDown(const SDL_MouseButtonEvent* e) {
  return RouteMouse(&core::EventHandler::eventMouseButtonDown, &core::EventHandler::OnMouseButtonDown, e);
}

// Keys have no position, so every child is tried in order, each checking its own visibility, until
// one takes the key.
bool Widget::eventKeyDown(const SDL_KeyboardEvent* e) {
  if (!isVisible) return false;
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i]->eventKeyDown(e)) return true;
  return OnKeyDown(e);
}

bool Widget::eventKeyUp(const SDL_KeyboardEvent* e) {
  if (!isVisible) return false;
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i]->isVisible && children[i]->eventKeyUp(e)) return true;
  return false;
}

bool Widget::eventActive(const SDL_ActiveEvent* e) {
  if (!isVisible) return false;
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i]->isVisible && children[i]->eventActive(e)) return true;
  return OnActive(e);
}

// needsupdate is cleared even when hidden. The clip rectangle limits background, border and Blit
// to dstrect; each child then sets its own clip rectangle.
void Widget::eventBlit() {
  needsupdate = false;
  SDL_Surface* screen = core::App::screen;
  if (!isVisible || !screen) return;
  SDL_SetClipRect(screen, &dstrect);
  if (bgtype == BGColor || bgtype == BGColorAndImage) {
    // A modifier of 100 keeps the colour; any other value goes through Color::Mod.
    const Color fill = bgColorMod == 100 ? bgColor : bgColor.Mod(bgColorMod);
    SDL_Rect area = dstrect;  // SDL clips the rectangle it is given in place
    SDL_FillRect(screen, &area, SDL_MapRGB(screen->format, fill.GetR(), fill.GetG(), fill.GetB()));
  }
  if ((bgtype == BGImage || bgtype == BGColorAndImage) && bgImage) BlitSurface(bgImage.get(), 0, 0);
  const Sint16 x = dstrect.x, y = dstrect.y;
  const int w = dstrect.w, h = dstrect.h;
  // The white border lies inside the rectangle. Size 2 adds a second line one pixel further in;
  // larger sizes draw the same as 2.
  if (bordersize >= 1) rectangleRGBA(screen, x, y, Sint16(x + w - 1), Sint16(y + h - 1), 255, 255, 255, 255);
  if (bordersize >= 2)
    rectangleRGBA(screen, Sint16(x + 1), Sint16(y + 1), Sint16(x + w - 2), Sint16(y + h - 2), 255, 255, 255, 255);
  Blit();
  for (size_t i = 0; i < children.size(); ++i) children[i]->eventBlit();
}

}  // namespace widgets
}  // namespace gui
