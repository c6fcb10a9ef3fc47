// The progress box "MBProgress" drawn for the timing kept by ProgressControl.
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "screens/base/Screen.h"
#include "view/View.h"

namespace {

const char* const kCancelButton = "MBProgress.MBButton1";
const char* const kIndicator = "MBProgress.PI";

}  // namespace

void InterfaceManager::CreateProgressBox() {
  progmb.reset(new gui::widgets::MessageBox("MBProgress", progbottom));
  progmb->Setup(progtext, "Please wait.", progcancelstr, "", "");
  if (gui::widgets::Button* cancel = dynamic_cast<gui::widgets::Button*>(progmb->FindChild(kCancelButton))) {
    cancel->SetVisible(false, false);
    cancel->sigClick.connect(this, &InterfaceManager::UpdateProgressCancelClickHandler);
    // Down and to the right, clear of the indicator in the middle.
    cancel->MoveWidget(185, 25, false);
  }
  new gui::widgets::ProgressIndicator(progmb.get(), "PI", gui::core::Rect(210, 115, 80, 80));
  progmb->SetVisible(true, true);
}

void InterfaceManager::AdvanceProgressIndicator() {
  if (!progmb) return;
  if (auto* indicator = dynamic_cast<gui::widgets::ProgressIndicator*>(progmb->FindChild(kIndicator)))
    indicator->AdvanceIndicator();
}

bool InterfaceManager::RevealCancelButton() {
  gui::widgets::Widget* cancel = progmb ? progmb->FindChild(kCancelButton) : nullptr;
  if (!cancel) return false;
  if (!cancel->IsVisible()) cancel->SetVisible(true, true);
  return true;
}

void InterfaceManager::ProcessProgressEvent() {
  // A key handled meanwhile may change the screen, which closes the box:
  // it must outlive its own event handling.
  const boost::shared_ptr<gui::widgets::MessageBox> box = progmb;
  if (box) box->ProcessModalEvent();
}

void InterfaceManager::RemoveProgressBox(bool update) {
  if (!progmb) return;
  progmb->SetVisible(false, update);
  if (update) {
    // A box at the top lies over the View, one at the bottom over the
    // control window of the screen on show.
    ScreenPtr screen = progbottom ? GetActiveScreen() : ScreenPtr();
    if (screen) {
      if (screen->GetWindow()) screen->GetWindow()->Update();
    } else if (Glob::view) {
      Glob::view->Update();
    }
  }
  progmb.reset();
}
