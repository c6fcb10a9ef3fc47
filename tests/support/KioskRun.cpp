#include "KioskRun.h"

#include <SDL/SDL_image.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "mrlib/Timer.h"

extern char** environ;

namespace testsupport {

namespace {

const std::string kKiosk = std::string(MARLO_BINARY_DIR) + "/src/marlokiosk";
const std::string kBoardSim = std::string(MARLO_BINARY_DIR) + "/tools/boardsim";
const std::string kScripts = std::string(MARLO_SOURCE_DIR) + "/scripts/";
// The programs' output to a file would be block-buffered; line by line, a log
// line is there as soon as it is printed, also while a modal box waits.
const std::vector<std::string> kLineBuffered = {"stdbuf", "-oL"};

// The file from byte `from` on.
std::string ReadFile(const std::string& path, size_t from = 0) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(std::streamoff(from));
  std::ostringstream content;
  if (in) content << in.rdbuf();
  return content.str();
}

bool WaitForText(const std::string& path, const std::string& text, int ms, size_t from = 0) {
  for (mrlib::Timer waited;; usleep(50000)) {
    if (ReadFile(path, from).find(text) != std::string::npos) return true;
    if (waited.curms() >= uint64_t(ms)) return false;
  }
}

bool OnPath(const std::string& program) {
  const char* path = getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

std::string VariableName(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The test process's environment for the programs started here, with
// `changes` ("NAME=value") put in: the private display instead of the
// caller's, and no headless video driver.
std::vector<std::string> ChildEnvironment(const std::string& display, std::vector<std::string> changes = {}) {
  changes.push_back("DISPLAY=" + display);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string name = VariableName(*e);
    bool changed = name == "SDL_VIDEODRIVER";
    for (const std::string& change : changes) changed = changed || VariableName(change) == name;
    if (!changed) env.push_back(*e);
  }
  env.insert(env.end(), changes.begin(), changes.end());
  return env;
}

std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

// A program started for the run, its output in a log file. What still runs
// when it goes is asked to end, then killed.
class KioskRun::Child {
 public:
  // `passfd`, when given, becomes the program's descriptor 3. The program
  // leads a process group of its own, so what it starts goes with it.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& log,
        int passfd = -1) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (passfd >= 0) posix_spawn_file_actions_adddup2(&actions, passfd, 3);
    if (posix_spawnp(&pid, argv[0].c_str(), &actions, &attributes, Pointers(argv).data(), Pointers(env).data()) != 0)
      pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  ~Child() {
    if (Stop(2000) == -1 && pid > 0) {
      killpg(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Running() const { return pid > 0 && kill(pid, 0) == 0; }

  // Sends SIGTERM and waits: the exit code, or -1 when it ended by a signal
  // or still runs after `ms` milliseconds.
  int Stop(int ms) {
    if (pid <= 0) return -1;
    kill(pid, SIGTERM);
    return Wait(ms);
  }
  int Wait(int ms) {
    int status = 0;
    for (mrlib::Timer waited;; usleep(20000)) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (waited.curms() >= uint64_t(ms)) return -1;
    }
  }

 private:
  pid_t pid = -1;
};

std::string KioskRun::MissingTools() {
  std::string missing;
  for (const char* tool : {"Xvfb", "import", "xdotool"})
    if (!OnPath(tool)) missing += std::string(missing.empty() ? "" : " ") + tool;
  return missing;
}

KioskRun::KioskRun() {
  programroot.Root().Write("conf/sysno", "1");
  if (Run({"bash", kScripts + "install-sysroot.sh", sysroot.path}) != 0)
    throw std::runtime_error("KioskRun: install-sysroot.sh failed");
  StartDisplay();
}

KioskRun::~KioskRun() {
  // The program first: it still talks to the board and draws on the display.
  kiosk.reset();
  board.reset();
  xvfb.reset();
  if (displayanswers >= 0) close(displayanswers);
}

// The display answers with its number on a pipe once it accepts clients, so
// the first free number is taken and no waiting on a guess is needed. The
// pipe stays open while the display runs: the server may write its number
// again later, and ends when it cannot.
void KioskRun::StartDisplay() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("KioskRun: no pipe");
  displayanswers = fds[0];
  xvfb.reset(new Child({"Xvfb", "-displayfd", "3", "-noreset", "-screen", "0", "768x1024x24", "-nolisten", "tcp"},
                       ChildEnvironment(""), Path("xvfb.log"), fds[1]));
  close(fds[1]);
  pollfd ready = {fds[0], POLLIN, 0};
  char number[16] = "";
  if (poll(&ready, 1, 10000) != 1 || read(fds[0], number, sizeof number - 1) <= 0)
    throw std::runtime_error("KioskRun: Xvfb did not start: " + ReadFile(Path("xvfb.log")));
  display = ":" + std::to_string(atoi(number));
}

bool KioskRun::StartBoard(const std::vector<std::string>& options) {
  std::vector<std::string> argv = {kBoardSim, Path("dev/ttyUSB0"), "--control", Path("control")};
  argv.insert(argv.end(), options.begin(), options.end());
  board.reset(new Child(argv, ChildEnvironment(display), Path("boardsim.log")));
  return board->Running() && WaitForBoardLog("boardsim: ");
}

void KioskRun::BoardCommand(const std::string& command) { std::ofstream(Path("control")) << command << "\n"; }

bool KioskRun::StartKiosk(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = kLineBuffered;
  argv.push_back(kKiosk);
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  kiosk.reset(new Child(argv, ChildEnvironment(display), Path("kiosk.log")));
  return kiosk->Running();
}

bool KioskRun::StartRunCommand(const std::vector<std::string>& environment) {
  std::vector<std::string> changes = {"MARLO_NO_BUILD=1", std::string("BUILD_DIR=") + MARLO_BINARY_DIR};
  changes.insert(changes.end(), environment.begin(), environment.end());
  std::vector<std::string> argv = kLineBuffered;
  argv.insert(argv.end(), {"bash", kScripts + "run.sh"});
  kiosk.reset(new Child(argv, ChildEnvironment(display, changes), Path("kiosk.log")));
  return kiosk->Running();
}

int KioskRun::StopKiosk(int ms) { return kiosk ? kiosk->Stop(ms) : -1; }

std::string KioskRun::KioskLog() const { return ReadFile(Path("kiosk.log")); }
std::string KioskRun::BoardLog() const { return ReadFile(Path("boardsim.log")); }

bool KioskRun::WaitForKioskLog(const std::string& text, int ms) const {
  return WaitForText(Path("kiosk.log"), text, ms);
}
bool KioskRun::WaitForKioskLogAfter(size_t from, const std::string& text, int ms) const {
  return WaitForText(Path("kiosk.log"), text, ms, from);
}
bool KioskRun::WaitForBoardLog(const std::string& text, int ms) const {
  return WaitForText(Path("boardsim.log"), text, ms);
}
bool KioskRun::WaitForBoardLogAfter(size_t from, const std::string& text, int ms) const {
  return WaitForText(Path("boardsim.log"), text, ms, from);
}

int KioskRun::Run(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  Child helper(argv, ChildEnvironment(display, environment), Path("helper.log"));
  // A ceiling, not a wait: set-up scripts take longer on a busy machine.
  const int status = helper.Wait(60000);
  if (status != 0)
    fprintf(stderr, "KioskRun: %s ended with %d: %s\n", argv[0].c_str(), status, ReadFile(Path("helper.log")).c_str());
  return status;
}

bool KioskRun::Tap(int x, int y) {
  // No --sync: it waits for a move that never comes when the pointer is there already.
  return Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}) == 0;
}

bool KioskRun::Drag(int x0, int y0, int x1, int y1, int steps, int stepms) {
  std::vector<std::string> argv = {"xdotool", "mousemove", std::to_string(x0), std::to_string(y0), "mousedown", "1"};
  const std::string pause = std::to_string(stepms / 1000.0);
  for (int i = 1; i <= steps; ++i) {
    argv.insert(argv.end(), {"sleep", pause, "mousemove", std::to_string(x0 + (x1 - x0) * i / steps),
                             std::to_string(y0 + (y1 - y0) * i / steps)});
  }
  argv.insert(argv.end(), {"mouseup", "1"});
  return Run(argv) == 0;
}

bool KioskRun::Press(int x, int y) {
  return Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"}) == 0;
}

bool KioskRun::Release() { return Run({"xdotool", "mouseup", "1"}) == 0; }

bool KioskRun::BoxUp() const {
  const std::string log = KioskLog();
  auto count = [&log](const std::string& text) {
    size_t n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  // The line a box ends with starts as the one it opens with.
  return count("MessageBox::Popup(") > 2 * count("MessageBox::Popup() is DONE");
}

bool KioskRun::WaitUntilListening(int ms) {
  // Every key the program gets is logged first thing; F7 does nothing else
  // but end a message box, which takes touches from the time it is logged.
  const std::string answer = "APP::eventKeyDown(" + std::to_string(SDLK_F7) + ")";
  const size_t from = KioskLog().size();
  for (mrlib::Timer waited; waited.curms() < uint64_t(ms);) {
    if (BoxUp()) return true;
    if (Run({"xdotool", "key", "F7"}) != 0) return false;
    if (WaitForKioskLogAfter(from, answer, 200)) return true;
  }
  return false;
}

bool KioskRun::AnswerBox(const std::string& text, int x, int y, int ms) {
  if (!WaitForKioskLog("MessageBox::Popup(" + text, ms)) return false;
  const size_t asked = KioskLog().size();
  return Tap(x, y) && WaitForKioskLogAfter(asked, "MessageBox::Popup() is DONE", ms);
}

std::string KioskRun::Screenshot(const std::string& name) {
  const std::string picture = Path(name);
  return Run({"import", "-window", "root", picture}) == 0 ? picture : "";
}

std::string KioskRun::StillScreenshot(const std::string& name, int ms) {
  std::unique_ptr<ScreenPicture> last;
  for (mrlib::Timer waited; waited.curms() < uint64_t(ms);) {
    const std::string picture = Screenshot(name);
    if (picture.empty()) return "";
    std::unique_ptr<ScreenPicture> shot(new ScreenPicture(picture));
    if (last && shot->SameAs(*last)) return picture;
    last = std::move(shot);
  }
  return "";
}

ScreenPicture::ScreenPicture(const std::string& path) : surface(path.empty() ? nullptr : IMG_Load(path.c_str())) {}

ScreenPicture::~ScreenPicture() {
  if (surface) SDL_FreeSurface(surface);
}

bool ScreenPicture::SameAs(const ScreenPicture& other) const {
  if (!Loaded() || !other.Loaded() || Width() != other.Width() || Height() != other.Height()) return false;
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x)
      if (Rgb(x, y) != other.Rgb(x, y)) return false;
  return true;
}

Uint32 ScreenPicture::Rgb(int x, int y) const {
  if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0;
  SDL_LockSurface(surface);
  const Uint8* p = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel;
  Uint32 value = 0;
  memcpy(&value, p, surface->format->BytesPerPixel);
  SDL_UnlockSurface(surface);
  Uint8 r, g, b;
  SDL_GetRGB(value, surface->format, &r, &g, &b);
  return Uint32(r) << 16 | Uint32(g) << 8 | b;
}

}  // namespace testsupport
