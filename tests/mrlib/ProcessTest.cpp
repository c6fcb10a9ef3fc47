/*
 * Checks mrlib's process runner. runprocess hands argv straight to the program and returns its
 * status and output. BackgroundProcess runs a program that is polled or waited on, and its
 * destructor reaps it. ProcessRecorder and setprocesshandler can replace runs with canned results
 * or let chosen commands run for real. Tests that start real children use ExpectNoChildren to
 * prove none was left unreaped.
 */
#include "mrlib/process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "support/TempRoot.h"

namespace {

using Argv = std::vector<std::string>;

// No child of the test may be left unreaped.
void ExpectNoChildren() {
  // errno is reset so that ECHILD can only come from this waitpid. With WNOHANG, a live child
  // would make the call return 0 instead of -1.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(Process, ArgumentsReachTheProgramLiterally) {
  // Quotes, $, ;, *, backticks and an empty argument all reach printf unchanged, which shows no
  // shell sees them. The empty last argument still prints its "|".
  const Argv argv = {"printf", "%s|", "a b", "$HOME", "; touch /tmp/x", "*", "'q' \"r\"", "`id`", ""};
  const mrlib::ProcessResult result = mrlib::runprocess(argv);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "a b|$HOME|; touch /tmp/x|*|'q' \"r\"|`id`||");
}

TEST(Process, ExitStatusIsKept) {
  struct Case {
    Argv argv;
    int status;
  };
  // Death by a signal, a missing program and an empty argv all report -1.
  const Case cases[] = {
      {{"true"}, 0},
      {{"false"}, 1},
      {{"sh", "-c", "exit 7"}, 7},
      {{"sh", "-c", "kill -9 $$"}, -1},
      {{"no-such-program-here"}, -1},
      {{}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mrlib::runprocess(c.argv).status, c.status) << ::testing::PrintToString(c.argv);
  ExpectNoChildren();
}

TEST(Process, LargeOutputAndNoInput) {
  EXPECT_EQ(mrlib::runprocess({"head", "-c", "300000", "/dev/zero"}).output.size(), 300000u);
  // cat gets end of input at once; otherwise it would wait on the caller's input and hang the
  // test.
  EXPECT_EQ(mrlib::runprocess({"cat"}).output, "") << "standard input is empty, not the caller's";
}

TEST(Process, BackgroundRunIsPolledWhileItPrints) {
  testsupport::TempRoot tmp;
  const std::string flag = tmp.Path("go-on");
  // Prints, then waits for the test's go-ahead, so "still running" is certain.
  mrlib::BackgroundProcess run(
      {"sh", "-c", "echo first; while [ ! -e \"$0\" ]; do sleep 0.01; done; echo second; exit 3", flag});
  std::string output;
  // poll stays true while the program runs, appending what it has printed so far.
  while (output.find("first\n") == std::string::npos) {
    ASSERT_TRUE(run.poll(output));
    usleep(1000);
  }
  EXPECT_EQ(output, "first\n");
  // The status stays -1 until the program has ended.
  EXPECT_EQ(run.status(), -1);
  EXPECT_TRUE(run.poll(output));

  // Creating the flag file lets the script print its second line and exit with 3.
  std::ofstream(flag) << "";
  while (run.poll(output)) usleep(1000);
  EXPECT_EQ(output, "first\nsecond\n");
  EXPECT_EQ(run.status(), 3);
  // Once the program has ended, poll returns false and adds nothing.
  EXPECT_FALSE(run.poll(output));
  EXPECT_EQ(output, "first\nsecond\n");
}

TEST(Process, BackgroundWaitAndDestructionReapTheProgram) {
  {
    mrlib::BackgroundProcess run({"sh", "-c", "echo a; exit 4"});
    const mrlib::ProcessResult result = run.wait();
    EXPECT_EQ(result.output, "a\n");
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(run.status(), 4);
  }
  { mrlib::BackgroundProcess unpolled({"echo", "never read"}); }
  ExpectNoChildren();

  mrlib::BackgroundProcess missing({"no-such-program-here"});
  std::string output;
  // A program that cannot start ends at the first poll with status -1.
  EXPECT_FALSE(missing.poll(output));
  EXPECT_EQ(missing.status(), -1);
}

TEST(Process, RecorderInterceptsEveryRun) {
  {
    // While the recorder lives, each run returns its reply instead of starting a program, and its
    // argv is recorded in order. The reply can be changed mid-scope.
    mrlib::ProcessRecorder recorder(mrlib::ProcessResult{0, "recorded\n"});
    const mrlib::ProcessResult result = mrlib::runprocess({"reboot"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "recorded\n");

    recorder.reply = mrlib::ProcessResult{32, "busy"};
    mrlib::BackgroundProcess run({"umount", "/root/usb drive"});
    std::string output;
    EXPECT_FALSE(run.poll(output)) << "a recorded background run ends at its first poll";
    EXPECT_EQ(output, "busy");
    EXPECT_EQ(run.status(), 32);

    EXPECT_EQ(recorder.runs, (std::vector<Argv>{{"reboot"}, {"umount", "/root/usb drive"}}));
  }
  EXPECT_EQ(mrlib::runprocess({"echo", "real"}).output, "real\n") << "real runs come back with the recorder gone";
}

TEST(Process, HandlerDecidesPerCommand) {
  // A handler that returns a result replaces the run. Passing nullptr restores real runs.
  mrlib::setprocesshandler([](const Argv& argv) {
    return argv[0] == "df" ? mrlib::ProcessResult{0, "1024\n"} : mrlib::ProcessResult{1, ""};
  });
  EXPECT_EQ(mrlib::runprocess({"df", "-k"}).output, "1024\n");
  EXPECT_EQ(mrlib::runprocess({"mount"}).status, 1);
  mrlib::setprocesshandler(nullptr);
  EXPECT_EQ(mrlib::runprocess({"true"}).status, 0);
}

TEST(Process, HandlerLetsChosenProgramsRunForReal) {
  std::vector<Argv> recorded;
  // Returning nullopt lets that command run for real, in the background form too, and keeps it out
  // of the record.
  mrlib::setprocesshandler([&recorded](const Argv& argv) -> std::optional<mrlib::ProcessResult> {
    if (argv[0] == "echo") return std::nullopt;
    recorded.push_back(argv);
    return mrlib::ProcessResult{0, ""};
  });
  EXPECT_EQ(mrlib::runprocess({"echo", "a b;c"}).output, "a b;c\n");
  mrlib::BackgroundProcess background({"echo", "later"});
  EXPECT_EQ(background.wait().output, "later\n");
  EXPECT_EQ(background.status(), 0);
  EXPECT_EQ(mrlib::runprocess({"/sbin/shutdown", "-h", "now"}).status, 0);
  mrlib::setprocesshandler(nullptr);
  EXPECT_EQ(recorded, (std::vector<Argv>{{"/sbin/shutdown", "-h", "now"}}));
}

}  // namespace
