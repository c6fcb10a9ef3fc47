#include "screens/transfer/USBLoadImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "support/AppFixture.h"
#include "support/FileTree.h"
#include "support/UsbDrive.h"

namespace {

using gui::widgets::ScriptedAnswers;
using Lines = std::vector<std::string>;
namespace stdfs = std::filesystem;

using testsupport::Contains;
using testsupport::ReadFile;

// The picture import with a drive in the stand-in, mounted, and room on the
// disk unless a test says otherwise.
class USBLoadImageTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    screen = dynamic_cast<USBLoadImage*>(Glob::ifmgr->GetScreen("USBLoadImage").get());
    ASSERT_NE(screen, nullptr);
    drive.mounted = true;
  }
  void TearDown() override {
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }

  // A picture made by ImageMagick on the drive: `spec` is what convert is
  // given before the output name, `kind` a format prefix of that name.
  void MakePicture(const std::string& name, const std::string& spec, const std::string& kind = "") {
    stdfs::create_directories(drive.Path("images"));
    // The kind goes in front of the whole path, as in "PNG8:" + path, so convert takes the format
    // from the prefix while the file name keeps its own extension.
    const std::string output = kind + drive.Path("images/" + name);
    ASSERT_EQ(0, std::system(("convert " + spec + " '" + output + "'").c_str())) << name;
  }
  std::string Imported(const std::string& name) { return root->Root().Path("userdata/images/" + name); }

  Lines Import() {
    EXPECT_TRUE(screen->OnShow(false));
    // At most five ticks; the mode must reach Unmount within them.
    for (int i = 0; i < 5 && screen->usbloadmode != USBLoadImage::Unmount; ++i) screen->OnThreadLoop();
    EXPECT_EQ(screen->usbloadmode, USBLoadImage::Unmount);
    return screen->lines;
  }

  testsupport::UsbDriveStandIn drive;
  // Default free space, enough for every check unless a test installs its own reading.
  testsupport::ScopedFreeSpace space{5000};
  USBLoadImage* screen = nullptr;
};

// Covers upper-, lower- and mixed-case extensions, and PNG palette, 16-bit and alpha variants
// alongside a progressive JPEG. Each picture is expected byte for byte, so imports are copied
// rather than re-encoded.
TEST_F(USBLoadImageTest, DecodablePicturesOfEveryKindArriveByteEqualAndOthersAreNamed) {
  const std::string rgb = "-size 8x6 gradient:red-blue";
  struct Picture {
    std::string name, spec, kind;
  };
  const std::vector<Picture> pictures = {
      {"PHOTO.JPG", rgb, ""},
      {"photo.Png", rgb, "PNG:"},
      {"photo.jpeg", rgb, ""},
      {"photo.JPEG", rgb, "JPEG:"},
      {"a.png", rgb, ""},
      {"palette.png", rgb + " -colors 4", "PNG8:"},
      {"deep.png", rgb + " -depth 16", "PNG48:"},
      {"alpha.png", rgb + " -alpha set -channel A -evaluate set 50%", "PNG32:"},
      {"progressive.jpg", rgb + " -interlace Plane", ""},
  };
  for (const Picture& picture : pictures) MakePicture(picture.name, picture.spec, picture.kind);
  Lines lines = Import();
  EXPECT_EQ(lines.back(), "Image Transfer(s) complete.");
  for (const Picture& picture : pictures)
    EXPECT_EQ(ReadFile(Imported(picture.name)), ReadFile(drive.Path("images/" + picture.name))) << picture.name;

  // The status box keeps the newest eleven lines: the refusals get a run of their own.
  drive.Pull();
  // The drive is reinserted and mounted for a second, separate run.
  drive.inserted = drive.mounted = true;
  MakePicture("photo.gif", rgb);
  drive.Write("images/x.png", "not a picture");
  drive.Write("images/.png", "too short a name");
  drive.Write("images/sub/inner.png", "");
  lines = Import();
  // The first and last lines stay in place; the refusals in between come in listing order, so they
  // are sorted before comparing.
  std::sort(lines.begin() + 1, lines.end() - 1);
  EXPECT_EQ(lines, (Lines{"Waiting for USB Drive", "Invalid extension for: 'photo.gif'",
                          "Unable to load image: 'x.png'", "No pictures or images were loaded..."}));
  EXPECT_FALSE(stdfs::exists(Imported("x.png")));
  EXPECT_FALSE(stdfs::exists(Imported(".png")));
  EXPECT_FALSE(stdfs::exists(Imported("sub")));
}

// A drive without an images folder gets one, and the run ends with a prompt. A later run copies
// pictures put into the new folder.
TEST_F(USBLoadImageTest, ADriveWithoutAnImagesFolderGetsOne) {
  const Lines lines = Import();
  EXPECT_TRUE(stdfs::is_directory(drive.Path("images")));
  EXPECT_EQ(lines, (Lines{"Waiting for USB Drive", "images directory did not exist on USB Drive.",
                          "Directory was created, please put images in there and try again",
                          "Remove USB and press back."}));

  MakePicture("a.png", "-size 2x2 xc:red");
  EXPECT_TRUE(Contains(Import(), "Copied over 'a.png'."));
  EXPECT_TRUE(stdfs::exists(Imported("a.png")));
}

TEST_F(USBLoadImageTest, SpaceIsCheckedBeforeEveryTenthEntryAndTheImportStopsWhenItRunsOut) {
  for (int i = 0; i < 25; ++i) MakePicture("p" + std::to_string(i) + ".png", "-size 2x2 xc:red");
  int probes = 0;
  // The screen's opening check, then entries 0 and 10; at entry 20 the disk is full.
  testsupport::ScopedFreeSpace running([&probes] { return ++probes <= 3 ? 5000 : 100; });
  const Lines lines = Import();
  EXPECT_EQ(probes, 4);
  EXPECT_TRUE(Contains(lines, "You have run out of hard drive space."));
  EXPECT_EQ(std::distance(stdfs::directory_iterator(root->Root().Path("userdata/images")), {}), 20);
}

// A picture whose name is already in the library asks MBImportReplace. Skip keeps the library's
// file, and Replace copies the drive's one byte for byte.
TEST_F(USBLoadImageTest, APictureUnderAKnownNameIsReadAfreshAndReplacedOnlyWhenAsked) {
  MakePicture("a.png", "-size 2x2 xc:red");
  Import();
  const std::string red = ReadFile(Imported("a.png"));

  MakePicture("a.png", "-size 2x2 xc:blue");
  ScriptedAnswers::Script("MBImportReplace", "Skip");
  EXPECT_TRUE(Contains(Import(), "Kept the image folder's own: a.png"));
  EXPECT_EQ(ReadFile(Imported("a.png")), red);

  ScriptedAnswers::Script("MBImportReplace", "Replace");
  Import();
  EXPECT_EQ(ReadFile(Imported("a.png")), ReadFile(drive.Path("images/a.png")));

  // The same path, now not a picture: it is decoded again, not remembered.
  drive.Write("images/a.png", "no longer a picture");
  EXPECT_TRUE(Contains(Import(), "Unable to load image: 'a.png'"));
}

// Back after showing is expected to set the quit-modal flag.
TEST_F(USBLoadImageTest, BackEndsTheRunWithItsResult) {
  Glob::ifmgr->ShowScreen("MainMenu");
  ScriptedAnswers::Clear();
  screen->OnShow(false);
  screen->BackClick(nullptr);
  EXPECT_TRUE(screen->GetQuitModal());
}

}  // namespace
