/*
 * Tests DideveRid's USB drive handling and its single background command. In UsbDriveTest no
 * program actually runs: mrlib::setprocesshandler or a ProcessRecorder takes each argument vector,
 * records it and returns a ProcessResult holding an exit status and output. The device chosen
 * depends on the static DideveRid::hwver, and the mount point is given by MARLO_USBDRIVE.
 * BackgroundCommandTest runs real shell commands through BackgroundProcess and polls
 * IsProcessStillRunning until they end, then checks procstatus, proccmdstr and the "[BGPROC: cmd]"
 * log lines.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/DideveRid.h"
#include "mrlib/process.h"
#include "support/TempRoot.h"

namespace {

using Argv = std::vector<std::string>;

// The drive's mount point in a throw-away folder whose name a shell would
// split and run, so only argument vectors keep it whole.
class UsbDriveTest : public ::testing::Test {
 protected:
  // The process handler and hwver are both process-wide, so they are reset here so that later
  // tests do not run with a fake handler or a leftover model.
  void TearDown() override {
    mrlib::setprocesshandler(nullptr);
    DideveRid::hwver = Unknown;
  }

  // Answers "/bin/mount" with a listing that holds the device until it has
  // been unmounted `freeafter` times; records every run.
  void DriveBusyFor(const std::string& device, int freeafter) {
    // The lambda captures this, so runs and umounts are fixture members updated on every call.
    // With freeafter 4, the first umount and retries #0 to #2 each see the device still listed,
    // and the fourth umount makes umounts 4, so the listing is then empty.
    mrlib::setprocesshandler([this, device, freeafter](const Argv& argv) {
      runs.push_back(argv);
      if (argv[0] == "/bin/umount") umounts++;
      if (argv == Argv{"/bin/mount"} && umounts < freeafter)
        return mrlib::ProcessResult{0, "proc on /proc type proc (rw)\n" + device + " on " + mountpoint + " type vfat (rw)\n"};
      return mrlib::ProcessResult{0, ""};
    });
  }

  testsupport::TempRoot root;
  const std::string mountpoint = root.Path("usb drive; touch pwned");
  // Declared before app, which members build in order, so the variable is already set when app is
  // constructed.
  testsupport::ScopedEnv usbdrive{"MARLO_USBDRIVE", mountpoint};
  std::vector<Argv> runs;
  int umounts = 0;
  DideveRid app;
};

TEST_F(UsbDriveTest, DeviceByModelReachesMountAndUmountAsArguments) {
  struct Case {
    int model;
    const char* device;
  } cases[] = {{Surface3, "/dev/sda1"}, {Zrt150, "/dev/sda1"}, {N2600, "/dev/sdc1"},
               {VLPad, "/dev/sdc1"},    {Zrt250, "/dev/sdb1"}, {77, "/dev/sdb1"}};
  // Writing a file creates the mount point folder; without that folder UnmountUSB runs nothing.
  root.Write("usb drive; touch pwned/file", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    DideveRid::hwver = c.model;
    mrlib::ProcessRecorder recorder;
    EXPECT_EQ(app.MountUSB(), 0);
    EXPECT_EQ(app.UnmountUSB(), 0);
    // Mount receives the device and the mount point as two separate arguments; the bare
    // "/bin/mount" that follows the umount is the listing check.
    EXPECT_EQ(recorder.runs, (std::vector<Argv>{{"/bin/mount", c.device, mountpoint},
                                                {"/bin/umount", c.device},
                                                {"/bin/mount"}}));
  }
}

TEST_F(UsbDriveTest, MountedWhenTheListingNamesTheDevice) {
  struct Case {
    const char* listing;
    bool mounted;
  } cases[] = {
      {"/dev/sdb1 on /root/usbdrive type vfat (rw)\n", true},
      {"/dev/sda2 on / type ext4 (rw)\n/dev/sdb1 on /root/usbdrive type vfat (rw)", true},
      {"/dev/sdb10 on /mnt type vfat (rw)\n", false},  // another partition of the same disk
      {"/dev/sdb10 on /mnt type vfat (rw)\n/dev/sdb1 on /root/usbdrive type vfat (rw)\n", true},
      {"/dev/sda1 on /root/usbdrive type vfat (rw)\n", false},
      {"", false},
  };
  DideveRid::hwver = Zrt250;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listing);
    mrlib::ProcessRecorder recorder(mrlib::ProcessResult{0, c.listing});
    EXPECT_EQ(app.IsUSBMounted(), c.mounted);
  }
  // A listing that cannot be run (status -1) counts as not mounted.
  mrlib::ProcessRecorder cannotstart(mrlib::ProcessResult{-1, ""});
  EXPECT_FALSE(app.IsUSBMounted());
}

TEST_F(UsbDriveTest, UnmountRetriesUntilTheDriveIsFree) {
  root.Write("usb drive; touch pwned/file", "");
  DideveRid::hwver = Zrt250;
  DriveBusyFor("/dev/sdb1", 4);
  testing::internal::CaptureStdout();
  EXPECT_EQ(app.UnmountUSB(), 0);
  const std::string log = testing::internal::GetCapturedStdout();
  for (const char* retry : {"retry attempt #0\n", "retry attempt #1\n", "retry attempt #2\n"})
    EXPECT_NE(log.find(retry), std::string::npos) << retry;
  EXPECT_EQ(log.find("retry attempt #3"), std::string::npos);
  EXPECT_EQ(umounts, 4);
}

TEST_F(UsbDriveTest, UnmountGivesUpAfterTwentyRetriesTheLastNineForced) {
  root.Write("usb drive; touch pwned/file", "");
  DideveRid::hwver = Surface3;
  DriveBusyFor("/dev/sda1", 1000);
  EXPECT_EQ(app.UnmountUSB(), -1);
  std::vector<Argv> umountruns;
  for (const Argv& argv : runs)
    if (argv[0] == "/bin/umount") umountruns.push_back(argv);
  // One first attempt plus twenty retries; from index 12 on, the last nine of them use -f.
  ASSERT_EQ(umountruns.size(), 21u);
  for (size_t i = 0; i < umountruns.size(); i++) {
    SCOPED_TRACE(i);
    const bool forced = i >= 12;  // the first run, then retries #0 to #10 unforced
    EXPECT_EQ(umountruns[i], forced ? Argv({"/bin/umount", "-f", "/dev/sda1"}) : Argv({"/bin/umount", "/dev/sda1"}));
  }
  // After giving up, the last command lists this process's open file descriptors.
  EXPECT_EQ(runs.back(), (Argv{"/bin/ls", "-la", "/proc/" + std::to_string(getpid()) + "/fd"}));
}

TEST_F(UsbDriveTest, UnmountWithoutMountPointDoesNothing) {
  mrlib::ProcessRecorder recorder;
  // Without the mount point folder UnmountUSB returns 0 and runs no command at all.
  EXPECT_EQ(app.UnmountUSB(), 0);
  EXPECT_TRUE(recorder.runs.empty());
}

TEST_F(UsbDriveTest, DataDriveLayoutNeedsBothFolders) {
  const std::string base = mountpoint + "/DORN.app/Contents/Resources/";
  EXPECT_EQ(app.DetermineDornBaseDir(), "");
  root.Write("usb drive; touch pwned/DORN.app", "a plain file");
  EXPECT_EQ(app.DetermineDornBaseDir(), "");
  // The plain file is removed so that a folder of the same name can be created.
  std::remove((mountpoint + "/DORN.app").c_str());
  root.Write("usb drive; touch pwned/DORN.app/Contents/Resources/readme", "");
  // Contents/Resources on its own gives ""; the base is returned only once userdata/patterns
  // exists below it as well.
  EXPECT_EQ(app.DetermineDornBaseDir(), "");
  root.Write("usb drive; touch pwned/DORN.app/Contents/Resources/userdata/patterns/x", "");
  EXPECT_EQ(app.DetermineDornBaseDir(), base);
}

// The one background command, run for real.
class BackgroundCommandTest : public ::testing::Test {
 protected:
  // Polls until the command has ended (at most about five seconds); the log
  // of all polls.
  std::string PollToEnd() {
    testing::internal::CaptureStdout();
    // 500 polls of 10 ms each give the limit of about five seconds.
    for (int i = 0; i < 500 && app.IsProcessStillRunning(false); i++)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return testing::internal::GetCapturedStdout();
  }

  testsupport::TempRoot root;
  const std::string flag = root.Path("go");
  DideveRid app;
};

TEST_F(BackgroundCommandTest, PollDoesNotWaitForTheCommandAndKeepsItsExitStatus) {
  // The command cannot end before the test creates the flag file.
  const std::string cmd = "echo started; echo; for i in $(seq 100); do [ -e '" + flag +
                          "' ] && break; sleep 0.05; done; echo done; exit 3";
  // Returns 0 as soon as the command has started; the command itself keeps waiting for the flag
  // file.
  ASSERT_EQ(app.BackgroundProcess(cmd), 0);
  EXPECT_TRUE(app.IsProcessStillRunning(false));
  EXPECT_EQ(app.proccmdstr, cmd);
  root.Write("go", "");
  const std::string log = PollToEnd();
  EXPECT_FALSE(app.IsProcessStillRunning(false));
  EXPECT_EQ(app.procstatus, 3);
  // Once the command has ended, its exit status stays in procstatus and proccmdstr is cleared.
  EXPECT_EQ(app.proccmdstr, "");
  const std::string tag = "[BGPROC: " + cmd + "] ";
  EXPECT_NE(log.find(tag + "done\n"), std::string::npos) << log;
  // Each output line is logged with the command as its tag, but the empty line from the second
  // echo is not.
  EXPECT_EQ(log.find(tag + "\n"), std::string::npos) << "empty line logged";
  EXPECT_NE(log.find(tag + "failed with exit status 3."), std::string::npos) << log;
  EXPECT_EQ(log.find("background process complete"), std::string::npos) << log;
}

TEST_F(BackgroundCommandTest, EndOfOutputIsNotTheEndOfTheCommand) {
  // The command closes its output at once but keeps running, so reaching the end of output must
  // not count as the end of the command.
  const std::string cmd = "exec >/dev/null; for i in $(seq 100); do [ -e '" + flag + "' ] && break; sleep 0.05; done";
  ASSERT_EQ(app.BackgroundProcess(cmd), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(app.IsProcessStillRunning(false));
  root.Write("go", "");
  const std::string log = PollToEnd();
  EXPECT_EQ(app.procstatus, 0);
  // An exit status of 0 gives the completion message and not the failure message.
  EXPECT_NE(log.find("[BGPROC: " + cmd + "] is not running anymore, background process complete.\n"), std::string::npos);
}

TEST_F(BackgroundCommandTest, SecondCommandWaitsForTheFirst) {
  const std::string first = "sleep 0.2; echo first";
  ASSERT_EQ(app.BackgroundProcess(first), 0);
  testing::internal::CaptureStdout();
  ASSERT_EQ(app.BackgroundProcess("echo second"), 0);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Another background process is running (" + first + ")"), std::string::npos);
  // The second call returns only after the first command has ended, so the first command's output
  // is logged before the second one starts.
  EXPECT_LT(log.find("[BGPROC: " + first + "] first"), log.find("SApp::BackgroundProcess(echo second)"));
  EXPECT_EQ(app.proccmdstr, "echo second");
  EXPECT_NE(PollToEnd().find("[BGPROC: echo second] second"), std::string::npos);
}

TEST_F(BackgroundCommandTest, ArgumentVectorReachesTheProgramUnchanged) {
  // Quotes, a semicolon, $HOME and backticks must reach printf as one literal argument, with no
  // shell expanding them.
  const Argv argv = {"printf", "%s\\n", "a 'b'; echo $HOME `id`"};
  ASSERT_EQ(app.BackgroundProcess(argv), 0);
  const std::string log = PollToEnd();
  EXPECT_NE(log.find("] a 'b'; echo $HOME `id`\n"), std::string::npos) << log;
  EXPECT_EQ(app.procstatus, 0);
}

TEST_F(BackgroundCommandTest, ProgramThatCannotStartIsReportedAsFailed) {
  ASSERT_EQ(app.BackgroundProcess(Argv{root.Path("no-such-program")}), 0);
  const std::string log = PollToEnd();
  // A program that cannot be executed ends with status -1.
  EXPECT_EQ(app.procstatus, -1);
  EXPECT_NE(log.find("failed with exit status -1"), std::string::npos) << log;
}

TEST_F(BackgroundCommandTest, SyncIsLoggedOnlyWhenItEnds) {
  mrlib::ProcessRecorder recorder;
  testing::internal::CaptureStdout();
  ASSERT_EQ(app.BackgroundProcess("/bin/sync"), 0);
  // Under the recorder the command ends at once; no start line is logged for /bin/sync, only the
  // completion message.
  EXPECT_FALSE(app.IsProcessStillRunning(true));
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(log, "[BGPROC: /bin/sync] is not running anymore, background process complete.\n");
  // A command given as a single string is run through "/bin/sh -c".
  EXPECT_EQ(recorder.runs, (std::vector<Argv>{{"/bin/sh", "-c", "/bin/sync"}}));
}

}  // namespace
