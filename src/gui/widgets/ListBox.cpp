/*
 * Keeps a scrolling window over a ListBox's child rows: displaystartindex is the first row shown
 * and curselect the highlighted one. Scroll calls move the window and clamp it with BoundsCheck.
 * SelectItem moves the highlight and announces the chosen child on sigSelectItem, and a press is
 * mapped to a row by its height. Blit recomputes the row height from the font on every draw, so
 * VisibleRows and click mapping follow the font once the list has been drawn.
 */
#include "gui/widgets/ListBox.h"

#include <algorithm>
#include <cstdio>

#include "gui/core/App.h"

namespace gui {
namespace widgets {

namespace {

// Keeps only bytes 32 to 126, so control characters and any non-ASCII bytes are dropped from the
// shown name.
std::string PrintableAscii(const std::string& name) {
  std::string shown;
  for (char c : name)
    if (c >= 32 && c <= 126) shown += c;
  return shown;
}

}  // namespace

ListBoxItem::ListBoxItem(Widget* parentWidget, const std::string& itemName, std::string itemText)
    : Widget(parentWidget, itemName, core::Rect(0, 0, 0, 0)) {
  SetText(itemText, false);
}

ListBox::ListBox(Widget* parentWidget, const std::string& listName, const core::Rect& r)
    : Widget(parentWidget, listName, r),
      multiselect(false),
      dragging(false),
      displaystartindex(0),
      curselect(0),
      itemheight(27),
      itemgap(5) {
  SetFontColor(0, 0, 0);
  SetFontSize(18);
}

ListBox::~ListBox() { sigSelectItem.clear(); }

void ListBox::SetMultiSelect(bool m) {
  multiselect = m;
  MarkForUpdate();
}

void ListBox::BoundsCheck() {
  // Example: 10 items and 4 visible rows allow a start of at most 6. With 3 items the limit is
  // negative, and the second check sets the start to 0.
  const int maxindex = ItemCount() - VisibleRows();
  if (displaystartindex > maxindex) displaystartindex = maxindex;
  if (displaystartindex < 0) displaystartindex = 0;
}

void ListBox::ScrollBy(int rows, bool logged) {
  if (logged) printf("ListBox::%s()\n", rows < 0 ? "PageUpClick" : "PageDownClick");
  displaystartindex += rows;
  if (logged) printf("suggested: %d   ", displaystartindex);
  BoundsCheck();
  Update();
  if (logged) printf("ends up with: %d\n", displaystartindex);
}

void ListBox::ScrollTo(unsigned index) {
  if (index >= unsigned(ItemCount())) return;
  displaystartindex = int(index);
  Update();
}

void ListBox::SelectItem(unsigned index, bool update) {
  if (children.empty()) return;
  // Too large an index picks the last row; the empty check above keeps ItemCount() - 1 from
  // wrapping. The signal fires even when the row was already selected.
  if (index > unsigned(ItemCount() - 1)) index = unsigned(ItemCount() - 1);
  curselect = int(index);
  if (update) Update();
  ListBoxItem* item = static_cast<ListBoxItem*>(children[index]);
  sigSelectItem(item, item->GetName());
}

void ListBox::SelectFirstItem(bool update) {
  displaystartindex = 0;
  SelectItem(0, update);
}

void ListBox::SetDisplayStartIndex(int index) {
  displaystartindex = index;
  MarkForUpdate();
}

void ListBox::MakeVisible(std::string itemname) {
  const int rows = VisibleRows();
  if (rows <= 0) return;
  for (int i = std::max(0, displaystartindex + rows); i < ItemCount(); ++i) {
    if (children[i]->GetName() != itemname) continue;
    displaystartindex = curselect = rows * (i / rows) - 1;
    return;
  }
}

bool ListBox::OnMouseButtonUp(const SDL_MouseButtonEvent*) {
  dragging = false;
  return true;
}

bool ListBox::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  // Example: with the default pitch of 27 + 2 x 5 = 37, a press 80 pixels below the top is row 2.
  // With a start of 3, that selects item 5.
  const int row = (event->y - dstrect.y) / GetItemHeight();
  if (displaystartindex + row < ItemCount() && row <= VisibleRows())
    SelectItem(unsigned(displaystartindex + row), true);
  return true;
}

void ListBox::OnRectChange() {
  // After a resize the window starts at the selected row, then is clamped so it never runs past
  // the last page.
  displaystartindex = curselect;
  BoundsCheck();
}

void ListBox::Blit() {
  SDL_Surface* screen = core::App::screen;
  itemheight = font->Height("ABCDEF");
  const int rowheight = GetItemHeight();
  const int bottom = dstrect.y + dstrect.h;
  // Rows below the window are cut by the clip rectangle anyway; stopping at
  // the bottom keeps long lists as cheap to draw as short ones.
  for (int i = displaystartindex, cury = dstrect.y; i < ItemCount() && cury < bottom; ++i) {
    SDL_Rect row = {dstrect.x, Sint16(cury), dstrect.w, Uint16(rowheight)};
    if (i == curselect)
      SDL_FillRect(screen, &row, SDL_MapRGB(screen->format, 255, 255, 0));
    else if (i % 2 == 0)
      SDL_FillRect(screen, &row, SDL_MapRGB(screen->format, 240, 240, 240));
    cury += itemgap;
    font->Blit(PrintableAscii(children[i]->GetName()), dstrect.x + 10, cury);
    cury += itemgap + itemheight;
  }
}

}  // namespace widgets
}  // namespace gui
