#pragma once
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "entities/PointList.h"
#include "model/BlockManager.h"
#include "model/PatternManager.h"
#include "screens/Screen.h"

namespace gui {
namespace widgets {
class Widget;
class SettingsWidget;
}  // namespace widgets
}  // namespace gui

// The pattern designer: the operator draws new patterns into the open quilt
// with a finger and reshapes or deletes what is there. A main page and three
// work pages (add, modify, delete), each with modes; a touch on the quilt
// goes to the handler of the page and mode in force. Everything happens in
// the open quilt in place: no snapshot, no file, no result.
class Designer : public Screen {
 public:
  Designer();

  void CreateScreen() override;
  bool OnShow(bool back) override;
  void OnHide(bool) override {}
  bool OnThreadLoop() override { return false; }
  bool OnBlit() override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* event) override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* event) override;

  // Leaves the mode in force through its exit step, enters the new one
  // (an empty mode takes the page's first) and shows the result.
  void SetMode(const std::string& page, const std::string& newmode);
  // Titles, instruction lines, button marks and the editors of the mode.
  void UpdateView();

  bool AddClick(gui::widgets::Button*);
  bool ModifyClick(gui::widgets::Button*);
  bool DeleteClick(gui::widgets::Button*);
  bool AddPolylineClick(gui::widgets::Button*);
  bool AddArcClick(gui::widgets::Button*);
  bool AddPatternClick(gui::widgets::Button*);
  bool ModifyControlPointsClick(gui::widgets::Button*);
  bool ModifyElementsClick(gui::widgets::Button*);
  bool DeleteControlPointsClick(gui::widgets::Button*);
  bool DeleteElementsClick(gui::widgets::Button*);
  bool BackClick(gui::widgets::Button*);
  bool FinishedClick(gui::widgets::Button*);

  int OnInfluenceChange(float, float, bool) { return 0; }
  int OnModifyElementModeChange(std::string newvalue, std::string oldvalue);

  // --- mode steps ---
  void OnEnterModeAddPolyline();
  void OnExitModeAddPolyline() {}
  void OnEnterModeAddArc();
  void OnExitModeAddArc();
  void OnEnterModeModifyControlPoints() {}
  void OnExitModeModifyControlPoints() {}
  void OnEnterModeModifyElements() {}
  void OnExitModeModifyElements() {}
  void OnEnterModeDeleteControlPoints() {}
  void OnExitModeDeleteControlPoints() {}
  void OnEnterModeDeleteElements() {}
  void OnExitModeDeleteElements() {}

  // --- touches of the modes; p is the touch in quilt inches ---
  bool OnMouseButtonDownAddPolyline(const SDL_MouseButtonEvent*);
  bool OnMouseButtonUpAddPolyline(const SDL_MouseButtonEvent*);
  bool OnMouseMotionAddPolyline(const SDL_MouseMotionEvent*, bool down, int downx, int downy);
  bool OnMouseButtonDownAddArc(const SDL_MouseButtonEvent*) { return true; }
  bool OnMouseButtonUpAddArc(const SDL_MouseButtonEvent*);
  bool OnMouseMotionAddArc(const SDL_MouseMotionEvent*, bool down, int downx, int downy);
  bool OnMouseButtonDownModifyControlPoints(const SDL_MouseButtonEvent*) { return true; }
  bool OnMouseButtonUpModifyControlPoints(const SDL_MouseButtonEvent*) { return true; }
  bool OnMouseMotionModifyControlPoints(entities::Point, bool, int, int) { return true; }
  bool OnMouseButtonDownModifyElements(const SDL_MouseButtonEvent*) { return true; }
  bool OnMouseButtonUpModifyElements(const SDL_MouseButtonEvent*) { return true; }
  bool OnMouseMotionModifyElements(entities::Point, bool, int, int) { return true; }
  bool OnMouseButtonDownDeleteControlPoints(const SDL_MouseButtonEvent*) { return true; }
  bool OnMouseButtonUpDeleteControlPoints(const SDL_MouseButtonEvent*) { return true; }
  bool OnMouseMotionDeleteControlPoints(const SDL_MouseMotionEvent*, bool, int, int) { return true; }
  bool OnMouseButtonDownDeleteElements(const SDL_MouseButtonEvent*) { return true; }
  bool OnMouseButtonUpDeleteElements(const SDL_MouseButtonEvent*) { return true; }
  bool OnMouseMotionDeleteElements(const SDL_MouseMotionEvent*, bool, int, int) { return true; }

  // Makes the arc in progress run through the trace's first point, the point
  // halfway along it and its last point.
  void DoArcFromMouseTrace();

  PointList mousetrace;
  std::string activescreen;
  std::string mode;
  boost::shared_ptr<gui::widgets::Widget> screenadd, screenmodify, screendelete;
  gui::widgets::SettingsWidget* influencesw;
  bool showdeleteundo;
  gui::widgets::SettingsWidget* modifyelementmodesw;
  gui::widgets::SettingsWidget* modifyelementrotationsw;
  gui::widgets::SettingsWidget* modifyelementwidthsw;
  gui::widgets::SettingsWidget* modifyelementheightsw;
  std::vector<PatternManagerPtr> dpelements;
  std::vector<BlockManagerPtr> dbelements;

 private:
  // One row of the page and mode table: its steps and touch handlers.
  struct ModeHandlers;
  static const ModeHandlers* Handlers(const std::string& page, const std::string& mode);
  void CreatePages();
  // The page's container shown, the other two hidden.
  void ShowPage(const boost::shared_ptr<gui::widgets::Widget>& page);
  bool OpenPage(const std::string& page);
  // Marks or unmarks a button of the control window by its full name.
  void Mark(const std::string& button, bool marked);
  // The last current pattern of the open quilt, or null.
  static PatternManagerPtr LastCurrentPattern();
  // The internal name of the arc begun in arc mode and not yet finished: the
  // only pattern the arc mode's exit step may take out of the quilt.
  std::string arciname;
};
