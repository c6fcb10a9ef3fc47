/*
 * Tests the background-picture chooser: how it lists the image folder, the size and placement of
 * the preview, deletion after confirmation, importing more pictures, and what selecting or leaving
 * writes into the quilt's background record. Start calls EventShowHandler directly, so the list
 * and buttons can be inspected without an event loop. RunWith goes through RunModal with a
 * scripted action. Pictures are made with ImageMagick convert in the images folder that SetUp
 * creates, and stdout is captured so that Log can find message-box and RunModal trace lines.
 */
#include "screens/transfer/SelectBackgroundImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/PatternManager.h"
#include "model/QuiltManager.h"
#include "support/AppFixture.h"
#include "support/StandInScreen.h"

namespace {

using gui::widgets::ScriptedAnswers;
typedef std::vector<std::string> Rows;
namespace stdfs = std::filesystem;

const char kImages[] = "userdata/images/";

// The picture chooser over an empty quilt on the 768 x 682 View, with the
// import standing in and the image folder filled by each test.
class SelectBackgroundImageTest : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    testsupport::StandInScreen("USBLoadImage", Screen::Modal);
    screen = dynamic_cast<SelectBackgroundImage*>(Glob::ifmgr->GetScreen("SelectBackgroundImage").get());
    ASSERT_NE(screen, nullptr);
    // An empty name gives the folder's own path.
    stdfs::create_directories(Image(""));
    testing::internal::CaptureStdout();
  }
  void TearDown() override {
    const std::string out = testing::internal::GetCapturedStdout();
    if (HasFailure()) fputs(out.c_str(), stderr);
    ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }

  std::string Image(const std::string& name) { return root->Root().Path(kImages + name); }
  // A picture of one colour, made as an operator's file would be.
  void Picture(const std::string& name, int w, int h, const std::string& colour = "red") {
    const std::string command =
        "convert -size " + std::to_string(w) + "x" + std::to_string(h) + " xc:" + colour + " '" + Image(name) + "'";
    ASSERT_EQ(0, system(command.c_str())) << command;
  }
  std::string Log() {
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    return out;
  }
  // Starts a run as RunModal does, without its event loop.
  void Start() { ASSERT_TRUE(screen->EventShowHandler(false, {})); }
  // One name per list row: a file name, or "<No Images>" when the folder holds nothing.
  Rows Shown() {
    Rows rows;
    for (gui::widgets::Widget* row : screen->listbox->GetChildren()) rows.push_back(row->GetName());
    return rows;
  }
  gui::widgets::Button* Button(const std::string& name) {
    return static_cast<gui::widgets::Button*>(screen->FindChildWidget("SelectBackgroundImage." + name));
  }
  // Emits the click signal directly, with the button as its sender.
  void Click(const std::string& name) { Button(name)->sigClick(Button(name)); }
  // A run of the screen in which `action` happens, then the run ends
  // unless the action ended it; the run's result.
  std::string RunWith(std::function<void()> action) {
    ScriptedAnswers::Script("SelectBackgroundImage", "", action);
    std::string result = "unset";
    EXPECT_TRUE(Glob::ifmgr->RunModal("SelectBackgroundImage", &result, {}));
    return result;
  }
  std::string RunAndClick(const std::string& button) {
    return RunWith([this, button] { Click(button); });
  }

  SelectBackgroundImage* screen = nullptr;
};

TEST_F(SelectBackgroundImageTest, ListsTheFolderAndPreviewsTheFirstPicture) {
  Picture("a.png", 40, 30);
  const struct {
    int files;
    int scrollmax;
  } cases[] = {{1, 0}, {7, 0}, {12, 5}};
  for (const auto& c : cases) {
    // Copies are overwritten across cases, so each case has exactly c.files pictures.
    for (int i = 1; i < c.files; ++i)
      stdfs::copy_file(Image("a.png"), Image("copy" + std::to_string(i) + ".png"),
                       stdfs::copy_options::overwrite_existing);
    Start();
    EXPECT_EQ(int(Shown().size()), c.files);
    // The expected maxima fit seven visible rows: 7 files need no scrolling, and 12 files give 12
    // − 7 = 5.
    EXPECT_EQ(screen->scrollbar->GetMax(), c.scrollmax) << c.files;
    // The first row's full path is loaded as soon as the run starts.
    EXPECT_EQ(screen->curfilename, Image(Shown()[0])) << "the first row is loaded";
    EXPECT_NE(screen->viewsurf, nullptr);
    EXPECT_FALSE(Button("select.but")->IsDisabled());
    EXPECT_FALSE(Button("deleteimage.but")->IsDisabled());
  }
}

TEST_F(SelectBackgroundImageTest, AnEmptyOrMissingFolderOffersNothingToChoose) {
  for (bool missing : {false, true}) {
    // The second pass removes the folder entirely; the screen must treat that like an empty
    // folder.
    if (missing) stdfs::remove_all(Image(""));
    Start();
    EXPECT_EQ(Shown(), Rows{"<No Images>"});
    EXPECT_TRUE(Button("select.but")->IsDisabled());
    EXPECT_TRUE(Button("deleteimage.but")->IsDisabled());
    EXPECT_EQ(screen->viewsurf, nullptr);
    EXPECT_EQ(screen->scrollbar->GetMax(), 0);
  }
}

TEST_F(SelectBackgroundImageTest, PreviewFitsTheViewAboveItsFreeStrip) {
  const struct {
    int w, h;
    int pw, ph;
  } cases[] = {
      {768, 628, 691, 565},   // exactly 0.9
      {384, 314, 691, 565},   // enlarged
      {1536, 628, 691, 283},  // the width decides
  };
  for (const auto& c : cases) {
    const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
    Picture(name, c.w, c.h, "blue");
    screen->LoadImage(Image(name));
    ASSERT_NE(screen->viewsurf, nullptr);
    EXPECT_NEAR(screen->viewsurf->w, c.pw, 1) << name;
    EXPECT_NEAR(screen->viewsurf->h, c.ph, 1) << name;
    stdfs::remove(Image(name));
  }
  Picture("wide.png", 768, 628, "blue");
  RunWith([&] {
    view->Update();
    const gui::core::Rect r = screen->viewrect;
    // The preview is centred across the 768-pixel width and within the 628 pixels above the strip.
    EXPECT_EQ(r.x, (768 - r.w) / 2);
    EXPECT_EQ(r.y, (682 - 54 - r.h) / 2);
  });
}

TEST_F(SelectBackgroundImageTest, DeleteRemovesThePictureOnlyAfterYes) {
  for (const char* answer : {"No", "Yes"}) {
    Picture("only.png", 8, 8);
    Start();
    // "No" comes first and leaves the file in place; "Yes" then deletes it, and the row list falls
    // back to "<No Images>".
    ScriptedAnswers::Script("MBConfirmDeleteImage", answer);
    Click("deleteimage.but");
    const bool deleted = std::string(answer) == "Yes";
    EXPECT_EQ(stdfs::exists(Image("only.png")), !deleted) << answer;
    EXPECT_EQ(Shown(), deleted ? Rows{"<No Images>"} : Rows{"only.png"}) << answer;
    EXPECT_EQ(Button("select.but")->IsDisabled(), deleted) << answer;
  }
}

TEST_F(SelectBackgroundImageTest, LoadImageListsTheImportedPicturesAgain) {
  Picture("b.png", 8, 8);
  // The import's scripted run creates a second picture, so the count of 2 shows that the list is
  // read again after the import.
  ScriptedAnswers::Script("USBLoadImage", "", [this] { Picture("a.png", 8, 8); });
  Start();
  Click("loadnew.but");
  EXPECT_EQ(Shown().size(), 2u);
  EXPECT_NE(Log().find("IFMGR::RunModal(USBLoadImage)"), std::string::npos);
  EXPECT_EQ(screen->curfilename, Image(Shown()[0]));
}

TEST_F(SelectBackgroundImageTest, SelectPutsThePictureAtTheQuiltCentreWithFreshPlacement) {
  Picture("photo.png", 30, 20);
  PatternManager* low = new PatternManager;
  low->AddPoint(10, 5);
  low->AddPoint(15, 12);
  PatternManager* high = new PatternManager;
  high->AddPoint(22, 20);
  high->AddPoint(30, 25);
  const struct {
    std::vector<PatternManager*> patterns;
    float x, y;
  } cases[] = {{{}, 0, 0}, {{low, high}, 20, 15}};
  for (const auto& c : cases) {
    for (PatternManager* p : c.patterns) Glob::qmgr->Add(p);
    QuiltManager::BGImage& bg = Glob::qmgr->bgimage;
    // Placement values are set before each selection, so the checks after it show that selecting
    // resets scale, rotation and transparency and clears the zoomed copy.
    bg.scale = 40;
    bg.rotation = 30;
    bg.transparency = "High";
    EXPECT_EQ(RunAndClick("select.but"), "");
    EXPECT_EQ(bg.img, screen->imgsurf);
    ASSERT_NE(bg.img, nullptr);
    EXPECT_EQ(bg.img->w, 30) << "the full picture, not the preview";
    EXPECT_FLOAT_EQ(bg.center.x, c.x);
    EXPECT_FLOAT_EQ(bg.center.y, c.y);
    EXPECT_FLOAT_EQ(bg.scale, 100);
    EXPECT_FLOAT_EQ(bg.rotation, 0);
    EXPECT_EQ(bg.transparency, "None");
    EXPECT_EQ(bg.zoomedimg, nullptr);
  }
}

TEST_F(SelectBackgroundImageTest, BackAndAFailedSelectLeaveTheRecordAsItWas) {
  // A file that is not a picture, so Select finds no loaded image.
  root->Root().Write(std::string(kImages) + "notes.txt", "not a picture");
  QuiltManager::BGImage& bg = Glob::qmgr->bgimage;
  bg.scale = 40;
  bg.center = entities::Point(3, 4);

  Start();
  // The "No image is selected" popup takes its answer from the MBConfirmDeleteImage script.
  ScriptedAnswers::Script("MBConfirmDeleteImage", "OK");
  Click("select.but");
  EXPECT_FALSE(screen->GetQuitModal()) << "the run goes on";
  EXPECT_NE(Log().find("MessageBox::Popup(No image is selected,,  please select an image., OK, , )"),
            std::string::npos)
      << "the box can be touched away";

  // Back after the failed Select must leave the picture, scale and centre as they were set above.
  EXPECT_EQ(RunAndClick("back.but"), "");
  EXPECT_EQ(bg.img, nullptr);
  EXPECT_FLOAT_EQ(bg.scale, 40);
  EXPECT_FLOAT_EQ(bg.center.x, 3);
  EXPECT_FLOAT_EQ(bg.center.y, 4);
}

}  // namespace
