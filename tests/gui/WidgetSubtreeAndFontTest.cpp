/*
 * Checks two Widget behaviours. First, a child's screen rectangle is the sum of its own position
 * and every ancestor's, so moving any widget moves its whole subtree and leaves its siblings in
 * place. Second, a widget's font is not opened until it is first needed, and the size and style
 * set before that point still take effect.
 */
#include <gtest/gtest.h>

#include "GuiFixture.h"
#include "gui/draw/Font.h"
#include "gui/widgets/Widget.h"

namespace {

using gui::core::Rect;
using gui::draw::Font;
using gui::widgets::Widget;
using guitest::GuiFixture;

class WidgetSubtreeAndFontTest : public GuiFixture {};

TEST_F(WidgetSubtreeAndFontTest, MovingAWidgetCarriesItsWholeSubtreeAndLeavesSiblingsAlone) {
  Widget root(nullptr, "root", Rect(100, 200, 600, 300));
  Widget* left = new Widget(&root, "left", Rect(10, 10, 200, 200));
  Widget* row = new Widget(left, "row", Rect(5, 6, 100, 30));
  Widget* cell = new Widget(row, "cell", Rect(1, 2, 10, 10));
  Widget* right = new Widget(&root, "right", Rect(300, 10, 200, 200));
  Widget* other = new Widget(right, "other", Rect(4, 4, 10, 10));
  // The cell's screen position adds every ancestor's offset: x 100 + 10 + 5 + 1 = 116, y 200 + 10
  // + 6 + 2 = 218.
  EXPECT_EQ(Rect(116, 218, 10, 10), cell->GetDstRect());

  left->SetRect(50, 60, 200, 200, false);
  EXPECT_EQ(Rect(156, 268, 10, 10), cell->GetDstRect());
  // MoveWidget moves the row relative to where it is, taking the cell from 156, 268 to 151, 278,
  // while "other" under the sibling stays at 404, 214.
  row->MoveWidget(-5, 10, false);
  EXPECT_EQ(Rect(151, 278, 10, 10), cell->GetDstRect());
  EXPECT_EQ(Rect(404, 214, 10, 10), other->GetDstRect());

  // MoveChildren moves only the root's children, here by -20 in y, and both subtrees follow.
  root.MoveChildren(0, -20, false);
  EXPECT_EQ(Rect(151, 258, 10, 10), cell->GetDstRect());
  EXPECT_EQ(Rect(404, 194, 10, 10), other->GetDstRect());
}

TEST_F(WidgetSubtreeAndFontTest, FaceOpensOnFirstUseWithTheSettingsGivenBefore) {
  Widget plain(nullptr, "plain", Rect(0, 0, 100, 30));
  // Asking for the font does not open it.
  EXPECT_FALSE(plain.GetFont()->IsOpen());

  Widget sized(nullptr, "sized", Rect(0, 0, 100, 30));
  sized.SetFontSize(30);
  EXPECT_EQ(30, sized.GetFont()->GetSize());
  Font reference("", 30);
  EXPECT_EQ(reference.GetHeight(), sized.GetFontHeight());
  EXPECT_EQ(reference.Width("Quilting"), sized.GetFontWidth("Quilting"));

  Widget bold(nullptr, "bold", Rect(0, 0, 100, 30));
  // The style is set before the size and is still kept, and bold text measures wider than the
  // plain reference.
  bold.SetFontStyle(TTF_STYLE_BOLD);
  bold.SetFontSize(30);
  EXPECT_EQ(TTF_STYLE_BOLD, bold.GetFont()->GetStyle());
  EXPECT_GT(bold.GetFontWidth("Quilting"), reference.Width("Quilting"));
}

}  // namespace
