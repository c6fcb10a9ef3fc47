#pragma once
#include <memory>
#include <string>

#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "support/AppFixture.h"
#include "support/BoardLink.h"
#include "support/SimulatedBoard.h"

namespace testsupport {

// The program's screens talking to the simulated board, linked in a
// throw-away system root where the link looks for its adapter.
class OnTheBoard : public GuiAppFixture {
 protected:
  // Where the simulator's lift motor of an axis is going.
  static constexpr int kLiftUp = 1, kLiftDown = 2;

  void SetUp() override {
    GuiAppFixture::SetUp();
    board.reset(new SimulatedBoard);
    ASSERT_EQ(board->Error(), "");
    server = board->server.get();
    Glob::qmgr.reset(new QuiltManager);
  }
  void TearDown() override {
    gui::widgets::ScriptedAnswers::Clear();
    board.reset();
    GuiAppFixture::TearDown();
  }

  void Control(const std::string& line) { ASSERT_EQ(server->Control(line), ""); }
  template <class F>
  auto Board(F f) {
    return server->With(f);
  }
  boardsim::BoardCore::Axis Axis(int axis) {
    return server->With([axis](boardsim::BoardCore& b) { return b.axis[axis]; });
  }
  std::string TakeHeard() { return testsupport::TakeHeard(*server); }
  std::unique_ptr<SimulatedBoard> board;
  boardsim::BoardServer* server = nullptr;
};

}  // namespace testsupport
