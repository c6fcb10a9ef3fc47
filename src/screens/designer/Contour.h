#pragma once
#include <SDL/SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "entities/PointList.h"
#include "model/ContourRings.h"
#include "model/PatternManager.h"
#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class SettingsWidget;
}  // namespace widgets
}  // namespace gui

// Outlines that follow the selected patterns' shape. In block mode ("Block")
// the outline widened by a gap becomes a new block; in echo mode
// ("Echoing") the outlines, and rings of them growing from one to the next,
// become echo stitching. A touch on the quilt starts the outline; a touch
// inside a pattern outlines the empty area around it instead.
class Contour : public Screen {
 public:
  Contour();

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent*) override { return false; }
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override { return false; }
  bool OnShow(bool back) override;
  void OnHide(bool back) override;
  void OnZoomOff() override { UpdateView(); }
  void OnZoomOn() override;
  void ZoomFull() override;
  void OnPlusMinusClick() override;
  void OnSettingsWidgetActivate(gui::widgets::SettingsWidget* widget) override;

  // Title, help page, instruction line, and the editors and buttons of the mode.
  void UpdateView();

  int GapChange(float newval, float oldval, bool major);
  int SmoothChange(int newval, int oldval, bool major);
  int PointChange(std::string newval, std::string oldval);
  int GapAccelChange(int newval, int oldval, bool major);
  int RepeatChange(int newval, int oldval, bool major);

  bool UpdateClick(gui::widgets::Button*);
  bool UndoClick(gui::widgets::Button*);
  bool FinishClick(gui::widgets::Button*);
  bool BackClick(gui::widgets::Button*);

  // Ring 0 from the touch and the editors, then the repeat rings.
  void GenContour();
  // The repeat rings after ring 0, up to the "Repeats" value.
  void GenRepeats();

  float optimizedegree;
  PatternManagerPtr hiddenpat;
  std::vector<PatternManagerPtr> curpatsbefore;
  contour::Rings hulls;
  std::vector<PointList> extrahulls;
  std::pair<bool, entities::Point> innerhullstartp;
  gui::widgets::SettingsWidget* gapsw;
  gui::widgets::SettingsWidget* repeatsw;
  gui::widgets::SettingsWidget* smoothsw;
  gui::widgets::SettingsWidget* gapaccelsw;
  gui::widgets::SettingsWidget* pointsw;
  bool multiple;
  bool touched;
  int lastpatsize;

 private:
  bool EchoMode() const;
  contour::Settings Settings() const;
  // Fills the rest of the argument list as the callers mean it.
  void NormaliseArguments();
  void MakeHiddenPattern();
  // The outlines ring 0 follows for the touch; empty when none were found.
  std::vector<PointList> ChosenOutlines();
  void FlashOnView(const std::string& text);
  // Adds each outline of every ring as an echo pattern, makes them the
  // current patterns and tells the start/end point screen whether ring 0
  // has several outlines; the number of outlines seen.
  unsigned AddEchoPatterns(bool finished);
  void FinishBlock();
};
