/*
 * Finishes the screen. Pressed on the configuration page, Finished only slides back to the main
 * page. With no copies, the screen returns to QEditMain. Copies that ChooseJoin cannot join are
 * added to the quilt one by one; otherwise they are joined into one pattern, which is optimized,
 * labelled and added. If the prompt is enabled, a Yes answer reopens the Selector and keeps
 * lastpathname, so the next motif follows the same path. ModifyPathClick hands the path to QScaler
 * without autofit.
 */
#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/base/ConfigPage.h"
#include "screens/generators/CopyChain.h"
#include "screens/generators/PathPattern.h"
#include "view/View.h"

namespace {

// Copies further apart than this are joined by the operator's transition.
const float kPathJoinTolerance = 0.015f;

}  // namespace

// The path is forgotten unless another motif is to follow it: the next path
// pattern starts from the pattern chosen for it.
bool PathPattern::FinishClick(gui::widgets::Button*) {
  // Finished also sits on the configuration page, and there it only leaves that page.
  if (activescreen == "Config") {
    activescreen = "Main";
    configpage::SlideToMainPage(*this);
    config1sw->SetActive(false, false);
    subscreen = "Main";
    RedrawView();
    return true;
  }
  if (pathpatterns.empty()) {
    lastpathname.clear();
    Glob::ifmgr->ShowScreen("QEditMain");
    return true;
  }
  SetTextWidget("PathPattern.Main.instruction.label", "Finalizing pattern, please wait...", false);
  TransitionType::TransitionType join;
  // The transition chosen on the screen and the tolerance decide the join. A false result adds the
  // copies apart, skips the prompt, and forgets the path.
  if (!copychain::ChooseJoin(pathpatterns, kPathJoinTolerance, transsw->GetValString(), &join)) {
    copychain::AddApart(pathpatterns);
    lastpathname.clear();
    Glob::ifmgr->ShowScreen("QEditMain");
    return true;
  }
  PatternManagerPtr joined = copychain::Join(pathpatterns, join);
  joined->CalcTrans(0);
  joined->CommitTrans();
  joined->SetTainted();
  // Each list of the joined pattern is optimized before the label is added.
  for (PointList& list : joined->points) list.Optimize(0.5f, 1.0f);
  copychain::Label(*joined, "Path Pattern");
  joined->CommitTrans();
  copychain::AddAlone(joined);

  // Asks only while the setting is negative, which means Enabled.
  if (Glob::app->ReadInt("anotherpathdisabled") < 0) {
    gui::widgets::MessageBox box("MBAnotherPathPattern", true);
    const std::string answer =
        box.Popup("Do you want to add another path pattern?", "", "Yes", "No", "Don't ask");
    if (answer == "Yes") {
      // Returns before lastpathname is cleared, so the next entry finds the same path again.
      Glob::ifmgr->ShowScreen("Selector", "Pattern", "PathPattern");
      return true;
    }
    // "Don't ask", or any answer other than Yes or No, turns the prompt off and updates the
    // configuration widget to match.
    if (answer != "No") {
      Glob::app->SetInt("anotherpathdisabled", 1);
      gui::widgets::SelectChoice(config1sw, "Disabled");
    }
  }
  lastpathname.clear();
  Glob::ifmgr->ShowScreen("QEditMain");
  return true;
}

bool PathPattern::ModifyPathClick(gui::widgets::Button*) {
  // noautofit is set on the context before QScaler opens.
  Glob::ifmgr->curContext->Setl("noautofit", 1);
  Glob::ifmgr->ShowScreen("QScaler", "Pattern");
  return true;
}
