#pragma once
#include <SDL/SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "entities/PointList.h"
#include "gui/widgets/SettingsWidget.h"
#include "screens/base/Screen.h"

namespace FHTMode {
enum FHTMode { MoveToStartPoint = 0, Paused = 1, ChaseTheWorm = 2, PushTheWorm = 3 };
}

// A game for practising guiding the head by hand along the open quilt's
// stitch path. Both drives are lifted; a "worm", a short stretch of the path
// ahead of the game's position, either crawls along at a set speed while the
// operator keeps the needle on its tail (chase, scored by the mean distance
// from the needle to the tail), or moves only when the needle pushes it
// (push). The settings last as long as the program runs.
class FreeHandTrainer : public Screen {
 public:
  FreeHandTrainer();
  ~FreeHandTrainer() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent*) override { return false; }
  bool OnMouseButtonDown(const SDL_MouseButtonEvent*) override { return false; }
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override { return false; }
  bool OnShow(bool backpressed) override;
  void OnHide(bool backpressed) override;
  bool OnThreadLoop() override;

  bool StartClick(gui::widgets::Button* but);
  bool PauseClick(gui::widgets::Button* but);
  bool FinishClick(gui::widgets::Button* but);

  int WormModeChange(std::string value, std::string old);
  int WormLengthChange(float value, float old, bool major);
  int SpeedChange(float value, float old, bool major);
  int ZoomChange(int value, int old, bool major);
  int DotSizeChange(int value, int old, bool major);
  int WormFadeChange(int value, int old, bool major);
  int ArrowChange(std::string value, std::string old);
  int PatternFadeChange(int value, int old, bool major);
  int ErrorLimitChange(float value, float old, bool major);
  int TrailChange(std::string value, std::string old);

  void CalcWorm();
  void CalcScore();
  void DrawWorm();
  void UpdateView();
  // The game's part of a pass with the needle at curpos: trail, mode, worm.
  void Play();
  // The score as shown: a whole percentage, 0 past an inch of deviation.
  int ShownScore() const;

  entities::Point curpos;
  PointList worm;
  PointList trail;
  std::vector<float> errortrace;
  float score;
  // Seconds on `clock` when the previous chase pass ran or "Go!" ended.
  double lastlooptimer;
  float zoommod;
  bool arrowon;
  int sequencealpha;
  float errorlimit;
  bool displaytrail;
  gui::widgets::SettingsWidget *wormmodesw, *speedsw, *wormlengthsw, *zoomsw, *wormfadesw, *dotsizesw, *arrowsw,
      *patternfadesw, *errorlimitsw, *trailsw;
  FHTMode::FHTMode mode;
  float panwidth;
  // Seconds on a steady clock; tests step it.
  std::function<double()> clock;

 private:
  // The sewing position the quilt had before the game took it over.
  float savedcurdistance;
  // Sum of errortrace, so the score costs the same on every pass.
  double errorsum;
};
