// The real program under Xvfb, with and without the board simulator.
#include <SDL/SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RunningAppFixture.h"
#include "mrlib/Timer.h"
#include "mrlib/process.h"
#include "support/gui_root.h"

extern char** environ;

namespace {

const std::string kKiosk = std::string(MARLO_BINARY_DIR) + "/src/marlokiosk";
const std::string kBoardSim = std::string(MARLO_BINARY_DIR) + "/tools/boardsim";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// True once the file holds `text`; the program's log reaches its file at the
// latest a second after a line was printed.
bool WaitForText(const std::string& path, const std::string& text, int ms) {
  for (mrlib::Timer waited; waited.curms() < uint64_t(ms); usleep(50000))
    if (ReadFile(path).find(text) != std::string::npos) return true;
  return false;
}

bool OnPath(const std::string& program) {
  return mrlib::runprocess({"sh", "-c", "command -v " + program}).status == 0;
}

// A program started for the test, its output in a log file; killed at the
// end of the test if it is still running.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::string& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Asks the program to end; its exit code, or -1 when it had to be killed.
  int Stop(int ms) {
    if (pid <= 0) return -1;
    kill(pid, SIGTERM);
    int status = 0;
    for (mrlib::Timer waited; waited.curms() < uint64_t(ms); usleep(20000)) {
      if (waitpid(pid, &status, WNOHANG) != pid) continue;
      pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return -1;
  }

  pid_t pid = -1;
};

class KioskEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("import") || !OnPath("xdotool"))
      GTEST_SKIP() << "Xvfb, ImageMagick's import and xdotool are needed";
    root.reset(new testsupport::GuiRoot);
    root->Root().Write("conf/sysno", "1");
    sysroot.reset(new apptest::TempSysRoot);
    mkdir((sysroot->path + "/dev").c_str(), 0755);
    // The program draws on the X display, not on the tests' headless driver.
    const char* driver = getenv("SDL_VIDEODRIVER");
    if (driver) videodriver = driver;
    unsetenv("SDL_VIDEODRIVER");
    StartXvfb();
  }
  void TearDown() override {
    kiosk.reset();
    board.reset();
    xvfb.reset();
    unsetenv("DISPLAY");
    if (!videodriver.empty()) setenv("SDL_VIDEODRIVER", videodriver.c_str(), 1);
    sysroot.reset();
    root.reset();
  }

  // A 768x1024 X display of its own, on the first free number.
  void StartXvfb() {
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    xvfb.reset(new Child({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "768x1024x24", "-nolisten",
                          "tcp"},
                         Log("xvfb.log")));
    close(fds[1]);
    pollfd ready = {fds[0], POLLIN, 0};
    char number[16] = "";
    const bool answered = poll(&ready, 1, 5000) == 1 && read(fds[0], number, sizeof number - 1) > 0;
    close(fds[0]);
    ASSERT_TRUE(answered) << ReadFile(Log("xvfb.log"));
    display = std::string(":") + std::to_string(atoi(number));
    setenv("DISPLAY", display.c_str(), 1);
  }
  void StartBoard() {
    const std::string link = sysroot->path + "/dev/ttyUSB0";
    board.reset(new Child({kBoardSim, link, "--control", Control()}, Log("boardsim.log")));
    ASSERT_TRUE(WaitForText(Log("boardsim.log"), "boardsim: ", 5000)) << ReadFile(Log("boardsim.log"));
  }
  void StartKiosk() {
    kiosk.reset(new Child({kKiosk}, Log("kiosk.log")));
    ASSERT_GT(kiosk->pid, 0);
  }
  // A touch on the X display at a widget's position.
  void Tap(int x, int y) {
    EXPECT_EQ(0, mrlib::runprocess({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"})
                     .status);
  }
  std::string Log(const std::string& name) const { return sysroot->path + "/" + name; }
  std::string Control() const { return sysroot->path + "/control"; }

  // Distinct colours of a picture of the whole X display.
  size_t ScreenColours() {
    const std::string picture = sysroot->path + "/screen.png";
    EXPECT_EQ(0, mrlib::runprocess({"import", "-display", display, "-window", "root", picture}).status);
    SDL_Surface* shot = IMG_Load(picture.c_str());
    if (!shot) return 0;
    std::set<Uint32> colours;
    SDL_LockSurface(shot);
    for (int y = 0; y < shot->h; y += 4)
      for (int x = 0; x < shot->w; x += 4) {
        const Uint8* p = static_cast<Uint8*>(shot->pixels) + y * shot->pitch + x * shot->format->BytesPerPixel;
        Uint32 value = 0;
        memcpy(&value, p, shot->format->BytesPerPixel);
        colours.insert(value);
      }
    SDL_UnlockSurface(shot);
    SDL_FreeSurface(shot);
    return colours.size();
  }

  std::unique_ptr<testsupport::GuiRoot> root;
  std::unique_ptr<apptest::TempSysRoot> sysroot;
  std::unique_ptr<Child> xvfb, board, kiosk;
  std::string display;
  std::string videodriver;
};

TEST_F(KioskEndToEndTest, ConnectsToTheBoardShowsTheMainMenuAndStopsOnASignal) {
  ASSERT_EQ(0, access(kKiosk.c_str(), X_OK)) << "build marlokiosk first";
  StartBoard();
  StartKiosk();
  ASSERT_TRUE(WaitForText(Log("kiosk.log"), "SCR::EventShowHandler(MainMenu)", 20000)) << ReadFile(Log("kiosk.log"));
  const std::string log = ReadFile(Log("kiosk.log"));
  EXPECT_NE(std::string::npos, log.find("*MOTORS CONNECTED*"));
  EXPECT_EQ(std::string::npos, log.find("DEMO MODE"));
  EXPECT_GT(ScreenColours(), 2u);

  // Both drive wheels were lifted and lowered again, the drives released and
  // the relays opened.
  std::ofstream(Control()) << "status\n";
  ASSERT_TRUE(WaitForText(Log("boardsim.log"), "relays 0", 5000)) << ReadFile(Log("boardsim.log"));
  const std::string board = ReadFile(Log("boardsim.log"));
  EXPECT_NE(std::string::npos, board.find("X pos 0 queue 1 lift 2 released")) << board;
  EXPECT_NE(std::string::npos, board.find("Y pos 0 queue 1 lift 2 released")) << board;

  EXPECT_EQ(0, kiosk->Stop(10000));
  EXPECT_NE(std::string::npos, ReadFile(Log("kiosk.log")).find("APP::Shutdown()"));
  EXPECT_TRUE(root->Root().Exists("conf/stitch.conf"));
}

TEST_F(KioskEndToEndTest, WithoutTheBoardEntersDemoMode) {
  ASSERT_EQ(0, access(kKiosk.c_str(), X_OK)) << "build marlokiosk first";
  StartKiosk();
  ASSERT_TRUE(WaitForText(Log("kiosk.log"), "SCR::EventShowHandler(MainMenu)", 20000)) << ReadFile(Log("kiosk.log"));
  EXPECT_NE(std::string::npos, ReadFile(Log("kiosk.log")).find("*DEMO MODE*"));
  EXPECT_GT(ScreenColours(), 2u);
  EXPECT_EQ(0, kiosk->Stop(10000));
}

// A screen without a picture of its own shows the open quilt; the empty
// quilt of a fresh start has nothing to fit and leaves the View as it was.
TEST_F(KioskEndToEndTest, MainMenuLeadsToAScreenShowingTheEmptyQuilt) {
  ASSERT_EQ(0, access(kKiosk.c_str(), X_OK)) << "build marlokiosk first";
  StartBoard();
  StartKiosk();
  ASSERT_TRUE(WaitForText(Log("kiosk.log"), "SCR::EventShowHandler(MainMenu)", 20000)) << ReadFile(Log("kiosk.log"));
  // The first start asks a few questions in boxes over the menu, with one
  // button in the middle or two either side of it; "Ignore" on the left.
  bool shown = false;
  for (int i = 0; i < 15 && !shown; ++i) {
    Tap(279, 896);
    Tap(379, 896);
    Tap(22 + 27, 682 + 122 + 28);  // the square of "Design/Sew Quilt"
    shown = WaitForText(Log("kiosk.log"), "SCR::EventShowHandler(DSQuilt)", 700);
  }
  ASSERT_TRUE(shown) << ReadFile(Log("kiosk.log"));
  EXPECT_GT(ScreenColours(), 2u);
  EXPECT_EQ(0, kiosk->Stop(10000));
  const std::string log = ReadFile(Log("kiosk.log"));
  for (const char* fault : {"nothing to fit", "Unable to load", "Error:", "is NULL", "screen name is empty"})
    EXPECT_EQ(std::string::npos, log.find(fault)) << fault;
}

}  // namespace
