#include "boardsim/BoardCore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using boardsim::BoardCore;

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes += static_cast<char>(v);
  return bytes;
}

// A frame with its check byte (sum modulo 128) appended.
std::string Framed(std::initializer_list<int> values) {
  std::string bytes = Bytes(values);
  unsigned sum = 0;
  for (unsigned char b : bytes) sum += b;
  return bytes + static_cast<char>(sum & 0x7F);
}

class Board : public ::testing::Test {
 protected:
  // All replies to the bytes, fed at the current time.
  std::string Feed(const std::string& bytes) {
    std::string replies;
    for (unsigned char b : bytes) replies += board.Feed(b, now);
    return replies;
  }
  void Wait(double ms) {
    now += ms;
    board.Advance(now);
  }
  void Engage(int unitbase) {  // drop and hold one axis
    Feed(Framed({unitbase | 0x0, 16}));
    Wait(board.liftms);
    Feed(Framed({unitbase | 0x6, 0}));
  }

  double now = 0;
  BoardCore board{0};
};

TEST_F(Board, QueriesAnswerWithEchoDataAndCheck) {
  ASSERT_EQ(board.Control("hand 357 -1", now), "");
  EXPECT_EQ(Feed(Bytes({0xA3})), Framed({0xA3, 0x00, 0x02, 0x65}));  // 357 = 2*128 + 101
  EXPECT_EQ(Feed(Bytes({0xB3})), Framed({0xB3, 0x03, 0x7F, 0x7F}));  // -1
  EXPECT_EQ(Feed(Bytes({0xA1})), Framed({0xA1, 0x01}));              // lift up
  EXPECT_EQ(Feed(Bytes({0xE1})), Framed({0xE1, 0x01}));              // thread present
  EXPECT_EQ(Feed(Bytes({0xA8})), Framed({0xA8, 0x00}));
}

TEST_F(Board, CommandsAreEchoedOnlyWithTheRightCheckByte) {
  std::string good = Framed({0xA2, 0x00, 0x02, 0x65});
  std::string bad = good;
  bad.back() ^= 1;
  EXPECT_EQ(Feed(bad), "");
  EXPECT_TRUE(board.axis[0].queue.empty());
  EXPECT_EQ(Feed(good), Bytes({0xA2}));
  ASSERT_EQ(board.axis[0].queue.size(), 1u);
  EXPECT_EQ(board.axis[0].queue.front(), 357);
}

TEST_F(Board, ResynchronisationRestartsAnyFrame) {
  EXPECT_EQ(Feed(Bytes({0xA2, 0x01})), "");  // a frame cut short
  EXPECT_EQ(Feed(Bytes({0xFB, 0x7B})), "");  // no reply to the resync
  EXPECT_EQ(Feed(Framed({0xE0, 0x02})), Bytes({0xE0}));
  EXPECT_TRUE(board.axis[0].queue.empty());
  EXPECT_EQ(board.relays, 1);
}

// The host stops the head with a resynchronisation: whatever was queued is
// dropped on both axes, and targets sent after it run as usual.
TEST_F(Board, ResynchronisationDropsTheQueuedTargets) {
  Engage(0xA0);
  Engage(0xB0);
  Feed(Framed({0xA2, 0, 0, 10}) + Framed({0xB2, 0, 0, 10}) + Framed({0xA2, 0, 0, 20}) + Framed({0xB2, 0, 0, 20}));
  Wait(100);
  Feed(Bytes({0xFB, 0x7B}));
  EXPECT_EQ(Feed(Bytes({0xA8, 0xB8})), Framed({0xA8, 0}) + Framed({0xB8, 0}));
  Wait(300);
  EXPECT_EQ(board.axis[0].position, 10);
  EXPECT_EQ(board.axis[1].position, 10);
  Feed(Framed({0xA2, 0, 0, 30}) + Framed({0xB2, 0, 0, 30}));
  Wait(100);
  EXPECT_EQ(board.axis[0].position, 30);
  EXPECT_EQ(board.axis[1].position, 30);
}

TEST_F(Board, EngagedAxisTakesOneQueuedTargetPerTenthOfASecond) {
  Engage(0xA0);
  Feed(Framed({0xA2, 0, 0, 10}) + Framed({0xA2, 0, 0, 20}) + Framed({0xA2, 0, 0, 30}));
  EXPECT_EQ(Feed(Bytes({0xA8})), Framed({0xA8, 3}));
  Wait(100);
  EXPECT_EQ(board.axis[0].position, 10);
  EXPECT_EQ(Feed(Bytes({0xA8})), Framed({0xA8, 2}));
  Wait(200);
  EXPECT_EQ(board.axis[0].position, 30);
  EXPECT_TRUE(board.axis[0].queue.empty());
}

TEST_F(Board, ExecutedTargetsAreLoggedWithTimeAndBothCounters) {
  Engage(0xA0);
  Engage(0xB0);
  const double start = now;
  Feed(Framed({0xA2, 0, 0, 10}) + Framed({0xB2, 3, 0x7F, 0x7F}) + Framed({0xA2, 0, 0, 20}));
  Wait(300);
  ASSERT_EQ(board.targetlog.size(), 2u);
  EXPECT_EQ(board.targetlog[0].x, 10);
  EXPECT_EQ(board.targetlog[0].y, -1);
  EXPECT_EQ(board.targetlog[1].x, 20);
  EXPECT_EQ(board.targetlog[1].y, -1);
  EXPECT_GT(board.targetlog[0].ms, start);
  EXPECT_NEAR(board.targetlog[1].ms - board.targetlog[0].ms, 100, 1e-9);
}

// A stalled axis looks to the host like one held back by an obstruction:
// its queue runs on but its counter does not move, while the other axis
// follows its targets.
TEST_F(Board, StalledAxisWorksThroughItsQueueWithoutMoving) {
  Engage(0xA0);
  Engage(0xB0);
  EXPECT_EQ(board.Control("stall x 1", now), "");
  Feed(Framed({0xA2, 0, 0, 10}) + Framed({0xB2, 0, 0, 10}) + Framed({0xA2, 0, 0, 20}) + Framed({0xB2, 0, 0, 20}));
  Wait(100);
  EXPECT_EQ(board.axis[0].position, 0);
  EXPECT_EQ(board.axis[1].position, 10);
  EXPECT_EQ(Feed(Bytes({0xA8})), Framed({0xA8, 1}));
  EXPECT_EQ(Feed(Bytes({0xA3})), Framed({0xA3, 0, 0, 0}));  // no bump flag: only the lag tells
  EXPECT_EQ(board.Control("stall x 0", now), "");
  Wait(100);
  EXPECT_EQ(board.axis[0].position, 20);
  EXPECT_NE(board.Control("stall if 1", now), "");
}

// A jammed axis is a board that stopped: its queue stays as it is and the
// host finds no room for another target.
TEST_F(Board, JammedAxisTakesNothingFromItsQueue) {
  Engage(0xA0);
  EXPECT_EQ(board.Control("jam x 1", now), "");
  Feed(Framed({0xA2, 0, 0, 10}) + Framed({0xA2, 0, 0, 20}));
  Wait(300);
  EXPECT_EQ(board.axis[0].position, 0);
  EXPECT_EQ(Feed(Bytes({0xA8})), Framed({0xA8, 2}));
  EXPECT_TRUE(board.targetlog.empty());
  EXPECT_EQ(board.Control("jam x 0", now), "");
  Wait(100);
  EXPECT_EQ(board.axis[0].position, 10);
  EXPECT_NE(board.Control("jam all 1", now), "");
}

TEST_F(Board, ReleasedCarriageFollowsTheHandAndAHeldOneDoesNot) {
  EXPECT_EQ(board.Control("hand 100 -200", now), "");
  EXPECT_EQ(board.axis[0].position, 100);
  EXPECT_EQ(board.axis[1].position, -200);
  Engage(0xA0);
  EXPECT_NE(board.Control("hand 5 5", now), "");
  EXPECT_EQ(board.axis[0].position, 100);
  // With X holding, Y still follows the hand.
  EXPECT_EQ(board.Control("hand 100 7", now), "");
  EXPECT_EQ(board.axis[1].position, 7);
  Feed(Framed({0xA6, 1}));  // release
  EXPECT_EQ(board.Control("hand 5 5", now), "");
  EXPECT_EQ(board.axis[0].position, 5);
}

TEST_F(Board, LiftMotorsTakeTheirTimeAndCanStick) {
  Feed(Framed({0xB0, 20}));
  EXPECT_EQ(board.axis[1].dropstrength, 20);
  EXPECT_EQ(Feed(Bytes({0xB1})), Framed({0xB1, 0}));  // moving
  Wait(board.liftms);
  EXPECT_EQ(Feed(Bytes({0xB1})), Framed({0xB1, 2}));  // down
  board.Control("liftstuck y 1", now);
  Feed(Framed({0xB0, 0}));
  Wait(10 * board.liftms);
  EXPECT_EQ(Feed(Bytes({0xB1})), Framed({0xB1, 0}));
}

// The wheel's grip: a further drop presses a lowered wheel harder, and a grip
// table gives a push's travel by strength.
TEST_F(Board, APushTravelsAsFarAsTheGripAtTheStrengthAllows) {
  ASSERT_EQ(board.Control("grip x 2:0 5:476 9:260", now), "");
  EXPECT_NE(board.Control("grip x 2-0", now), "");
  Engage(0xA0);
  Feed(Framed({0xA0, 1}));
  EXPECT_EQ(board.axis[0].dropstrength, 17);
  const struct {
    int drop;  // from a lifted wheel
    int strength, travel;
  } cases[] = {{1, 2, 0}, {3, 4, 0}, {4, 5, 476}, {7, 8, 476}, {8, 9, 260}, {19, 20, 260}};
  for (const auto& c : cases) {
    Feed(Framed({0xA0, 0}));
    Wait(board.liftms);
    Feed(Framed({0xA0, c.drop}));
    Wait(board.liftms);
    Feed(Framed({0xA0, 1}));
    Wait(board.liftms);
    EXPECT_EQ(board.axis[0].dropstrength, c.strength);
    const int start = board.axis[0].position;
    Feed(Framed({0xA7, 1, 50}));
    Wait(500);
    Feed(Framed({0xA7, 0, 0}));
    EXPECT_EQ(board.axis[0].position - start, c.travel) << c.strength;
    Feed(Framed({0xA7, 0, 25}));
    Feed(Framed({0xA7, 0, 0}));
    EXPECT_EQ(board.axis[0].position - start, c.travel / 2) << c.strength;
  }
}

TEST_F(Board, RelayEdgesAreLoggedWithTheirTimes) {
  Feed(Framed({0xE0, 0x02}));  // relay 1 closed (outputs active low)
  Wait(400);
  Feed(Framed({0xE0, 0x01}));  // relay 1 open, relay 2 closed
  Wait(200);
  Feed(Framed({0xE0, 0x03}));
  ASSERT_EQ(board.relaylog.size(), 4u);
  struct Edge {
    double ms;
    int relay;
    bool closed;
  } expected[] = {{0, 1, true}, {400, 1, false}, {400, 2, true}, {600, 2, false}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(board.relaylog[i].ms, expected[i].ms);
    EXPECT_EQ(board.relaylog[i].relay, expected[i].relay);
    EXPECT_EQ(board.relaylog[i].closed, expected[i].closed);
  }
}

// A repeated beeper code or a lift sent where it already goes is no change.
TEST_F(Board, BeeperAndLiftChangesAreLoggedWithTheirTimes) {
  Feed(Framed({0xE2, 1}));
  Wait(200);
  Feed(Framed({0xE2, 1}));
  Feed(Framed({0xE2, 0}));
  Feed(Framed({0xA0, 0}));  // x already up
  Feed(Framed({0xB0, 5}));  // y down
  Wait(50);
  Feed(Framed({0xB0, 5}));
  Wait(10 * board.liftms);
  Feed(Framed({0xB0, 0}));
  ASSERT_EQ(board.beeplog.size(), 2u);
  EXPECT_DOUBLE_EQ(board.beeplog[0].ms, 0);
  EXPECT_EQ(board.beeplog[0].code, 1);
  EXPECT_DOUBLE_EQ(board.beeplog[1].ms, 200);
  EXPECT_EQ(board.beeplog[1].code, 0);
  ASSERT_EQ(board.liftlog.size(), 2u);
  EXPECT_EQ(board.liftlog[0].axis, 1);
  EXPECT_TRUE(board.liftlog[0].down);
  EXPECT_DOUBLE_EQ(board.liftlog[0].ms, 200);
  EXPECT_FALSE(board.liftlog[1].down);
  EXPECT_DOUBLE_EQ(board.liftlog[1].ms, 250 + 10 * board.liftms);
}

TEST_F(Board, FaultsSpoilTheRepliesAskedFor) {
  struct Case {
    const char* control;
    std::string reply;
    int lag;
  } cases[] = {
      {"fault silence x 1", "", 0},
      {"fault wrongbyte x 1", Bytes({0x55}), 0},
      {"fault badcheck x 1", Bytes({0xA1, 0x01, 0x23}), 0},
      {"fault lag x 25", Framed({0xA1, 0x01}), 25},
      {"fault stale x 1", Framed({0xA1, 0x01}) + Framed({0xA1, 0x01}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    ASSERT_EQ(board.Control(c.control, now), "");
    EXPECT_EQ(Feed(Bytes({0xA1})), c.reply);
    EXPECT_EQ(board.ReplyLagMs(), c.lag);
    board.Control("fault lag x 0", now);
    EXPECT_EQ(Feed(Bytes({0xA1})), Framed({0xA1, 0x01})) << "the fault outlived its count";
  }
  EXPECT_EQ(Feed(Bytes({0xB1})), Framed({0xB1, 0x01}));  // other units untouched

  // A stale copy goes before a command's echo too, and the command still counts once.
  ASSERT_EQ(board.Control("fault stale y 1", now), "");
  EXPECT_EQ(Feed(Framed({0xB2, 0, 1, 0})), Bytes({0xB1, 0x01, 0x32, 0xB2}));
  EXPECT_EQ(board.axis[1].queue.size(), 1u);
}

TEST_F(Board, InputsAndFlagsOnRequest) {
  board.Control("threadbreak 1", now);
  EXPECT_EQ(Feed(Bytes({0xE1})), Framed({0xE1, 0x00}));
  board.Control("threadbreak 0", now);
  board.Control("version 2", now);
  EXPECT_EQ(Feed(Bytes({0xE1})), Framed({0xE1, 0x02}));
  board.Control("limit y 1", now);
  board.Control("bump y 1", now);
  EXPECT_EQ(Feed(Bytes({0xB3})), Framed({0xB3, 0x0C, 0, 0}));
  EXPECT_EQ(Feed(Bytes({0xB5})), Framed({0xB5, 0x30}));
  EXPECT_NE(board.Control("limit z 1", now), "");
  EXPECT_NE(board.Control("explode", now), "");
}

TEST_F(Board, ThreadCounterCountsStitchesWhileRunning) {
  Feed(Framed({0xE0, 0x02}));
  Wait(500);
  EXPECT_EQ(Feed(Bytes({0xE3})), Framed({0xE3, 5}));
  EXPECT_EQ(Feed(Bytes({0xE3})), Framed({0xE3, 0}));
}

}  // namespace
