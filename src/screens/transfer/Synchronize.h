#pragma once
#include <SDL/SDL.h>

#include <string>
#include <vector>

#include "model/BlockManager.h"
#include "model/PatternManager.h"
#include "model/QuiltManager.h"
#include "screens/transfer/UsbTransfer.h"

// Brings the pattern, quilt and block libraries of the controller and of
// the data drive into agreement, on the USB transfer frame. Every run first
// mirrors the program data onto the drive, applies a new drive software
// package and renames catalogs whose names differ only in letter case. Then,
// by the first argument: "VLToDORN" or "DORNToVL" replaces the one side's
// libraries by the other's, or, without it, both sides get every file they
// miss and for each file whose copies differ the operator picks the copy to
// keep, keeps both or passes it over. A one-way transfer is copied into a
// staging folder first and replaces a library only when every file copied,
// so a failure leaves the destination as it was; a library whose source is
// missing is not touched.
class Synchronize : public UsbTransferScreen {
 public:
  // Answers of the prompt.
  enum Answer { NoAnswer = -1, KeepA = 0, KeepB = 1, Ignore = 2, KeepBoth = 3, Abandon = 10 };
  // Kinds of the prompt.
  enum DiffType { Different = 0, CaseMismatch = 1 };

  Synchronize();

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  bool OnShow(bool back) override;
  bool BackClick(gui::widgets::Button* but) override;

  // Renames catalogs of the controller's libraries whose names differ only
  // in letter case to ".1" and ".2" names.
  void CheckVLDirsForCaseMismatch();
  // Shows the two files side by side and waits for the operator's Answer.
  // `labela` and `labelb` name the side each file comes from.
  int ShowFiles(const std::string& filea, const std::string& fileb, int type);
  bool RenameClick(gui::widgets::Button* but);
  bool IgnoreClick(gui::widgets::Button* but);

  std::vector<std::string> ignorelist;  // lower-cased paths passed over this visit
  std::string bigmsg;                   // headline over the prompt
  int difftype = Different;
  int diffselected = NoAnswer;
  gui::core::Rect diffrecta, diffrectb;
  std::vector<PatternManagerPtr> diffpats;
  std::vector<QuiltManagerPtr> diffquilts;
  std::vector<BlockManagerPtr> diffblocks;
  std::string object;  // "pattern", "quilt" or "block"
  std::string labela = "VL:", labelb = "Dorn:";

  // The statistics of the last library pass.
  int copycount = 0, samecount = 0, synccount = 0, ignorecount = 0;

 protected:
  void WaitForDriveStep() override;
  void DoWork() override;
  void WaitUntilUnmountedStep() override;

 private:
  static constexpr char kBackButton[] = "Synchronize.back.but";
  struct Pass;
  enum FileResult { NextFile, SameFileAgain, AbandonPass };

  std::string Mode() const;
  void UpdateDriveSoftware(const std::string& base);
  void PrepareMode();
  // One-way: puts the staged libraries in place of the destination's, all
  // of them only when every file copied.
  void SwapInStaged(Pass& pass);
  // One library step of the pass; false when the operator abandoned it.
  bool RunStep(Pass& pass, int step);
  FileResult ProcessFile(Pass& pass, int step, std::vector<std::string>& files, size_t k,
                         const std::string& catalog);
  FileResult SettleCaseDuplicate(std::vector<std::string>& files, size_t k, size_t l, const std::string& dstcatalog);
  void SettleDifference(const std::string& curfile, const std::string& curdstfile, int answer);
  // Copies `from` over `to`; a status line when that failed.
  bool CopyOrReport(const std::string& from, const std::string& to);
  bool IsPromptOpen() const { return !diffpats.empty() || !diffquilts.empty() || !diffblocks.empty(); }
  void DrawBox(int index, const gui::core::Rect& box);
  void Answered(int answer);
};
