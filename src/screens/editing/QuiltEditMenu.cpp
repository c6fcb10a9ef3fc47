/*
 * Shared pieces of the quilt-editing menus. Two free helpers tidy the quilt before a menu shows
 * it. A base screen builds the menu window, enables buttons by what the quilt holds, and shows the
 * zoom hint. Menus build their window with CreateMenuWindow and add buttons through templates that
 * end in NewMenuButton. A touch only logs its quilt coordinates, and releasing it clears curpats.
 */
#include "screens/editing/QuiltEditMenu.h"

#include <cstdio>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Label.h"
#include "model/BlockManager.h"
#include "model/QuiltManager.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

void DropEmptyLastBlock(QuiltManager& quilt) {
  if (!quilt.blocks.empty() && quilt.blocks.back()->points.empty()) {
    const BlockManagerPtr empty = quilt.blocks.back();
    quilt.blocks.pop_back();
    std::vector<BlockManagerPtr>& current = quilt.curblocks;
    // Every entry equal to the dropped block leaves curblocks, duplicates included.
    for (auto at = current.begin(); at != current.end();) at = *at == empty ? current.erase(at) : at + 1;
  }
  // Runs whether or not a block was dropped.
  if (!quilt.blocks.empty()) quilt.SetCurrentBlock(quilt.blocks.back());
}

void ShowWholeQuilt(QuiltManager& quilt) {
  quilt.curpats.clear();
  quilt.CalcDimensions();
  // A zoomlock of 1 restores the zoom that OnHide saved. Any other value fits the View to the
  // quilt dimensions just recalculated.
  if (Glob::app->ReadInt("zoomlock") == 1)
    Glob::view->RestoreZoom();
  else
    Glob::view->CalcDisplay(quilt.minx, quilt.miny, quilt.width, quilt.height, true, 10.0f);
}

QuiltEditMenu::QuiltEditMenu(const std::string& screenname) : Screen(screenname, Window, true) {}

Button* QuiltEditMenu::CreateMenuWindow(const std::string& title) {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  Button* back = AddBackAndHelpButtons(win.get());
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), title, gui::widgets::Label::Center);
  (new gui::widgets::BoldLabel(win.get(), "instructions.label", Rect(80, 50, 608, 30), "",
                               gui::widgets::Label::Center))
      ->SetVisible(false, false);
  // Paging slides the menu buttons only.
  for (gui::widgets::Widget* child : win->GetChildren()) child->SetMoveable(false);
  return back;
}

Button* QuiltEditMenu::NewMenuButton(const char* child, int x, int y, int w, const char* text, Button::Type type) {
  return new Button(win.get(), child, Rect(x, y, w, 57), text, type, 20, true, 0);
}

void QuiltEditMenu::ResetTools() {
  curzoomstate = ZoomOff;
  showzoombut = true;
  RedrawView();
  OnZoomOff();
}

void QuiltEditMenu::EnableWhen(bool enabled, const std::string& child, const std::string& why) {
  // Buttons are addressed by the screen's name, a dot and the child name, for example
  // name.finished.but.
  const std::string button = name + "." + child;
  if (enabled)
    EnableButton(button, false);
  else
    DisableButton(button, why, "", false);
}

bool QuiltEditMenu::Require(bool present, const char* message) {
  // The message is flashed only on failure. The flag is passed back so callers can return on it.
  if (!present) Glob::view->FlashMessage(message, 500, 32);
  return present;
}

void QuiltEditMenu::OnZoomOn() {
  SetTextWidget(name + ".instructions.label", "Touch the screen to zoom.", false);
  ShowWidget(name + ".instructions.label", false);
}

void QuiltEditMenu::OnZoomOff() { HideWidget(name + ".instructions.label", false); }

void QuiltEditMenu::OnHide(bool) { Glob::view->SaveZoom(); }

bool QuiltEditMenu::OnBlit() {
  Glob::view->DrawQuilt(Color(0, 90, 160, 255), false);
  return true;
}

bool QuiltEditMenu::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  mouseDown = true;
  printf("%s::OnMouseButtonDown() Quilt coordinates: %f %f\n", name.c_str(), Glob::view->InchX(event->x),
         Glob::view->InchY(event->y));
  return true;
}

// Motion counts as handled only while a press is held.
bool QuiltEditMenu::OnMouseMotion(const SDL_MouseMotionEvent*) { return mouseDown; }

bool QuiltEditMenu::OnMouseButtonUp(const SDL_MouseButtonEvent*) {
  // Releasing a touch clears curpats, so touching a menu never leaves a pattern picked.
  Glob::qmgr->curpats.clear();
  RedrawView();
  mouseDown = false;
  return true;
}
