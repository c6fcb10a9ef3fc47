#include "motion/MicroComm.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/core/Glob.h"
#include "boardsim/BoardServer.h"
#include "gui/core/App.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/Window.h"
#include "model/QuiltTestSupport.h"
#include "support/AppFixture.h"
#include "support/BoardLink.h"
#include "support/LoadStretch.h"
#include "support/gui_root.h"

namespace {

using boardsim::BoardCore;
using entities::Point;
using testsupport::ExpectWaited;
using testsupport::Framed;
using testsupport::LoadStretch;

// Records what the link shows the operator.
class RecordingHost : public MotionHost {
 public:
  int HardwareModel() const override { return model; }
  bool ShuttingDown() const override { return shuttingdown; }
  void ShowLinkStatus(const std::string& text) override { statuses.push_back(text); }
  void ShowMessage(const std::string& boxname, const std::string&, const std::string&,
                   const std::string&) override {
    boxes.push_back(boxname);
  }
  std::vector<std::string> statuses, boxes;
  int model = 0;
  bool shuttingdown = false;
};

// The link on the simulated board, on a throw-away program root whose
// configuration is the delivered template.
class MicroCommLink : public testsupport::AppFixture {
 protected:
  void SetUp() override {
    // The link judges replies by 20 ms windows, as on the controller where it
    // has the processor to itself; keep other work on a busy machine from
    // stretching them (quietly ineffective without the right to do so).
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), -10);
    AppFixture::SetUp();
    sysroot = root->Path("system");
    std::filesystem::create_directories(sysroot + "/dev");
    setenv("MARLO_SYSROOT", sysroot.c_str(), 1);
  }
  void TearDown() override {
    Glob::micro.reset();
    if (server) server->Stop();
    server.reset();
    unsetenv("MARLO_SYSROOT");
    AppFixture::TearDown();
  }

  // The board on /dev/<node> with its line at `baud`, then the link to it,
  // up without a probe.
  MicroComm& Connect(const std::string& node = "ttyUSB0", int baud = boardsim::BoardServer::kLineBaud) {
    Glob::micro.reset();
    server.reset();
    server.reset(new boardsim::BoardServer(sysroot + "/dev/" + node, baud));
    EXPECT_EQ(server->Error(), "");
    server->Start();
    return Open();
  }
  MicroComm& Open() {
    MicroComm* link = new MicroComm;
    host = new RecordingHost;
    link->host.reset(host);
    link->connected = true;
    return *link;
  }
  void Control(const std::string& line) { ASSERT_EQ(server->Control(line), ""); }
  std::string TakeHeard() { return testsupport::TakeHeard(*server); }
  std::vector<BoardCore::RelayEdge> RelayLog() {
    return server->With([](BoardCore& b) { return b.relaylog; });
  }
  template <class F>
  auto Board(F f) {
    return server->With(f);
  }
  size_t CountOf(const std::string& bytes, unsigned char byte) {
    return std::count(bytes.begin(), bytes.end(), static_cast<char>(byte));
  }

  std::string sysroot;
  std::unique_ptr<boardsim::BoardServer> server;
  RecordingHost* host = nullptr;
};

TEST_F(MicroCommLink, TargetsGoOutAsGoldenFrames) {
  MicroComm& link = Connect();
  ASSERT_EQ(link.SendXY(1.5f, -0.5f), 0);
  // 1.5 in * 238 = 357; -0.5 in * 238 = -119 = 0xFF89 in 16 bits.
  EXPECT_EQ(TakeHeard(), Framed({0xA2, 0x00, 0x02, 0x65}) + Framed({0xB2, 0x03, 0x7F, 0x09}));
  EXPECT_EQ(link.TargetX, 357);
  EXPECT_EQ(link.TargetY, -119);
  EXPECT_EQ(Board([](BoardCore& b) { return b.axis[1].queue.back(); }), -119);

  link.Synchronize();
  EXPECT_EQ(TakeHeard(), std::string("\xFB\x7B", 2));

  link.OffsetX = 1;
  ASSERT_EQ(link.SendXY(0.999f, 0), 0);  // truncated toward zero: count 0, not -1
  EXPECT_EQ(TakeHeard().substr(0, 5), Framed({0xA2, 0, 0, 0}));
  EXPECT_FLOAT_EQ(link.Xbuf[0], 0.999f);
  EXPECT_FLOAT_EQ(link.Xbuf[1], 1.5f);
}

TEST_F(MicroCommLink, PositionsAreReadInInches) {
  MicroComm& link = Connect();
  Control("hand 476 -238");
  Control("limit x 1");
  float x = 0, y = 0;
  ASSERT_EQ(link.GetXY(&x, &y), 0);
  EXPECT_FLOAT_EQ(x, 2.0f);
  EXPECT_FLOAT_EQ(y, -1.0f);
  EXPECT_TRUE(link.LimitX);
  EXPECT_FALSE(link.LimitY);

  ASSERT_EQ(link.PresetCounters(10, 20), 0);
  ASSERT_EQ(link.GetXY(&x, &y), 0);
  EXPECT_FLOAT_EQ(x, 10.0f);
  EXPECT_FLOAT_EQ(y, 20.0f);
}

TEST_F(MicroCommLink, NotConnectedSendsNothingAndReportsTheFakePosition) {
  MicroComm& link = Connect();
  link.connected = false;
  link.FakeXY = entities::Point(3.25f, -1.5f);
  float x = 0, y = 0;
  EXPECT_EQ(link.GetXY(&x, &y), 0);
  EXPECT_EQ(x, 3.25f);
  EXPECT_EQ(y, -1.5f);
  link.SendXY(1, 1);
  link.SetRelays(1);
  EXPECT_EQ(TakeHeard(), "");
}

TEST_F(MicroCommLink, EachInjectedFaultGivesItsErrorAndTheLinkRecovers) {
  struct Case {
    const char* fault;
    int result;       // of GetXY
    int errorcode;
    size_t tries;     // position queries heard
  } cases[] = {
      {"fault silence y 1", 0, 1, 2},    // retried
      {"fault lag y 25", 0, 1, 1},       // echo in the second window
      {"fault wrongbyte y 1", 0, 2, 2},  // purged, retried
      {"fault badcheck y 1", 0, 5, 2},
      {"fault badcheck y -1", -1, 5, 3},
      {"fault silence y -1", -1, 1, 3},
  };
  // The Y reading is the second of GetXY, so its code is the one left.
  MicroComm& link = Connect();
  Control("hand 0 238");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    float x = -7, y = -7;
    link.ActualY = 119;  // a previous reading: half an inch
    Control(c.fault);
    TakeHeard();
    EXPECT_EQ(link.GetXY(&x, &y), c.result);
    EXPECT_EQ(CountOf(TakeHeard(), 0xB3), c.tries);
    EXPECT_EQ(link.errorcode, c.errorcode);
    EXPECT_FLOAT_EQ(y, c.result == 0 ? 1.0f : 0.5f);  // a failed reading keeps the old value
    EXPECT_EQ(link.CommError, c.result != 0);

    Control("fault silence all 0");
    Control("fault badcheck all 0");
    Control("fault lag all 0");
    EXPECT_EQ(link.GetXY(&x, &y), 0);
    EXPECT_FALSE(link.CommError);
    EXPECT_FLOAT_EQ(y, 1.0f);
  }
  EXPECT_EQ(host->statuses, std::vector<std::string>({"COMM. ERROR(code: B3) \n", " ", "COMM. ERROR(code: B3) \n", " "}));
}

// The protocol has no sequence numbers: a command repeated because its echo
// was late is carried out twice, so a late echo is waited for.
TEST_F(MicroCommLink, ALateEchoIsWaitedForAndTheCommandSentOnce) {
  MicroComm& link = Connect();
  Control("hand 238 476");
  Control("fault lag x 50");  // well past the 20 ms window
  ASSERT_EQ(link.SendXY(1, 2), 0);
  float x = 0, y = 0;
  EXPECT_EQ(link.GetXY(&x, &y), 0);
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(y, 2.0f);
  const std::string heard = TakeHeard();
  EXPECT_EQ(CountOf(heard, 0xA2), 1u);
  EXPECT_EQ(CountOf(heard, 0xA3), 1u);
  Board([](BoardCore& b) {
    EXPECT_EQ(b.axis[0].queue, std::deque<int>({238}));
    EXPECT_EQ(b.axis[1].queue, std::deque<int>({476}));
    return 0;
  });
  EXPECT_FALSE(link.CommError);
}

// What is left on the line from an earlier exchange is not taken for the
// reply of the next one.
TEST_F(MicroCommLink, AStaleReplyIsNotTakenForTheNextOne) {
  MicroComm& link = Connect();
  ASSERT_EQ(link.SendXY(1, 1), 0);
  Control("fault stale x 1");  // the Y echo comes again before the X one
  ASSERT_EQ(link.SendXY(2, 2), 0);
  Control("hand 714 952");
  Control("fault stale y 1");  // the X reading comes again before the Y one
  float x = 0, y = 0;
  EXPECT_EQ(link.GetXY(&x, &y), 0);
  EXPECT_FLOAT_EQ(x, 3.0f);
  EXPECT_FLOAT_EQ(y, 4.0f);
  const std::string heard = TakeHeard();
  EXPECT_EQ(CountOf(heard, 0xA2), 2u);
  EXPECT_EQ(CountOf(heard, 0xB2), 2u);
  EXPECT_EQ(CountOf(heard, 0xB3), 1u);
  Board([](BoardCore& b) {
    EXPECT_EQ(b.axis[0].queue, std::deque<int>({238, 476}));
    EXPECT_EQ(b.axis[1].queue, std::deque<int>({238, 476}));
    return 0;
  });
  EXPECT_FALSE(link.CommError);
}

// A reading that fails part-way never mixes a new X with an old Y.
TEST_F(MicroCommLink, AFailedReadingGivesTheLastWholePosition) {
  MicroComm& link = Connect();
  Control("hand 238 476");
  float x = 0, y = 0;
  ASSERT_EQ(link.GetXY(&x, &y), 0);
  Control("hand 476 714");
  Control("fault silence y -1");
  EXPECT_EQ(link.GetXY(&x, &y), -1);
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(y, 2.0f);
  EXPECT_EQ(link.PresetCounters(10, 10), -1);
  EXPECT_FLOAT_EQ(link.OffsetX, 0.0f);
  EXPECT_EQ(link.ActualX, 238);

  Control("fault silence y 0");
  ASSERT_EQ(link.GetXY(&x, &y), 0);
  EXPECT_FLOAT_EQ(x, 2.0f);
  EXPECT_FLOAT_EQ(y, 3.0f);
}

TEST_F(MicroCommLink, FailedCommandReportsUntilTheNextSuccess) {
  MicroComm& link = Connect();
  Control("fault silence y -1");
  link.SendXY(1, 1);
  EXPECT_TRUE(link.CommError);
  EXPECT_EQ(CountOf(TakeHeard(), 0xB2), 3u);
  ASSERT_FALSE(host->statuses.empty());
  EXPECT_EQ(host->statuses.back(), "COMM. ERROR(code: B2) \n");
  EXPECT_TRUE(link.ser.isOpen());  // reopened by the recovery

  Control("fault silence y 0");
  link.HoldXMotor();
  EXPECT_FALSE(link.CommError);
  EXPECT_EQ(host->statuses.back(), " ");
}

TEST_F(MicroCommLink, WhileShuttingDownAFailureIsOneQuietTry) {
  MicroComm& link = Connect();
  host->shuttingdown = true;
  Control("fault silence all -1");
  link.SendXY(1, 1);
  float x, y;
  EXPECT_EQ(link.GetXY(&x, &y), -1);
  std::string heard = TakeHeard();
  EXPECT_EQ(CountOf(heard, 0xA2), 1u);
  EXPECT_EQ(CountOf(heard, 0xA3), 1u);
  EXPECT_FALSE(link.CommError);
  EXPECT_TRUE(host->statuses.empty());
}

TEST_F(MicroCommLink, OldestHardwareWatchesItsUsbBus) {
  MicroComm& link = Connect();
  host->model = 1;
  std::string bus = sysroot + "/sys/class/usb_device/usbdev3.1/device/3-1";
  std::filesystem::create_directories(bus);
  EXPECT_TRUE(link.NetConnected());
  EXPECT_FALSE(link.noUSB);
  std::filesystem::remove_all(bus);
  EXPECT_TRUE(link.NetConnected());
  EXPECT_TRUE(link.noUSB);
}

TEST_F(MicroCommLink, RetriesAskTheNodeThatWasOpened) {
  MicroComm& link = Connect("ttyUSB1");  // no ttyUSB0 on this machine
  ASSERT_EQ(link.ser.deviceName(), "/dev/ttyUSB1");
  Control("fault silence x -1");
  float x, y;
  link.GetXY(&x, &y);
  EXPECT_EQ(CountOf(TakeHeard(), 0xA3), 3u) << "retries were cut short by a node never opened";

  // The adapter's node goes away while the port is open: no retry.
  std::filesystem::remove(sysroot + "/dev/ttyUSB1");
  link.GetXY(&x, &y);
  EXPECT_EQ(CountOf(TakeHeard(), 0xA3), 1u);
}

TEST_F(MicroCommLink, StartUpSequence) {
  MicroComm& link = Connect();
  link.connected = false;
  EXPECT_TRUE(link.NetConnected());
  EXPECT_TRUE(link.ifcomm && link.mxcomm && link.mycomm);
  EXPECT_EQ(CountOf(TakeHeard(), 0xE1), 2u);

  ASSERT_EQ(link.LiftMotors(), 0);
  EXPECT_TRUE(link.XMotorUp && link.YMotorUp);
  link.DropXMotor();
  link.DropYMotor();
  link.ReleaseMotors();
  link.SetRelays(0);
  link.ResetXY();
  float x, y;
  ASSERT_EQ(link.GetXY(&x, &y), 0);
  ASSERT_EQ(link.SendXY(x, y), 0);
  Board([](BoardCore& b) {
    for (const BoardCore::Axis& a : b.axis) {
      EXPECT_FALSE(a.held);
      EXPECT_EQ(a.position, 0);
      EXPECT_EQ(a.dropstrength, 16);
      EXPECT_EQ(a.queue.size(), 1u);
    }
    EXPECT_EQ(b.relays, 0);
    return 0;
  });
}

TEST_F(MicroCommLink, SilentMotorUnitIsFoundAndTheOthersStillProbed) {
  MicroComm& link = Connect();
  Control("fault silence x -1");
  EXPECT_FALSE(link.NetConnected());
  EXPECT_FALSE(link.connected);
  EXPECT_TRUE(link.ifcomm);
  EXPECT_FALSE(link.mxcomm);
  EXPECT_EQ(link.xerror, 1);
  EXPECT_TRUE(link.mycomm);
  EXPECT_EQ(CountOf(TakeHeard(), 0xB1), 1u);

  link.testing_y = true;
  EXPECT_TRUE(link.Testing());
  EXPECT_TRUE(link.connected);
}

TEST_F(MicroCommLink, ResolutionsFromTheConfiguration) {
  struct Case {
    const char* stored;  // nullptr: key missing
    float resolution;
    const char* afterwards;
  } cases[] = {{nullptr, 238, "238.000000"}, {"0", 238, "0"}, {"-200.5", -200.5f, "-200.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "missing");
    Glob::app->SetStr("Xres", c.stored ? c.stored : "");
    MicroComm& link = Open();
    EXPECT_FLOAT_EQ(link.Xres, c.resolution);
    EXPECT_EQ(Glob::app->ReadStr("Xres", "?"), c.afterwards);
    Glob::micro.reset();
  }
}

TEST_F(MicroCommLink, TargetsBeyondTheCountersAreRefused) {
  MicroComm& link = Connect();
  link.SendXY(1, 1);
  TakeHeard();
  struct Case {
    float x, y;
  } cases[] = {{138, 0}, {0, -138}, {1e9f, 0}};  // 138 in = 32844 counts
  for (const Case& c : cases) {
    EXPECT_EQ(link.SendXY(c.x, c.y), -1);
    EXPECT_EQ(TakeHeard(), "");
    EXPECT_EQ(link.TargetX, 238);
    EXPECT_FLOAT_EQ(link.Xbuf[0], 1.0f);
  }
  EXPECT_EQ(link.SendXY(137, -137), 0);  // 32606 counts still fit
}

TEST_F(MicroCommLink, DropStrengthStaysWithinItsRange) {
  MicroComm& link = Connect();
  Control("lifttime 0");
  struct Case {
    const char* xdroptime;
    const char* droptime;
    int sent;
  } cases[] = {{"0", "16", 1}, {"32", "16", 31}, {"40", "16", 31}, {"20", "16", 20}, {"", "20", 20}, {"", "", 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdroptime) + "/" + c.droptime);
    Glob::app->SetStr("machine.xdroptime", c.xdroptime);
    Glob::app->SetStr("machine.droptime", c.droptime);
    link.LiftXMotor();
    usleep(20000);
    link.DropXMotor();
    EXPECT_EQ(Board([](BoardCore& b) { return b.axis[0].dropstrength; }), c.sent);
  }
}

TEST_F(MicroCommLink, QueueLevelsAndFailedReadings) {
  MicroComm& link = Connect();
  for (int i = 0; i < 3; ++i) link.SendXY(i, i);
  EXPECT_EQ(link.GetXBufPtr(), 3);
  EXPECT_TRUE(link.ReadyToSend());
  EXPECT_EQ(link.BufferLevel, 3);
  EXPECT_FALSE(link.IsBufferFull());

  Control("fault silence y -1");
  EXPECT_EQ(link.GetYBufPtr(), -1);
  EXPECT_TRUE(link.IsBufferFull());
  EXPECT_EQ(link.BufferLevel, 3);
}

// The drives lowered and holding, and the queues filled until the board
// has no room: the board takes one target a period from here. The board's
// own queues are watched, as a level read back over the line may already
// be a period old.
void FillQueues(MicroComm& link, boardsim::BoardServer& board) {
  link.DropMotors();
  link.HoldMotors();
  const auto queued = [&board] {
    return board.With([](BoardCore& b) { return std::min(b.axis[0].queue.size(), b.axis[1].queue.size()); });
  };
  for (int sent = 0; queued() < 9; ++sent) link.SendXY(0.01f * sent, 0);
}

// Full queues are no obstruction: the board takes a target every period,
// and the link waits for it as long as on the machine's line, also where
// the transport answers at once.
TEST_F(MicroCommLink, FullQueuesKeepTakingTargets) {
  for (const int baud : {boardsim::BoardServer::kLineBaud, 0}) {
    MicroComm& link = Connect("ttyUSB0", baud);
    Control("lifttime 0");
    FillQueues(link, *server);
    const size_t executed = Board([](BoardCore& b) { return b.targetlog.size(); });
    for (mrlib::Timer flowing; flowing.curseconds() < 5;) {
      ASSERT_TRUE(link.ReadyToSend()) << baud << " baud";
      // Room for one more; a host a period late finds two.
      EXPECT_LE(link.BufferLevel, 8) << baud << " baud";
      link.SendXY(1, 0);
    }
    EXPECT_GE(Board([](BoardCore& b) { return b.targetlog.size(); }) - executed, 45u) << baud << " baud";
  }
}

// A board that stops taking targets is told as not ready after the 50
// readings' time on the machine's line, however fast the transport.
TEST_F(MicroCommLink, ABoardThatStopsTakingTargetsIsNotReadyAfterTheReadingsLineTime) {
  const double readingsms = 50 * MicroComm::kLevelsBytes * 10 * 1000.0 / 9600;
  for (const int baud : {boardsim::BoardServer::kLineBaud, 0}) {
    MicroComm& link = Connect("ttyUSB0", baud);
    Control("lifttime 0");
    // Jammed first, so the queues cannot lose a target between the filling
    // and the readings.
    Control("jam x 1");
    Control("jam y 1");
    FillQueues(link, *server);
    const double loadms = testsupport::RunQueueWaitMs();
    mrlib::Timer waited;
    EXPECT_FALSE(link.ReadyToSend()) << baud << " baud";
    const double ms = waited.raw() / 1000.0, load = testsupport::RunQueueWaitMs() - loadms;
    EXPECT_GE(ms, readingsms) << baud << " baud";
    // The line is never quite full: each turn of a query costs its processing.
    EXPECT_LE(ms, readingsms + 250 + load) << baud << " baud, of which load " << load << " ms";
    EXPECT_EQ(Board([](BoardCore& b) { return b.axis[0].queue.size(); }), 9u);
  }
}

TEST_F(MicroCommLink, StartAndStopPressRelayOneForTheConfiguredTime) {
  MicroComm& link = Connect();
  ASSERT_EQ(Glob::app->ReadInt("machine.stitchcontrol"), 0);
  ASSERT_EQ(Glob::app->ReadInt("machine.starttime"), 400000);
  LoadStretch load(link);
  link.StartStitching();
  EXPECT_TRUE(link.isstitching);
  link.StartStitching();  // already running: no second press
  link.StopStitching();
  EXPECT_FALSE(link.isstitching);

  std::vector<BoardCore::RelayEdge> log = RelayLog();
  ASSERT_EQ(log.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(log[i].relay, 1);
    EXPECT_EQ(log[i].closed, i % 2 == 0);
  }
  ExpectWaited(log[1].ms - log[0].ms, 400, load);  // the start press
  ExpectWaited(log[3].ms - log[2].ms, 400, load);  // the stop press
  EXPECT_EQ(Glob::app->ReadStr("timer.stitchtime", "?"), "0.000000");
}

TEST_F(MicroCommLink, HeldStartKeepsRelayOneClosedUntilTheStop) {
  MicroComm& link = Connect();
  Glob::app->SetStr("machine.stitchcontrol", "");
  LoadStretch load(link);
  link.StartStitching();
  usleep(100000);
  link.StopStitching();
  std::vector<BoardCore::RelayEdge> log = RelayLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(log[0].closed);
  EXPECT_FALSE(log[1].closed);
  ExpectWaited(log[1].ms - log[0].ms, 500, load);
}

TEST_F(MicroCommLink, SingleStitchPressTimings) {
  MicroComm& link = Connect();
  Glob::app->SetInt("machine.sstime", 100000);
  Glob::app->SetInt("machine.ssdelay", 100000);
  Glob::app->SetInt("machine.sspause", 150000);
  struct Case {
    const char* singlestitch;
    const char* stitchcontrol;
    std::vector<int> relays;  // the relay of each press
  } cases[] = {{"", "0", {2, 2}}, {"1", "0", {2}}, {"1", "2", {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.singlestitch) + "/" + c.stitchcontrol);
    Glob::app->SetStr("machine.singlestitch", c.singlestitch);
    Glob::app->SetStr("machine.stitchcontrol", c.stitchcontrol);
    Board([](BoardCore& b) { return b.relaylog.clear(), 0; });
    LoadStretch load(link);
    link.SingleStitch(true);
    std::vector<BoardCore::RelayEdge> log = RelayLog();
    ASSERT_EQ(log.size(), 2 * c.relays.size());
    for (size_t i = 0; i < c.relays.size(); ++i) {
      EXPECT_EQ(log[2 * i].relay, c.relays[i]);
      ExpectWaited(log[2 * i + 1].ms - log[2 * i].ms, 100, load);
      if (i > 0) ExpectWaited(log[2 * i].ms - log[2 * i - 1].ms, 150, load);
    }
  }
  Board([](BoardCore& b) { return b.relaylog.clear(), 0; });
  link.SingleStitch(false);
  EXPECT_TRUE(RelayLog().empty());
}

TEST_F(MicroCommLink, BeeperAndWarningSound) {
  MicroComm& link = Connect();
  Glob::app->SetInt("warningsound", 0);
  link.BeepOn(3);
  EXPECT_FALSE(link.beepon);
  EXPECT_EQ(Board([](BoardCore& b) { return b.beepcode; }), 0);
  link.BeepOn(1);
  EXPECT_TRUE(link.beepon);
  EXPECT_EQ(Board([](BoardCore& b) { return b.beepcode; }), 1);
  link.BeepOff();
  EXPECT_EQ(Board([](BoardCore& b) { return b.beepcode; }), 0);
}

TEST_F(MicroCommLink, ThreadBreakIsJudgedOnlyAfterTheStartAndOnlyFromARealReading) {
  MicroComm& link = Connect();
  Glob::app->SetInt("machine.starttime", 10000);
  link.StartStitching();
  Control("threadbreak 1");
  EXPECT_EQ(link.CheckForErrors(), MicroComm::None);  // within 1.5 s of the start
  link.startstitchingtimer.tv.tv_sec -= 2;
  EXPECT_EQ(link.CheckForErrors(), MicroComm::ThreadBreak);
  Control("fault silence if -1");
  EXPECT_EQ(link.CheckForErrors(), MicroComm::None);  // no reading, no verdict
  Control("fault silence if 0");
  Control("threadbreak 0");
  EXPECT_EQ(link.CheckForErrors(), MicroComm::None);
}

TEST_F(MicroCommLink, DriveWaitJudgesByTheDriveAndReportsARealTimeOut) {
  MicroComm& link = Connect();
  struct Case {
    const char* control;
    int result;
    size_t boxes;
  } cases[] = {{"lifttime 9500", 9, 0},  // late but there: no failure
               {"liftstuck x 1", -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    Control(c.control);
    link.LiftXMotor();
    link.DropXMotor();
    EXPECT_EQ(link.WaitForXMotor(), c.result);
    EXPECT_EQ(host->boxes.size(), c.boxes);
  }
  EXPECT_EQ(host->boxes, std::vector<std::string>({"MBXLiftFailure"}));
}

TEST_F(MicroCommLink, DriveTestMeasuresTheOpenLoopTravelBothWays) {
  MicroComm& link = Connect();
  LoadStretch load(link);
  entities::Point travel = link.AutoAdjustX();
  // The board pushes level 50 at 100 counts a second: half a second is 50
  // counts, and a push that load made last longer goes further.
  const double loadtravel = load.Ms() / 10 / 238.0;
  for (float leg : {travel.x, travel.y}) {
    EXPECT_GE(leg, 50 / 238.0 - 0.03);
    EXPECT_LE(leg, 50 / 238.0 + 0.03 + loadtravel);
  }
  Board([](BoardCore& b) {
    EXPECT_EQ(b.axis[0].dropstrength, 1);  // lowered as gently as possible
    EXPECT_TRUE(b.axis[0].held);
    EXPECT_EQ(b.axis[0].liftstate, 2);
    return 0;
  });
}

TEST_F(MicroCommLink, SwitchesDiagnosticsAndGains) {
  MicroComm& link = Connect();
  EXPECT_FALSE(link.LimitSwitchOn());
  Control("limit y 1");
  EXPECT_TRUE(link.LimitSwitchOn());
  EXPECT_EQ(link.MotorStatus(), 0x30);
  EXPECT_TRUE(link.RearLimit == false && link.FrontLimit);
  EXPECT_FALSE(link.LeftLimit || link.RightLimit);

  link.ConfigYPID(10, static_cast<char>(0x85), 30);  // each gain masked to seven bits
  EXPECT_EQ(Board([](BoardCore& b) { return b.axis[1].gains[1]; }), 5);

  link.SendXY(1, 0);  // not taken by a released drive
  EXPECT_EQ(link.GetXDebug(), 238);  // the board reports the distance still to go
}

TEST_F(MicroCommLink, TieOffPressesRelayOneTwice) {
  MicroComm& link = Connect();
  Glob::app->SetInt("machine.sstime", 100000);
  Glob::app->SetInt("machine.tieoffpause", 150000);
  Glob::app->SetInt("machine.tieoffdelay", 50000);
  LoadStretch load(link);
  link.TieOff();
  std::vector<BoardCore::RelayEdge> log = RelayLog();
  ASSERT_EQ(log.size(), 4u);
  for (const BoardCore::RelayEdge& edge : log) EXPECT_EQ(edge.relay, 1);
  ExpectWaited(log[1].ms - log[0].ms, 100, load);
  ExpectWaited(log[2].ms - log[1].ms, 150, load);
  ExpectWaited(log[3].ms - log[2].ms, 100, load);
}

TEST_F(MicroCommLink, VersionTwoInterfaceCountsThreadAndUsesItsOwnThreadBit) {
  MicroComm& link = Connect();
  Control("version 2");
  EXPECT_EQ(link.ThreadCounter(), 0);  // a version 1 unit is not asked
  link.IFVersion = 2;
  link.SetRelays(1);
  usleep(350000);
  EXPECT_GE(link.ThreadCounter(), 2);
  link.SetRelays(0);
  link.isstitching = true;
  link.startstitchingtimer.tv.tv_sec -= 2;
  EXPECT_EQ(link.CheckForErrors(), MicroComm::None);
  Control("threadbreak 1");
  EXPECT_EQ(link.CheckForErrors(), MicroComm::ThreadBreak);
}

TEST_F(MicroCommLink, MotorStatusShowsFreshLiftStatesInThePanelLabel) {
  testsupport::GuiRoot data;
  gui::core::App app;
  ASSERT_TRUE(app.InitScreen(768, 1024, 32, 0, false, 1.0, 1.0));
  MicroComm& link = Connect();
  Board([](BoardCore& b) {
    b.axis[0].liftstate = b.axis[0].lifttarget = 1;  // up
    b.axis[1].liftstate = b.axis[1].lifttarget = 2;  // down
    return 0;
  });
  gui::widgets::Window panel("MoveMotors", nullptr, gui::core::Rect(0, 682, 768, 342), "Window");
  auto* group = new gui::widgets::Window("status", &panel, gui::core::Rect(10, 10, 400, 60), "Window");
  auto* label = new gui::widgets::Label(group, "label", gui::core::Rect(0, 0, 400, 40), "", gui::widgets::Label::Left);

  link.MotorStatusIdleSignal(&panel);
  EXPECT_EQ(label->GetText(), "X Motor: UP        Y Motor: DOWN");

  gui::widgets::Window other("Other", nullptr, gui::core::Rect(0, 682, 768, 342), "Window");
  link.MotorStatusIdleSignal(&other);  // a panel without the label is left alone
  SDL_Quit();
}

TEST_F(MicroCommLink, ReAlignMovesTheQuiltFromItsReferencePointToTheNeedle) {
  MicroComm& link = Connect();
  Control("hand 476 -238");  // the needle stands at (2, -1)
  QuiltManager quilt;
  PatternManagerPtr pattern = quilttest::SquarePattern(Point(5, 5));
  BlockManagerPtr block = quilttest::SquareBlock(Point(1, 2));
  quilt.Add(pattern);
  quilt.Add(block);
  quilt.refp = Point(0.5f, 0.5f);

  Point needle;
  ASSERT_EQ(0, link.GetXY(&needle.x, &needle.y));
  quilt.ReAlign(needle);
  EXPECT_EQ(Point(6.5f, 3.5f), pattern->offset);
  EXPECT_EQ(Point(2.5f, 0.5f), block->offset);
  EXPECT_EQ(Point(2, -1), quilt.refp) << "the needle is the new reference point";
}

}  // namespace
