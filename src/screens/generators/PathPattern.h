#pragma once
#include <SDL/SDL.h>

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "model/PatternManager.h"
#include "screens/base/PathMotif.h"
#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class SettingsWidget;
class Widget;
}  // namespace widgets
}  // namespace gui

// Copies of a motif laid end to end along a path pattern of the open quilt,
// either rigid (each scaled and turned to the chord of its stretch) or
// warped (every point carried along the path and its normal), previewed on
// the View while the settings change and the path's control points are
// dragged; "Finished" adds the copies to the quilt as one pattern, or apart.
// The motif is taken out of the quilt on entry; the path stays in it. A
// second page of the panel holds the screen's configuration.
class PathPattern : public Screen, public PathMotif {
 public:
  PathPattern();
  ~PathPattern() override;

  void ForgetPath() override { lastpathname.clear(); }

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* e) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* e) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* e) override;
  bool OnShow(bool back) override;
  void OnHide(bool back) override;
  void OnZoomOff() override;
  void OnZoomOn() override;
  void ZoomFull() override;
  void OnPlusMinusClick() override;
  void OnSettingsWidgetActivate(gui::widgets::SettingsWidget* widget) override;

  bool BackClick(gui::widgets::Button* but);
  bool ConfigClick(gui::widgets::Button* but);
  int Config1Change(std::string newval, std::string oldval);
  bool FinishClick(gui::widgets::Button* but);
  bool ModifyPathClick(gui::widgets::Button* but);
  bool FlipXClick(gui::widgets::Button* but);
  bool FlipYClick(gui::widgets::Button* but);
  int RepeatChange(int newval, int oldval, bool major);
  int HeightChange(int newval, int oldval, bool major);
  int WarpChange(std::string newval, std::string oldval);
  int TransChange(std::string newval, std::string oldval);
  int SmoothChange(std::string newval, std::string oldval);
  int OffsetChange(float newval, float oldval, bool major);
  int RotationChange(float newval, float oldval, bool major);

  // Rebuilds the copies along the path from the motif and the settings.
  void GeneratePathPattern();

  boost::shared_ptr<gui::widgets::Widget> screenmain;
  std::string activescreen;
  PatternManagerPtr pathpatternbase;
  std::string lastpathname;
  std::vector<PatternManagerPtr> pathpatterns;
  int curepointi, curepointj;
  // How far apart the motif's ends lie across, as a share of its width; 2
  // for a motif that ends where it starts.
  float offsetcorr;
  gui::widgets::SettingsWidget* repeatsw;
  gui::widgets::SettingsWidget* heightadjustsw;
  gui::widgets::SettingsWidget* warpsw;
  gui::widgets::SettingsWidget* transsw;
  gui::widgets::SettingsWidget* smoothsw;
  gui::widgets::SettingsWidget* offsetsw;
  gui::widgets::SettingsWidget* rotationsw;
  gui::widgets::SettingsWidget* config1sw;
  bool flipx, flipy;

 private:
  // Entry from the browser: the motif taken out, the path found, the
  // widgets set; false refuses.
  bool FindMotifAndPath();
  void PrepareMotifAndWidgets();
  static PatternManagerPtr Path();
  // Regenerates and redraws the View; the handlers' common end.
  void Refresh();
  // The picked control point moved to View pixel (x, y) and the path made
  // again from it.
  void MovePickedPoint(int x, int y);
  void ShowMainPage();
};
