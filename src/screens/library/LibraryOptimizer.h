#pragma once
#include <string>
#include <vector>

#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class MultiLineEdit;
}  // namespace widgets
}  // namespace gui

// Reclaims disk space by loading every pattern, block and quilt file of the
// library and writing it back with its point lists thinned. It reports the
// size of the library, asks before it starts, lists what it did and ends
// with the space used before and after. One file is rewritten per idle step,
// each through the safe writers, so the screen stays live and an interrupted
// run leaves every file whole.
class LibraryOptimizer : public Screen {
 public:
  LibraryOptimizer();

  void CreateScreen() override;
  bool OnShow(bool) override;
  bool OnThreadLoop() override;
  void OnHide(bool) override;
  bool OnBlit() override;

  // Adds a line to the status text, which keeps the newest 11.
  void AddLine(const std::string& line);

  // What rewriting one library file did.
  struct FileResult {
    enum Outcome { Skipped, NotLoaded, NotWritten, Rewritten };
    Outcome outcome;
    long before;  // sizes in bytes
    long after;
  };
  // Loads the pattern, block or quilt file, thins it and writes it back in
  // place. Empty files and other kinds are skipped; a file that does not load
  // or cannot be written stays as it was.
  static FileResult OptimizeFile(const std::string& path);
  // Megabytes the library takes; -1 when it cannot be measured.
  static int LibraryMegabytes();

  gui::widgets::MultiLineEdit* mledit;
  std::vector<std::string> lines;
  // 0 idle, 1 rewriting the library, 2 report due, 3 finished.
  int lomode;
  int userdataspaceinitial;
  std::vector<std::string> filelist;
  int np, nb, nq;

 private:
  // The questions before the work; false when the operator declined.
  bool AskToStart();
  // The first step of a rewrite: the old synchronise backup and the listing.
  void ListLibrary();
  void RewriteFile(const std::string& path);
  void Report();

  bool listed;      // filelist holds this run's listing
  size_t nextfile;  // the entry of filelist the next step rewrites
};
