#pragma once
#include <SDL/SDL.h>

#include <string>
#include <vector>

#include "model/PatternManager.h"
#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class SettingsWidget;
}  // namespace widgets
}  // namespace gui

// Lays two patterns out in alternating rows across an area of the quilt
// (its first current block): odd rows (counted from 1 at the top) take the
// quilt's second-to-last pattern, even rows its last one. The two patterns
// are scaled and placed as the first repeat of the top row; the rows repeat
// them across and down from there.
class Pantograph : public Screen {
 public:
  enum AdjustMode { Nop = 0, Number = 1, Gap = 2, Offset = 3, Shift = 4, Skew = 5 };

  Pantograph();
  ~Pantograph() override;

  void CreateScreen() override;
  // The preview: every repeat where the rows will be built.
  bool OnBlit() override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* button) override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* motion) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* button) override;
  bool OnShow(bool backpressed) override;
  void OnHide(bool backpressed) override;
  void OnZoomOff() override;
  void OnZoomOn() override;
  void ZoomFull() override;
  void OnMeasureOff() override;
  void OnMeasureOn() override;
  // The adjusted parameter's steps; on the configuration page plus and minus
  // step the active switch.
  void OnPlusClick() override;
  void OnMinusClick() override;
  void OnUpClick() override;
  void OnDownClick() override;
  void OnLeftClick() override;
  void OnRightClick() override;
  void OnMinusFiftyPercentClick() override;
  void OnZeroPercentClick() override;
  void OnPlusFiftyPercentClick() override;
  // A typed row height in inches.
  void OnViewKeypadEnter(float value) override;

  // Lays the two patterns out from the parameters.
  bool Optimize();
  // True when the rows would hold more than the machine takes.
  bool SizeLimit();
  void UpdateView();

  bool BackClick(gui::widgets::Button* but);
  bool NumberClick(gui::widgets::Button* but);
  bool GapClick(gui::widgets::Button* but);
  bool OffsetClick(gui::widgets::Button* but);
  bool ShiftClick(gui::widgets::Button* but);
  bool SkewClick(gui::widgets::Button* but);
  bool ClipClick(gui::widgets::Button* but);
  // Builds the rows, has them confirmed and bakes them, or puts the two
  // patterns back.
  bool DoneClick(gui::widgets::Button* but);
  bool FlipX1Click(gui::widgets::Button* but);
  bool FlipY1Click(gui::widgets::Button* but);
  bool FlipX2Click(gui::widgets::Button* but);
  bool FlipY2Click(gui::widgets::Button* but);
  bool ConfigClick(gui::widgets::Button* but);
  bool FinishClick(gui::widgets::Button* but);
  int Config1Change(std::string newval, std::string oldval);
  int Config2Change(std::string newval, std::string oldval);

  // The area, and the patterns of the odd and the even rows.
  static BlockManagerPtr Area();
  static PatternManagerPtr OddRows();
  static PatternManagerPtr EvenRows();

  // Rows by rounding `rows`, or as many whole patterns with their gaps as
  // fit the area's height; at least one.
  void CountRowsCentred();
  void CountRowsFitting();

  // More points than this in all rows are refused.
  static const long long MaxPoints = 5000000;

  int horrepeat, vertrepeat;
  long long patternsize;
  float rheight, rheight0;
  float rows, rows0;
  float skew, skew0;
  float gap, gap0;
  float offset2, offset20;
  float voffset2, voffset20;
  float offset2corr;
  float rot1, rot2;
  float newscale;
  float hordist, vertdist;
  bool centered;
  bool flipx1, flipy1, flipx2, flipy2;
  bool error;
  gui::widgets::SettingsWidget* config1sw;
  gui::widgets::SettingsWidget* config2sw;
  std::string activescreen;
  AdjustMode adjustmode;

 private:
  // Where the rows start: the first row and repeat index, the rows and
  // repeats beyond the counts, the repeats the run starts left of the first
  // one and the x correction of the even rows' pattern.
  struct RowFrame {
    int j0, extrarows, extrarepeats, shift;
    float xoffs;
  };
  RowFrame Frame() const;
  // The offset of row index j as a fraction of a repeat.
  float RowOffset(int j, int j0, bool progressive) const;
  // `repeats` copies of `source` side by side, `hordist` apart and joined,
  // the first moved by (x, y).
  // Mirrors the pattern for its rows, or back again.
  static void ToggleFlips(PatternManager& pm, bool x, bool y);
  // Draws pm moved by each shift in inches, mirrored as asked for its rows.
  static void DrawCopies(PatternManager& pm, bool mirrorx, bool mirrory, const std::vector<entities::Point>& shifts);
  PatternManagerPtr BuildRow(PatternManager& source, float x, float y, int repeats) const;
  bool SelectMode(AdjustMode mode);
  static float AreaHeight();
  // Rows by the rule of the arrangement.
  void CountRows();
  // Lays the rows out with a new value of the row height, gap or skew; past
  // the size limit the old value comes back.
  void TryValue(float* parameter, float value);
  // The offset key's value in the offset mode; the layout again in any mode.
  void SetOffsetKey(float value);
  // The read-outs and the View after a key; input that came meanwhile is
  // dropped.
  void ShowChange(bool flash);
  bool Toggle(bool* flag, const char* button);
  void DeactivateSwitches();
  // Refuses the entry: the log line, and the two patterns removed when
  // `remove`.
  bool Refuse(const char* why, bool remove);
  // Removes the two patterns the way a confirmed leave does.
  static void RemoveSources();
  // Lined up, a pattern under 0.01 in high would leave the rows no height
  // to scale by; the line-up is refused then.
  static bool TooFlatToLineUp();
};
