#pragma once
#include <string>

#include "screens/base/Screen.h"

// Scales the whole open quilt, every pattern and block about the quilt's
// origin, to a width and height typed on its keypad, optionally keeping the
// ratio. Each confirmed entry resizes the quilt at once; back restores the
// size the quilt had when the screen was shown.
class ResizeQuilt : public Screen {
 public:
  ResizeQuilt();
  ~ResizeQuilt() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent*) override { return false; }
  bool OnMouseButtonDown(const SDL_MouseButtonEvent*) override { return false; }
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override { return false; }
  bool OnShow(bool back) override;
  void OnHide(bool) override {}

  void UpdateView();
  // Scales the quilt to `width` x `height`.
  void UpdateQuilt();
  bool AspectClick(gui::widgets::Button* but);
  bool WidthClick(gui::widgets::Button* but);
  bool HeightClick(gui::widgets::Button* but);
  bool FinishedClick(gui::widgets::Button* but);
  bool BackClick(gui::widgets::Button* but);
  void KeypadClick(std::string key);

  double width0;
  double width;
  double height0;
  double height;
  double aspectratio;
  std::string widthstr;
  std::string heightstr;
  std::string mode;
  bool aspect;

 private:
  void ShowField(const char* button, const char* label, const std::string& field, const std::string& typed,
                 double value);
};
