#pragma once
#include "gui/widgets/SettingsWidget.h"

namespace gui {
namespace widgets {

// A value editor drawn as a framed box with an arrow at each end. Dragging
// sideways changes the value by one step per `pixeldist` pixels of travel
// from the press; a tap near either end steps it down or up.
class ScrollSetting : public SettingsWidget {
 public:
  ScrollSetting(Widget* parent, const std::string& name, const core::Rect& r, float min, float max, float val,
                float mininc, std::string text, std::string textafter, int pixeldist);
  ScrollSetting(Widget* parent, const std::string& name, const core::Rect& r, int min, int max, int val,
                int mininc, std::string text, std::string textafter, int pixeldist);
  ScrollSetting(Widget* parent, const std::string& name, const core::Rect& r, std::vector<std::string> values,
                std::string text, std::string textafter, int pixeldist);

  void Init(const core::Rect& r);
  int GetPixelDist() const { return pixeldist; }

  bool OnMouseMotion(const SDL_MouseMotionEvent* event) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* event) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  void Blit() override;

 private:
  void Store(const std::string& text, const std::string& textafter, int pixeldist);

  int pixeldist;
  float mousedownvalf;
  int mousedownvali;
  bool mousedown;
  int mousedownx;
  int mousedowny;
};

}  // namespace widgets
}  // namespace gui
