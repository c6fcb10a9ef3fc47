/*
 * Tests hardware model detection and the system probes. A model file under a temporary system
 * root, named by the MARLO_SYSROOT environment variable, decides the model when its number is in
 * range; otherwise the kernel release decides. Detection stores its result in DideveRid::hwver and
 * reuses it, so each case resets that value to Unknown first. The memory tests read a written
 * meminfo report when the machine's free command has no buffers/cache line.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "app/DideveRid.h"
#include "mrlib/filesystem.h"
#include "mrlib/process.h"
#include "support/TempRoot.h"

namespace {

// Machine files under a throw-away system root, and the model detected anew.
class HardwareModelTest : public ::testing::Test {
 protected:
  // hwver is reset before and after each test, so every detection starts fresh and no result leaks
  // into other tests.
  void SetUp() override { DideveRid::hwver = Unknown; }
  void TearDown() override { DideveRid::hwver = Unknown; }

  testsupport::TempRoot root;
  testsupport::ScopedEnv sysroot{"MARLO_SYSROOT", root.Path("sys")};
};

TEST_F(HardwareModelTest, ModelFileDecidesWhenInRange) {
  struct Case {
    const char* content;
    int model;
  } cases[] = {{"15\n", MSSurfacePro3}, {"42", 42}, {"254\nextra\n", 254}, {"1", Zrt150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    DideveRid::hwver = Unknown;
    root.Write("sys/etc/vl/hwver", c.content);
    EXPECT_EQ(DideveRid::DetermineHWVersion(), c.model);
    EXPECT_EQ(DideveRid::hwver, c.model);
  }
}

TEST_F(HardwareModelTest, OutOfRangeOrMissingModelFileFallsBackToTheKernel) {
  const int kernelmodel = [] {
    DideveRid::hwver = Unknown;
    return DideveRid::DetermineHWVersion();  // no model file yet
  }();
  EXPECT_NE(kernelmodel, Unknown);
  // Zero, 255, a negative number, empty text and non-numeric text all fall back to the kernel's
  // model, so the accepted range tested is 1 to 254.
  for (const char* content : {"0", "255", "-3", "", "model"}) {
    SCOPED_TRACE(content);
    DideveRid::hwver = Unknown;
    root.Write("sys/etc/vl/hwver", content);
    EXPECT_EQ(DideveRid::DetermineHWVersion(), kernelmodel);
  }
}

TEST_F(HardwareModelTest, DetectionRunsOnce) {
  root.Write("sys/etc/vl/hwver", "15");
  ASSERT_EQ(DideveRid::DetermineHWVersion(), 15);
  root.Write("sys/etc/vl/hwver", "9");
  // hwver was not reset, so the second call returns the stored 15 and does not read the new file.
  EXPECT_EQ(DideveRid::DetermineHWVersion(), 15);
}

TEST(KernelReleaseTest, PrefixesNameTheOlderModels) {
  struct Case {
    const char* release;
    int model;
  } cases[] = {
      {"2.6.14\n", Zrt150},           {"2.6.14-rc1", Zrt150},
      {"2.6.22.1-omap1", Archos57},   {"2.6.38-8-generic-pae", AsusEP121},
      {"2.6.38-8-generi", Zrt250},    {"3.2.0", Zrt250},
      {"", Zrt250},
  };
  // Only exact prefixes count: the full "2.6.38-8-generic-pae" gives one model, the shortened
  // "generi" form gives the default, and so do "3.2.0" and empty text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    EXPECT_EQ(HWVerForKernelRelease(c.release), c.model);
  }
}

TEST_F(HardwareModelTest, MemoryFallsBackToTheKernelReportWithoutBuffersLine) {
  // Without a "buffers/cache" line from "free" the kernel's own report is
  // read: (MemFree + Buffers + Cached) / 1024, SwapCached ignored.
  if (!mrlib::filesystem::runproctostring("free -m |grep \"buffers/cache\"", 0).empty())
    GTEST_SKIP() << "this machine's free still prints buffers/cache";
  root.Write("sys/proc/meminfo",
             "MemTotal:  8000000 kB\nMemFree:  100000 kB\nBuffers:   2400 kB\n"
             "Cached:   50000 kB\nSwapCached:  999999 kB\n");
  // Sums 100000 + 2400 + 50000 = 152400 kB, and integer division by 1024 gives 148.
  EXPECT_EQ(DideveRid::FreeMem(), (100000 + 2400 + 50000) / 1024);
}

// The machine the run command and the end-to-end roads lay out has the
// memory the library browser asks for before it opens a file.
TEST_F(HardwareModelTest, RunLayoutHasMemoryToOpenLibraryFiles) {
  if (!mrlib::filesystem::runproctostring("free -m |grep \"buffers/cache\"", 0).empty())
    GTEST_SKIP() << "this machine's free still prints buffers/cache";
  // The install script lays out the system root under the temporary path and must exit with status
  // 0.
  ASSERT_EQ(0, mrlib::runprocess({"bash", testsupport::SourceDir() + "scripts/install-sysroot.sh", root.Path("sys")})
                   .status);
  EXPECT_GT(DideveRid::FreeMem(), 100);
}

TEST(SystemProbeTest, ProbesReadThisMachine) {
  const int open = DideveRid::NumFilesOpen();
  ASSERT_GT(open, 0);
  FILE* extra = fopen("/dev/null", "r");
  // Opening one file raises the count by exactly one, so the probe counts this process's open
  // files.
  EXPECT_EQ(DideveRid::NumFilesOpen(), open + 1);
  fclose(extra);

  const int freepercent = DideveRid::FreeHDSpacePercent();
  // The free disk space percentage must lie between 0 and 100 inclusive.
  EXPECT_GE(freepercent, 0);
  EXPECT_LE(freepercent, 100);
  EXPECT_GE(DideveRid::FreeHDSpaceMegs(), 0);
  EXPECT_GT(DideveRid::FreeMem(), 0);
}

}  // namespace
