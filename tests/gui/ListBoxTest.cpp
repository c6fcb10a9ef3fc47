/*
 * Checks ListBox paging, scrolling, selection, hit testing and drawing. MakeList puts a list on
 * the fixture board and connects sigSelectItem to a Selections recorder. It redraws once so the
 * item height is known, resizes the list to whole rows and then adds items as children. Selections
 * keeps every announced item and name in order. RowY gives a y 3 pixels into a row, and both
 * presses and pixel probes use it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "gui/widgets/ListBox.h"

namespace {

using gui::core::Rect;
using gui::widgets::ListBox;
using gui::widgets::ListBoxItem;
using guitest::BoardFixture;

struct Selections {
  bool Select(ListBoxItem* item, std::string name) {
    items.push_back(item);
    names.push_back(name);
    return true;
  }
  std::vector<ListBoxItem*> items;
  std::vector<std::string> names;
};

class ListBoxTest : public BoardFixture {
 protected:
  // A list at (100, 50) exactly `rows` rows high (plus `extra` pixels) of
  // `count` items named "item0", "item1", ...
  ListBox* MakeList(int count, int rows, int extra = 0) {
    list = new ListBox(board.get(), "list", Rect(100, 50, 400, 100));
    list->sigSelectItem.connect(&selections, &Selections::Select);
    board->Update();  // the first draw measures the rows
    // GetItemHeight is read only after the first draw; extra adds a partly visible row at the
    // bottom.
    list->ChangeSize(400, rows * list->GetItemHeight() + extra, false);
    // The items become the list's children in order, so GetChildren()[i] is item i.
    for (int i = 0; i < count; ++i) new ListBoxItem(list, "item" + std::to_string(i), "text" + std::to_string(i));
    return list;
  }
  // Row tops start at the list's y of 50, and the +3 keeps the point inside the row.
  int RowY(int row) const { return 50 + row * list->GetItemHeight() + 3; }

  ListBox* list = nullptr;
  Selections selections;
};

TEST_F(ListBoxTest, PagingStopsAtTheLastFullPage) {
  // With 20 items in 5 rows, the last full page starts at 15. The fourth PageDown asks for 20, is
  // held at 15 and logs the message checked below.
  MakeList(20, 5);
  ASSERT_EQ(5, list->VisibleRows());
  // stdout is captured because PageDownClick prints how it clamped the start.
  testing::internal::CaptureStdout();
  std::vector<int> starts;
  for (int i = 0; i < 4; ++i) {
    list->PageDownClick();
    starts.push_back(list->GetDisplayStartIndex());
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ((std::vector<int>{5, 10, 15, 15}), starts);
  EXPECT_NE(std::string::npos, out.find("ListBox::PageDownClick()\nsuggested: 20   ends up with: 15\n"));
  list->PageUpClick();
  EXPECT_EQ(10, list->GetDisplayStartIndex());
  list->UpClick();
  EXPECT_EQ(9, list->GetDisplayStartIndex());
  list->DownClick();
  list->DownClick();
  EXPECT_EQ(11, list->GetDisplayStartIndex());
  // From 11 the starts go 6, 1, 0, 0: PageUp stops at the top.
  for (int i = 0; i < 4; ++i) list->PageUpClick();
  EXPECT_EQ(0, list->GetDisplayStartIndex());
}

TEST_F(ListBoxTest, ShortListStaysOnTopAndItsEmptyRowsTakeNoTouch) {
  // Four items fit in five rows, so BoundsCheck returns any scroll to 0.
  MakeList(4, 5);
  list->PageDownClick();
  list->DownClick();
  list->SetDisplayStartIndex(3);
  list->BoundsCheck();
  EXPECT_EQ(0, list->GetDisplayStartIndex());
  // Row 4 has no item: the press is taken but nothing is announced.
  EXPECT_TRUE(Press(*list, 200, RowY(4)));
  EXPECT_TRUE(selections.names.empty());
  // Through the widget tree: the rows themselves never take the touch.
  const SDL_MouseButtonEvent onrow3 = ButtonEvent(200, RowY(3));
  EXPECT_TRUE(board->eventMouseButtonDown(&onrow3));
  EXPECT_EQ((std::vector<std::string>{"item3"}), selections.names);
}

TEST_F(ListBoxTest, ScrollToShowsAnyItemOnTop) {
  MakeList(20, 5);
  // Unlike paging, ScrollTo can put the last item on top, and 20, which is past the end, is held
  // at 19.
  list->ScrollTo(19);
  EXPECT_EQ(19, list->GetDisplayStartIndex());
  list->ScrollTo(20);
  EXPECT_EQ(19, list->GetDisplayStartIndex());
}

TEST_F(ListBoxTest, PressOnThePartialBottomRowSelectsItsItem) {
  // Four full rows plus a 20-pixel fifth row.
  MakeList(20, 4, 20);
  ASSERT_EQ(4, list->VisibleRows());
  list->ScrollTo(2);
  // Start 2 plus row 4 gives item 6.
  EXPECT_TRUE(Press(*list, 200, RowY(4)));
  ASSERT_EQ(1u, selections.items.size());
  EXPECT_EQ("item6", selections.names[0]);
  EXPECT_EQ(6u, list->GetCurselect());
  EXPECT_TRUE(Move(*list, 200, 60));
  EXPECT_TRUE(Release(*list, 200, 60));
}

TEST_F(ListBoxTest, SelectionIsClampedAndAnnouncedWithTheItem) {
  MakeList(20, 5);
  // 25 is held at the last index, 19, and item 19 itself is announced.
  list->SelectItem(25, false);
  EXPECT_EQ(19u, list->GetCurselect());
  ASSERT_EQ(1u, selections.items.size());
  EXPECT_EQ(list->GetChildren()[19], selections.items[0]);
  EXPECT_EQ("text19", selections.items[0]->GetText());
  list->SelectFirstItem(false);
  list->SelectNextItem(false);
  EXPECT_EQ((std::vector<std::string>{"item19", "item0", "item1"}), selections.names);
}

TEST_F(ListBoxTest, EmptyListDoesNothing) {
  // No items: neither the select calls nor the press may announce anything.
  MakeList(0, 5);
  list->SelectItem(0, true);
  list->SelectFirstItem(true);
  EXPECT_TRUE(Press(*list, 200, RowY(0)));
  EXPECT_TRUE(selections.names.empty());
  board->Update();
  // A width of 0 means no stripes or rows are drawn when the list is empty.
  EXPECT_EQ(0, Drawn(Rect(100, 50, 400, 5 * list->GetItemHeight()), Color(0, 0, 0)).w);
}

TEST_F(ListBoxTest, MakeVisibleJumpsOnlyForItemsBelowTheWindow) {
  MakeList(20, 5);
  list->MakeVisible("item3");
  EXPECT_EQ(0, list->GetDisplayStartIndex());
  list->MakeVisible("item7");
  // An item below the window gives a start three rows above it: item7 gives 4, and item17 gives
  // 14.
  EXPECT_EQ(4, list->GetDisplayStartIndex());
  EXPECT_EQ(4u, list->GetCurselect());
  list->MakeVisible("item2");  // above the window now
  EXPECT_EQ(4, list->GetDisplayStartIndex());
  list->MakeVisible("item17");
  EXPECT_EQ(14, list->GetDisplayStartIndex());
  list->MakeVisible("nothing");
  EXPECT_EQ(14, list->GetDisplayStartIndex());
  // Height 10 holds no full row; here the next call only has to return.
  list->ChangeSize(400, 10, false);  // no full row
  list->MakeVisible("item19");
}

TEST_F(ListBoxTest, ResizingShowsTheSelectedItemOnTop) {
  MakeList(20, 5);
  list->SelectItem(12, false);
  // At 3 rows, the selected item 12 goes on top.
  list->ChangeSize(400, 3 * list->GetItemHeight(), false);
  EXPECT_EQ(12, list->GetDisplayStartIndex());
  list->SelectItem(19, false);
  list->ChangeSize(400, 5 * list->GetItemHeight(), false);
  // Item 19 cannot be on top with 5 rows, so the last full page, 15, is shown.
  EXPECT_EQ(15, list->GetDisplayStartIndex());
}

TEST_F(ListBoxTest, RowsAreStripedAndTheSelectionIsYellow) {
  MakeList(20, 5);
  const Uint32 yellow = Color(255, 255, 0).GetUint32(), grey = Color(240, 240, 240).GetUint32(),
               black = Color(0, 0, 0).GetUint32();
  for (int selected : {1, 2}) {
    list->SelectItem(unsigned(selected), true);
    for (int row = 0; row < 5; ++row) {
      // Even rows are grey and odd rows black, with the selected row yellow whatever its stripe. x
      // 495 is near the list's right edge (100 to 500), away from the text.
      const Uint32 expected = row == selected ? yellow : (row % 2 == 0 ? grey : black);
      EXPECT_EQ(expected, PixelAt(495, RowY(row)).GetUint32()) << "row " << row << " selected " << selected;
    }
  }
  // Nothing is drawn below the list.
  EXPECT_EQ(black, PixelAt(495, 50 + 5 * list->GetItemHeight() + 2).GetUint32());
}

TEST_F(ListBoxTest, NamesAreDrawnWithoutUnprintableCharactersButAnnouncedWhole) {
  MakeList(0, 2);
  // A name with a tab and a high byte, compared against the plain "AB".
  const std::string odd = "A\tB\xC8";
  new ListBoxItem(list, odd, "");
  new ListBoxItem(list, "AB", "");
  // Selecting item 1 makes row 1 yellow, so each row is measured against its own background: grey
  // for row 0 and yellow for row 1.
  list->SelectItem(1, true);
  board->Update();
  const int h = list->GetItemHeight();
  const Rect first = Drawn(Rect(100, 50, 400, h), Color(240, 240, 240));
  const Rect second = Drawn(Rect(100, 50 + h, 400, h), Color(255, 255, 0));
  // Equal widths show that the tab and the high byte add nothing to the drawn text.
  EXPECT_EQ(second.w, first.w);
  EXPECT_NEAR(110, first.x, 2);  // drawn at the 10-pixel margin
  list->SelectItem(0, false);
  // The announced name keeps every byte.
  EXPECT_EQ(odd, selections.names.back());
}

}  // namespace
