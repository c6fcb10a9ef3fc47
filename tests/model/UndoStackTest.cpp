/*
 * Exercises the open quilt's undo stack, which keeps snapshots in mpmstack with mpmstackpos
 * marking the place within them. Each test starts from one square pattern and reads its x offset
 * to tell which snapshot is live; PushUndoStack saves, PopUndoStack steps back, AdvanceUndoStack
 * steps forward, and Output catches what a step prints.
 */
#include <gtest/gtest.h>

#include "model/QuiltTestSupport.h"

using entities::Point;
using namespace quilttest;

namespace {

class Undo : public OpenQuiltTest {
 protected:
  void SetUp() override {
    OpenQuiltTest::SetUp();
    open().Add(SquarePattern(Point(0, 0)));
  }
  // The live offset of the one pattern, which every step below moves.
  float X() { return open().patterns[0]->offset.x; }
  void MoveTo(float x) {
    open().patterns[0]->SetOffsetX(x);
  }
  // step must be an argument-free MultiPointManager member; it is called on the open quilt.
  std::string Output(void (MultiPointManager::*step)()) {
    testing::internal::CaptureStdout();
    (open().*step)();
    return testing::internal::GetCapturedStdout();
  }
};

// Of 21 pushes only 20 are kept: the snapshot with x 0 is dropped, so the oldest left has x 1 and
// the position sits at the top, 20.
TEST_F(Undo, KeepsTheTwentyNewestSnapshots) {
  for (int i = 0; i < 21; i++) {
    MoveTo(float(i));
    open().PushUndoStack();
  }
  EXPECT_EQ(20u, open().mpmstack.size());
  EXPECT_EQ(20u, open().mpmstackpos);
  EXPECT_EQ(1, open().mpmstack[0].patterns[0]->offset.x);
}

TEST_F(Undo, StepsBackAndForwardThroughTheSnapshots) {
  MoveTo(1);  // A
  open().PushUndoStack();
  MoveTo(2);  // B
  open().PushUndoStack();
  MoveTo(3);  // C
  // The first pop from unsaved state C also keeps C, so the stack holds A, B and C and advancing
  // can return to it.
  open().PopUndoStack();
  EXPECT_EQ(3u, open().mpmstack.size());
  EXPECT_EQ(2, X());
  open().PopUndoStack();
  EXPECT_EQ(1, X());
  // At A a further pop only prints the notice and leaves x at 1.
  EXPECT_EQ("MPM::PopUndoStack() Already at base of stack, mpmstackpos: 0  mpmstack.size() 3\n",
            Output(&MultiPointManager::PopUndoStack));
  EXPECT_EQ(1, X());
  open().AdvanceUndoStack();
  EXPECT_EQ(2, X());
  open().AdvanceUndoStack();
  EXPECT_EQ(3, X());
  EXPECT_EQ("MPM::AdvanceUndoStack() Cannot advance, at end of stack\n",
            Output(&MultiPointManager::AdvanceUndoStack));
  EXPECT_EQ(3, X());
}

TEST_F(Undo, APushAfterAnUndoDropsTheRedoSteps) {
  MoveTo(1);
  open().PushUndoStack();
  MoveTo(2);
  open().PushUndoStack();
  MoveTo(3);
  open().PopUndoStack();
  // Pushing while at B drops C, leaving two snapshots with the position at the top, so the next
  // pop returns to x 2.
  open().PushUndoStack();
  EXPECT_EQ(2u, open().mpmstack.size());
  EXPECT_EQ(2u, open().mpmstackpos);
  MoveTo(4);
  open().PopUndoStack();
  EXPECT_EQ(2, X());
}

TEST_F(Undo, SnapshotsAreCopiesNotTheLiveObjects) {
  MoveTo(1);
  open().PushUndoStack();
  MoveTo(7);
  // The snapshot keeps x 1 after the live pattern moves to 7, yet carries the same name.
  EXPECT_EQ(1, open().mpmstack[0].patterns[0]->offset.x);
  EXPECT_EQ(open().patterns[0]->GetIName(), open().mpmstack[0].patterns[0]->GetIName());
}

TEST_F(Undo, NothingToUndoSaysNothing) {
  // Popping with nothing saved, after ClearUndoStack, or after Init prints nothing, and Init also
  // empties the stack.
  EXPECT_EQ("", Output(&MultiPointManager::PopUndoStack));
  open().PushUndoStack();
  open().ClearUndoStack();
  EXPECT_EQ(0u, open().mpmstackpos);
  EXPECT_EQ("", Output(&MultiPointManager::PopUndoStack));
  open().PushUndoStack();
  open().Init();
  EXPECT_TRUE(open().mpmstack.empty());
  EXPECT_EQ(0u, open().mpmstackpos);
}

TEST_F(Undo, TheSelectionComesBackByName) {
  PatternManagerPtr first = open().patterns[0];
  PatternManagerPtr second = SquarePattern(Point(5, 5));
  BlockManagerPtr block = SquareBlock(Point(9, 9));
  open().Add(second);
  open().Add(block);
  open().SetCurrentPatterns({second->GetIName(), first->GetIName()});
  testing::internal::CaptureStdout();
  open().PushUndoStack();
  open().Remove(first);
  open().curblocks.clear();
  // After the pop the selection keeps its order, second then first, and points at the quilt's live
  // restored patterns; the cleared block selection comes back too.
  open().PopUndoStack();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(2u, open().curpats.size());
  EXPECT_EQ(second->GetIName(), open().curpats[0]->GetIName());
  EXPECT_EQ(first->GetIName(), open().curpats[1]->GetIName());
  EXPECT_EQ(open().patterns[1], open().curpats[0]);
  ASSERT_EQ(1u, open().curblocks.size());
  EXPECT_EQ(block->GetIName(), open().curblocks[0]->GetIName());
}

TEST_F(Undo, AGroupOutlivesTheUndoOfItsMaking) {
  open().Add(SquarePattern(Point(5, 5)));
  open().SetCurrentPatterns(open().GetCurrentPatternINames());
  open().curpats.push_back(open().patterns[0]);
  open().PushUndoStack();
  // Grouping after the push is not undone: the pop leaves two group names and both patterns.
  ASSERT_EQ(0, open().GroupCurPMs());
  open().PopUndoStack();
  EXPECT_EQ(2u, open().groupinames.size());
  EXPECT_EQ(2u, open().patterns.size());
}

}  // namespace
