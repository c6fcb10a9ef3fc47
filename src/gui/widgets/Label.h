#pragma once
#include "gui/widgets/Widget.h"

namespace gui {
namespace widgets {

// A block of text placed inside the widget's rectangle.
class Label : public Widget {
 public:
  enum TextAlign { Left = 0, Center = 1, Right = 2 };

  Label(Widget* parent, const std::string& name, const core::Rect& rect, const std::string& text,
        TextAlign alignment);
  void Blit() override;
  virtual void Init();
  void SetAlignment(TextAlign a, bool update);
  TextAlign GetAlignment() const { return alignment; }

 protected:
  TextAlign alignment;
};

// The title style: centred, larger and coloured.
class BoldLabel : public Label {
 public:
  BoldLabel(Widget* parent, const std::string& name, const core::Rect& rect, const std::string& text,
            TextAlign alignment);
  void Init() override;
};

// Lines of text listed from the top-left corner, not wrapped.
class MultiLineEdit : public Widget {
 public:
  MultiLineEdit(Widget* parent, const std::string& name, const core::Rect& rect);
  void Blit() override;
};

// Eight dots in a circle; the bright one turns clockwise with a fading tail.
class ProgressIndicator : public Widget {
 public:
  ProgressIndicator(Widget* parent, const std::string& name, const core::Rect& rect);
  ~ProgressIndicator() override;
  void AdvanceIndicator();
  void Blit() override;
  int GetStep() const { return step; }

 private:
  Sint32 step;
};

}  // namespace widgets
}  // namespace gui
