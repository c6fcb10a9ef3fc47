#pragma once
#include <SDL/SDL.h>

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "gui/core/EventHandler.h"
#include "gui/draw/Font.h"
#include "sdl/sdl.h"

namespace gui {
namespace widgets {

// Layouts are written for a screen this wide; a screen's control panel is
// this high at the bottom of the display.
const int kLayoutWidth = 768;
const int kPanelHeight = 342;

// The base of everything visible. A widget owns its children, lays them out
// relative to itself, draws itself and then them on App::screen, and offers
// touches to the child under the finger before reacting itself. Its full name
// is its ancestors' names and its own joined by ".".
class Widget : public core::EventHandler {
 public:
  enum BackgroundType { BGNone = 0, BGColor = 1, BGImage = 2, BGColorAndImage = 3 };

  Widget(Widget* parent, const std::string& name, const core::Rect& rect);
  ~Widget() override;
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  void AddChild(Widget* child);
  void DeleteChild(Widget* child);
  void DeleteChild(const std::string& fullname);
  void RemoveChildReference(Widget* child);
  void DeleteAllChildren();

  std::string GetFullName() const;
  Widget* FindChild(const std::string& fullname);
  Widget* FindChildSN(const std::string& name);
  void ShowWidget(const std::string& fullname, bool update);
  void HideWidget(const std::string& fullname, bool update);
  void SetName(const std::string& n) { name = n; }
  std::string GetName() const { return name; }
  void SetText(const std::string& text, bool update);
  std::string GetText() const { return text; }

  void SetRect(int x, int y, int w, int h, bool update);
  void SetRect(core::Rect r, bool update) { SetRect(r.x, r.y, r.w, r.h, update); }
  void ChangeSize(int w, int h, bool update) { SetRect(rect.x, rect.y, w, h, update); }
  void MoveWidget(int dx, int dy, bool update);
  void MoveChildren(int dx, int dy, bool update);
  void CalcDstRect(bool updateparent);
  bool IsInside(Uint16 x, Uint16 y) const;
  int Width() const { return rect.w; }
  int Height() const { return rect.h; }
  core::Rect GetRect() const { return rect; }
  core::Rect GetDstRect() const { return dstrect; }
  Widget* GetParent() const { return parent; }
  Widget* GetBaseParent();
  std::vector<Widget*> GetChildren() const { return children; }

  void SetVisible(bool visible, bool update);
  bool IsVisible() const { return isVisible; }
  void Show(bool update) { SetVisible(true, update); }
  void Hide(bool update) { SetVisible(false, update); }
  void HideAllChildren(bool update);
  void SetMoveable(bool m) { isMoveable = m; }
  bool IsMoveable() const { return isMoveable; }
  bool NeedsUpdate() const { return needsupdate; }
  void Update();
  void SetBackgroundColor(Color c);
  void SetBackgroundColorMod(int mod);
  void SetBackgroundImage(const std::string& file);
  void SetBackgroundImage(sdl::SurfacePtr image);
  void SetBorderSize(Uint8 n);
  void BlitSurface(SDL_Surface* surf, int x, int y);
  void BlitSurfaceCenter(SDL_Surface* surf);

  void SetFont(boost::shared_ptr<draw::Font> f) { font = f; }
  boost::shared_ptr<draw::Font> GetFont() const { return font; }
  void CopyFont(boost::shared_ptr<draw::Font> f);
  void SetFontColor(Color c) { SetFontColor(c.GetR(), c.GetG(), c.GetB()); }
  void SetFontColor(Uint8 r, Uint8 g, Uint8 b);
  void SetFontColorDefault() { font->SetColorDefault(); }
  void SetFontSize(int size) { font->SetSize(size); }
  void SetFontStyle(int style) { font->SetStyle(style); }
  int GetFontWidth(const std::string& t) { return font->Width(t); }
  int GetFontHeight() { return font->GetHeight(); }
  void DrawText(int x, int y, const std::string& t) { font->Blit(t, x, y); }
  void DrawLineInt(int x0, int y0, int x1, int y1, Color c, Uint8 width);

  bool eventMouseMotion(const SDL_MouseMotionEvent* e) override;
  bool eventMouseButtonUp(const SDL_MouseButtonEvent* e) override;
  bool eventMouseButtonDown(const SDL_MouseButtonEvent* e) override;
  bool eventKeyUp(const SDL_KeyboardEvent* e) override;
  bool eventKeyDown(const SDL_KeyboardEvent* e) override;
  bool eventActive(const SDL_ActiveEvent* e) override;
  bool eventQuit(const SDL_QuitEvent*) override { return false; }
  void eventBlit() override;

  virtual void OnRectChange() {}
  virtual void Blit() {}

 protected:
  // Marks this widget and its top-level ancestor for the next redraw.
  void MarkForUpdate();
  // Redraws now when asked, else marks for the next redraw.
  void Refresh(bool update);

  std::string name;
  std::string text;
  Widget* parent;
  std::vector<Widget*> children;
  core::Rect rect;
  core::Rect dstrect;
  boost::shared_ptr<draw::Font> font;
  BackgroundType bgtype;
  Color bgColor;
  int bgColorMod;
  sdl::SurfacePtr bgImage;
  Uint8 bordersize;
  bool isVisible;
  bool isMoveable;
  bool needsupdate;

 private:
  void CalcOwnDstRect();
  void CalcOwnDstRectFromTop();
  bool AncestorsVisible() const;
  template <typename Event>
  bool RouteMouse(bool (core::EventHandler::*route)(const Event*),
                  bool (core::EventHandler::*react)(const Event*), const Event* e);
};

}  // namespace widgets
}  // namespace gui
