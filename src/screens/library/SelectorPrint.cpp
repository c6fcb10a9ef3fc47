// Viewing and printing patterns: each on a page of the whole display, kept
// as a picture. No printer is involved.
#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/AlphabetScrollBar.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/MessageBox.h"
#include "motion/MicroComm.h"
#include "mrlib/SafeName.h"
#include "mrlib/filesystem.h"
#include "mrlib/paths.h"
#include "screens/library/Selector.h"
#include "view/View.h"

namespace fs = mrlib::filesystem;
using gui::core::Rect;
using gui::widgets::Button;

namespace {

// This activescreen value keeps ShowPrintPage waiting, and the two button handlers end the wait by
// changing it.
const char kPrinting[] = "printscreen";

// The strip is looked up by its qualified name, and nothing happens if it is absent.
void SetAlphabetStripVisible(bool visible) {
  if (gui::widgets::Widget* strip = Glob::view->FindChild("View.alphabetscroll")) strip->SetVisible(visible, false);
}

}  // namespace

// With nothing selected, all patterns of the catalog are offered, and the call stops on a refusal
// or when OpenWholePatternCatalog fails. Each remaining selection gets its own page. A single page
// waits for the user's Back or Print, while several pages are shown without buttons and each is
// saved as a PNG named after its pattern. Each preview is deselected after its page, and the View,
// overlays and strip are restored at the end.
bool Selector::PrintPatterns() {
  if (NumSelected() == 0) {
    if (!OpenWholePatternCatalog()) return true;
    gui::widgets::MessageBox box("MBMoveAllPatterns", true);
    if (box.Popup("Would you like to print all the  patterns", "in this catalog?", "Yes", "No", "") != "Yes")
      return true;
    for (Preview& preview : previews) preview.selected = true;
  }
  // Every page is checked: a pattern that cannot be loaded is passed over.
  for (Preview& preview : previews)
    if (preview.selected && !GetPattern(preview.filename)) preview.selected = false;
  // Reaching this point with zero means every selection was unloadable.
  if (NumSelected() == 0) return true;

  View& view = *Glob::view;
  SDL_Surface* screen = gui::core::App::screen;
  const int viewheight = view.Height();
  const bool several = NumSelected() > 1;
  const std::string folder = mrlib::ProgramRoot() + "screenshots";
  // When this call creates the screenshots folder, it also enables screenshots and restarts their
  // numbering at 1.
  if (several && !fs::exists(folder)) {
    fs::create_directory(folder + "/");
    Glob::app->screenshotenabled = true;
    Glob::app->snapfileno = 1;
  }
  win->SetVisible(false, false);
  view.debugstr[0] = '\0';
  SetAlphabetStripVisible(false);
  // A View the size of the whole screen makes OnBlit draw the print page instead of the grid.
  view.ChangeSize(screen->w, screen->h, false);
  printf("Selector::Select:  NumSelected(): %u, i: %d\n", NumSelected(), 0);

  for (Preview& preview : previews) {
    if (!preview.selected) continue;
    const PatternManagerPtr pattern = GetPattern(preview.filename);
    // The check above has already dropped previews whose pattern did not load.
    ShowPrintPage(*pattern, !several);
    if (several) {
      const std::string name = pattern->GetName();
      printf("Saving %s\n", name.c_str());
      // An empty path from pathinside is treated as a failure, and the page is logged as unsaved.
      const std::string file = mrlib::pathinside(folder, name, ".png");
      if (file.empty() || !Glob::app->SaveScreenshot(file))
        printf("Selector::SelectClick() the page of '%s' could not be saved\n", name.c_str());
    }
    preview.selected = false;
  }

  activescreen = "default";
  view.flashmessagestr.clear();
  commentstr.clear();
  commenton = false;
  homedirstr.clear();
  homediron = false;
  // Returns the View to the grid's own height. The overlays set for the pages are cleared first so
  // the grid is not veiled.
  view.ChangeSize(screen->w, viewheight, false);
  view.debugstr[0] = '\0';
  ClearSelected();
  // DEMO MODE is shown when Glob::micro is missing or not connected.
  if (!(Glob::micro && Glob::micro->connected)) snprintf(view.debugstr, sizeof view.debugstr, "DEMO MODE");
  SetAlphabetStripVisible(true);
  RedrawView();
  win->SetVisible(true, false);
  UpdateView();
  return true;
}

// Centres the pattern on a square page, sets its comment as the overlay, and adds Back and Print
// buttons. With wait, it runs events until a button or shutdown ends the page. Without wait, it
// returns after one redraw with the buttons hidden, so saved pages show none. The buttons are
// deleted in both cases.
void Selector::ShowPrintPage(const PatternManager& pattern, bool wait) {
  View& view = *Glob::view;
  SDL_Surface* screen = gui::core::App::screen;
  const int W = screen->w, H = screen->h;
  // A square page around the pattern, the pattern a quarter page above its
  // middle; a pattern without extent gets a one-inch page.
  float side = std::max(pattern.width, pattern.height);
  if (!(side > 0) || !std::isfinite(side)) side = 1;
  // For example, a 4 by 2 pattern gives side 4 and a centre 1 unit above its offset's y.
  view.CalcDisplayCenter(pattern.offset.x, pattern.offset.y - 0.25f * side, side, side, false, 10.0f);
  commentstr = pattern.comment;
  commenton = true;
  activescreen = kPrinting;
  RedrawView();

  Button* back = new Button(&view, "printback.but", Rect(21, H - 81, 60, 60), "", Button::Back, 20, true, 0);
  back->sigClick.connect(this, &Selector::ViewPrintBackClick);
  Button* print =
      new Button(&view, "printprint.but", Rect(W - 138, H - 81, 117, 57), "Print", Button::Standard, 20, true, 0);
  print->sigClick.connect(this, &Selector::ViewPrintPrintClick);
  if (!wait) {
    back->SetVisible(false, false);
    print->SetVisible(false, false);
  }
  activescreen = kPrinting;
  RedrawView();
  gui::core::App* app = gui::core::App::app;
  // Events are polled every 10 ms so the button clicks reach their handlers while this call waits.
  while (wait && activescreen == kPrinting && app && !app->IsShutdown()) {
    app->ProcessNextEventNoBlock();
    SDL_Delay(10);
  }
  view.DeleteChild(back);
  view.DeleteChild(print);
}

bool Selector::ViewPrintBackClick(Button*) {
  activescreen = "default";
  return true;
}

// The buttons are hidden, redrawn over, and their areas painted white before the whole screen is
// updated and captured, so the picture holds only the page. Setting activescreen afterwards ends
// ShowPrintPage's wait.
bool Selector::ViewPrintPrintClick(Button*) {
  View& view = *Glob::view;
  // Children are found under names prefixed with the parent's 'View.'.
  gui::widgets::Widget* back = view.FindChild("View.printback.but");
  if (!back) {
    printf("Selector::ViewPrintPrintClick() Unable to find viewback button\n");
    return true;
  }
  gui::widgets::Widget* print = view.FindChild("View.printprint.but");
  if (!print) {
    printf("Selector::ViewPrintPrintClick() Unable to find viewprint button\n");
    return true;
  }
  back->SetVisible(false, false);
  print->SetVisible(false, false);
  RedrawView();
  SDL_Surface* screen = gui::core::App::screen;
  for (gui::widgets::Widget* button : {back, print}) {
    SDL_Rect area = button->GetDstRect();
    SDL_FillRect(screen, &area, SDL_MapRGB(screen->format, 255, 255, 255));
  }
  SDL_UpdateRect(screen, 0, 0, 0, 0);
  Glob::app->TakeScreenshot();
  Glob::app->showsnapno = true;
  activescreen = "default";
  return true;
}
