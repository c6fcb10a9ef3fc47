#pragma once
#include "gui/widgets/Widget.h"
#include "signal/vlsignal.h"

namespace gui {
namespace widgets {

// A top-level widget. Style "Window" is a screen's control panel covering the
// bottom 342 pixels at full width; style "Modal" keeps its rectangle and can
// run a nested event loop until QuitModal.
class Window : public Widget {
 public:
  Window(const std::string& name, Widget* parent, core::Rect r, const std::string& style);
  ~Window() override;

  void RunModal();
  void QuitModal();
  void ProcessModalEvent();
  bool IsModal() const { return style == "Modal"; }

  vlsignal::Signal1<void, Window*> sigIdleModal;

 protected:
  std::string style;
  bool modalquit;
};

}  // namespace widgets
}  // namespace gui
