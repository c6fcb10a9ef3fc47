#pragma once
#include <string>

#include "gui/widgets/Widget.h"
#include "signal/vlsignal.h"

namespace gui {
namespace widgets {

// One row of a ListBox. It carries a name, which the list shows and
// announces, and a text for the owning screen; it never draws or takes a
// touch itself.
class ListBoxItem : public Widget {
 public:
  ListBoxItem(Widget* parent, const std::string& name, std::string text);
};

// A vertical list of one-line rows with one selected (highlighted) row,
// scrolled in whole rows by its owner's buttons. The rows are its children.
class ListBox : public Widget {
 public:
  ListBox(Widget* parent, const std::string& name, const core::Rect& r);
  ~ListBox() override;

  void SetMultiSelect(bool m);
  void ScrollTo(unsigned index);
  void SelectItem(unsigned index, bool update);
  void SelectFirstItem(bool update);
  void SelectNextItem(bool update) { SelectItem(unsigned(curselect + 1), update); }
  void UpClick() { ScrollBy(-1, false); }
  void DownClick() { ScrollBy(1, false); }
  void PageUpClick() { ScrollBy(-VisibleRows(), true); }
  void PageDownClick() { ScrollBy(VisibleRows(), true); }
  void BoundsCheck();
  int GetItemHeight() const { return itemheight + 2 * itemgap; }
  void SetDisplayStartIndex(int index);
  int GetDisplayStartIndex() const { return displaystartindex; }
  unsigned GetCurselect() const { return unsigned(curselect); }
  void MakeVisible(std::string itemname);
  int VisibleRows() const { return rect.h / GetItemHeight(); }
  int ItemCount() const { return int(children.size()); }

  bool OnMouseMotion(const SDL_MouseMotionEvent*) override { return true; }
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  void OnRectChange() override;
  void Blit() override;

  vlsignal::Signal2<bool, ListBoxItem*, std::string> sigSelectItem;

 private:
  // Moves the window by `rows` (negative is up), keeps it in range and redraws.
  void ScrollBy(int rows, bool logged);

  bool multiselect;
  bool dragging;
  int displaystartindex;
  int curselect;
  int itemheight;
  int itemgap;
};

}  // namespace widgets
}  // namespace gui
