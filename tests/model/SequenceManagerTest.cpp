/*
 * Tests the sewing order in SequenceManager: how it grows by the screen's protocol, its byte
 * stream, how it handles damaged streams, and its clip rectangle and the undo stack of such
 * rectangles. An order always ends with an open slot, and `current` points at it after each
 * commit. The damaged-stream cases check that `current` stays inside `patinames` and that
 * `patinames` and `pattranstype` keep equal sizes.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "model/SequenceManager.h"
#include "model/StreamTestSupport.h"

using modeltest::Bytes;
using modeltest::U32;

namespace {


std::string Written(SequenceManager& order) {
  std::stringstream out;
  testing::internal::CaptureStdout();
  EXPECT_EQ(0, order.WriteStream(out));
  testing::internal::GetCapturedStdout();
  return out.str();
}

int Read(SequenceManager& order, const std::string& bytes) {
  std::stringstream in(bytes);
  testing::internal::CaptureStdout();
  int result = order.ReadStream(in);
  testing::internal::GetCapturedStdout();
  return result;
}

// The sequencing screen's protocol for one pattern.
void Append(SequenceManager& order, const std::string& iname, TransitionType::TransitionType t) {
  // The first commit adds the name. Stepping `current` back and committing again stores the
  // transition on that entry, leaving `current` on the new open slot.
  order.SetCurIName(iname);
  order.CommitCur();
  order.current--;
  order.SetCurTrans(t);
  order.CommitCur();
}

SequenceManager TwoPatterns() {
  SequenceManager order;
  Append(order, "12", TransitionType::JumpStitch);
  Append(order, "345", TransitionType::TieOff);
  order.curdistance = 7.5f;
  return order;
}

TEST(SequenceOrder, AFreshOrderIsTheOpenSlotInTwentyBytes) {
  SequenceManager order;
  // A fresh order holds just the open slot: a count of 1, an empty name, two words and the
  // distance.
  EXPECT_EQ(U32(1) + U32(0) + U32(0) + U32(2) + Bytes(0.0f), Written(order));
}

TEST(SequenceOrder, GrowsByTheScreensProtocol) {
  SequenceManager order = TwoPatterns();
  EXPECT_EQ(2u, order.current);
  EXPECT_EQ(std::vector<std::string>({"12", "345", ""}), order.patinames);
  EXPECT_EQ(TransitionType::TieOff, order.GetTrans(1));
  EXPECT_EQ(TransitionType::Continuous, order.GetCurTrans());
  EXPECT_EQ("", order.GetIName(9));
  EXPECT_EQ(TransitionType::Continuous, order.GetTrans(9));
  EXPECT_TRUE(order.Contains("345"));
  EXPECT_FALSE(order.Contains(""));
  EXPECT_FALSE(order.Contains(static_cast<PatternManager*>(nullptr)));
  order.EraseLast();
  EXPECT_EQ(1u, order.current);
  EXPECT_EQ(std::vector<std::string>({"12", ""}), order.patinames);
  EXPECT_FALSE(order.Contains("345"));
}

TEST(SequenceOrder, NeverStepsOutsideItsEntries) {
  SequenceManager order;
  // Committing an empty slot and erasing from an empty order leave `current` at 0 and a single
  // entry.
  order.CommitCur();
  order.EraseLast();
  EXPECT_EQ(0u, order.current);
  EXPECT_EQ(1u, order.patinames.size());
}

TEST(SequenceOrder, WritesAndReadsBack) {
  SequenceManager order = TwoPatterns();
  const std::string bytes = Written(order);
  // A count of 3 covers the two patterns and the open slot, followed by the name length 2 and
  // "12".
  EXPECT_EQ(U32(3) + U32(2) + "12" + U32(0) + U32(1), bytes.substr(0, 18));
  SequenceManager back;
  ASSERT_EQ(0, Read(back, bytes));
  EXPECT_EQ(order.patinames, back.patinames);
  EXPECT_EQ(order.pattranstype, back.pattranstype);
  EXPECT_EQ(2u, back.current);
  EXPECT_EQ(7.5f, back.curdistance);
}

TEST(SequenceOrder, DamagedStreamsAreRefusedWithoutOverreading) {
  SequenceManager source = TwoPatterns();
  const std::string valid = Written(source);
  const struct {
    const char* what;
    std::string bytes;
    bool named;        // "12" still in the order
    float curdistance;
  } cases[] = {
      // Counts that cannot fit are refused before the order is touched.
      {"empty", "", true, 7.5f},
      {"cut after the count", valid.substr(0, 4), true, 7.5f},
      {"cut in a name", valid.substr(0, 9), true, 7.5f},
      {"count far too big", U32(0x7fffffff) + valid.substr(4), true, 7.5f},
      // Otherwise the order stays as far as it was read.
      {"cut before the distance", valid.substr(0, valid.size() - 4), true, 0},
      {"name length far too big", U32(1) + U32(0xfffffff0) + valid.substr(8), false, 0},
      {"name longer than any name", U32(1) + U32(1024) + std::string(1024 + 8, '1') + Bytes(0.0f),
       false, 0},
  };
  for (const auto& c : cases) {
    SequenceManager order = TwoPatterns();
    EXPECT_EQ(-1, Read(order, c.bytes)) << c.what;
    EXPECT_EQ(c.named, order.Contains("12")) << c.what;
    EXPECT_EQ(c.curdistance, order.curdistance) << c.what;
  }
  // Every bit is flipped, not every seventh, since the stream is short.
  for (size_t bit = 0; bit < valid.size() * 8; bit++) {
    std::string flipped = valid;
    flipped[bit / 8] ^= char(1 << (bit % 8));
    SequenceManager order;
    Read(order, flipped);
    EXPECT_LT(order.current, order.patinames.size()) << "bit " << bit;
    EXPECT_EQ(order.patinames.size(), order.pattranstype.size());
  }
}

TEST(SequenceOrder, UnknownTransitionsReadAsContinuous) {
  SequenceManager order;
  ASSERT_EQ(0, Read(order, U32(2) + U32(1) + "9" + U32(0) + U32(77) + U32(0) + U32(0) +
                               U32(1) + Bytes(1.0f)));
  EXPECT_EQ(TransitionType::Continuous, order.GetTrans(0));
  EXPECT_EQ(TransitionType::JumpStitch, order.GetTrans(1));
}

TEST(ClipRectangle, StartsUnboundedAndKeepsHalfAnInch) {
  SequenceManager order;
  EXPECT_EQ(1000000, order.GetTopClip());
  EXPECT_EQ(-1000000, order.GetLeftClip());
  // The arguments are top, right, bottom and left. Setting the top to its current 3.2 marks
  // neither the rectangle nor the order as changed.
  order.SetAllClips(3.2, 10, 0, 0);
  order.tainted = false;
  BlockManager& rect = *order.clipblocks.back();
  rect.CalcTrans(0);
  order.SetTopClip(3.2, true);
  EXPECT_FALSE(rect.tainted);
  EXPECT_FALSE(order.tainted);
  order.SetBottomClip(3, true);
  // A bottom of 3 would come within half an inch of the top at 3.2, so it is held at 2.7.
  EXPECT_DOUBLE_EQ(2.7, order.GetBottomClip());
  EXPECT_TRUE(rect.tainted);
  order.SetRightClip(-1, true);
  EXPECT_DOUBLE_EQ(0.5, order.GetRightClip());
  order.ModLeftClip(2);
  // Left + 2 would pass right 0.5 less half an inch, so left stays at 0. A top of 2 is then raised
  // to bottom 2.7 + 0.5 = 3.2.
  EXPECT_DOUBLE_EQ(0, order.GetLeftClip());
  order.SetTopClip(2, true);
  EXPECT_DOUBLE_EQ(3.2, order.GetTopClip());
}

TEST(ClipRectangle, StackOfRectanglesForUndo) {
  SequenceManager order;
  // Popping a one-rectangle stack keeps that rectangle.
  order.PopClipBlock();
  EXPECT_EQ(1u, order.clipblocks.size());
  order.SetAllClips(10, 10, 0, 0);
  order.PushClipBlock();
  EXPECT_EQ(10, order.GetTopClip());
  order.ModTopClip(-2);
  order.PushClipBlock();
  order.PushClipBlock();
  order.ModRightClip(-3);
  ASSERT_EQ(4u, order.clipblocks.size());
  order.PopClipBlock();
  // The pop returns to the copy pushed after top became 8, where right is still 10.
  EXPECT_EQ(10, order.GetRightClip());
  order.ModRightClip(-4);
  // The reset keeps one rectangle with the values last in effect: top 8, right 10 - 4 = 6, bottom
  // 0, left 0.
  order.ResetClipBlocks();
  ASSERT_EQ(1u, order.clipblocks.size());
  double top, right, bottom, left;
  order.GetAllClips(top, right, bottom, left);
  EXPECT_EQ(8, top);
  EXPECT_EQ(6, right);
  EXPECT_EQ(0, bottom);
  EXPECT_EQ("Rect", order.clipblocks[0]->GetEffectType());
}

}  // namespace
