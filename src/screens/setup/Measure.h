#pragma once
#include <SDL/SDL.h>

#include <boost/shared_ptr.hpp>
#include <string>

#include "screens/base/Screen.h"

namespace gui {
namespace draw {
class Font;
}
}  // namespace gui

// The value on the 0.05 in grid of the read-outs: 20 v + 0.5 cut toward zero,
// over 20 (for negative values this is the rule, not nearest rounding).
float measureround(float v);

// The machine head as a measuring tool: five read-outs of the needle's offset
// from a start point, the length, the area it spans and a banked total, as
// the head is moved by hand. "Calibrate" derives the counts per inch of both
// axes from moves of 24 inches across and 12 (or 10) down between marks.
class Measure : public Screen {
 public:
  Measure();
  ~Measure() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent*) override { return false; }
  bool OnMouseButtonDown(const SDL_MouseButtonEvent*) override { return false; }
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override { return false; }
  bool OnShow(bool backpressed) override;
  bool OnThreadLoop() override;

  bool ResetClick(gui::widgets::Button* but);
  bool TotalClick(gui::widgets::Button* but);
  bool DoneClick(gui::widgets::Button* but);
  // One calibration pass (and those it starts again); false when the operator
  // chose to leave the system uncalibrated.
  bool CalibrateClick(gui::widgets::Button* but);

  // The read-out of row 0 to 4 as drawn ("% .2f").
  std::string ReadoutText(int row) const;

  float startx, starty;
  float curx, cury;
  float curlen;
  float total;
  boost::shared_ptr<gui::draw::Font> namefont;  // the read-outs' labels
  boost::shared_ptr<gui::draw::Font> data;      // their values

 private:
  entities::Point Needle() const;
  void ZeroReadouts();
  // The outcome of a calibration pass once its questions are over.
  bool EndOfPass(const std::string& answer, bool reset, float sx, float sy);
  void SetResolutions(float xres, float yres);
};
