#pragma once
#include <string>
#include <vector>

#include "gui/widgets/ScrollBar.h"
#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class ListBoxItem;
}  // namespace widgets
}  // namespace gui

// The catalog chooser: lists the catalogs of the library that the pending
// save names (context key "savemode") and, on Select, stores the selected
// patterns or blocks or the open quilt into the chosen catalog, or moves or
// copies every file of a whole catalog ("sourcedir") into it. The first row,
// "<New Catalog>", asks DirectoryCreator for a new catalog first. Saving the
// quilt also carries the work-in-progress roads: a backup under a new name,
// re-opening the work in progress, or starting a new one.
class DirectorySelector : public Screen {
 public:
  DirectorySelector();

  void CreateScreen() override;
  bool OnShow(bool back) override;
  void OnHide(bool) override {}
  bool OnBlit() override { return true; }

  bool BackClick(gui::widgets::Button* but);
  bool UpClick(gui::widgets::Button* but);
  bool DownClick(gui::widgets::Button* but);
  void ScrollBarChange(int newval);
  bool ListBoxSelect(gui::widgets::ListBoxItem* item, std::string itemname);
  bool SelectClick(gui::widgets::Button* but);

  // The library folder (with its final "/") of a "savemode" value; "" for a
  // value that names none.
  static std::string LibraryFolder(const std::string& savemode);
  // A library search names its copies "<name> @ <catalog>": the name before
  // the first " @ ", or the whole name when that would leave nothing.
  static std::string SearchResultName(const std::string& name);

  // The chosen row; cleared on every showing so that only a row of this
  // visit (or a catalog just created) can receive a store.
  std::string selecteddir;
  int listtop;
  int listlen;
  int selected;
  gui::widgets::ScrollBar<int>* scrollbar;

 private:
  void FillList(const std::string& folder, const std::string& savemode);
  void Preselect();

  // --- storing into the chosen catalog (DirectorySelectorStore.cpp) ---

  // The mode of this visit's arguments ("Move", "WIPSave", ...) when they
  // are exactly two and the first is `kind`; "" otherwise.
  std::string ModeFor(const std::string& kind) const;
  // False when the operator declined to overwrite `path`; the screen then
  // went back.
  bool ConfirmOverwrite(const std::string& path, const std::string& boxname, const std::string& name);
  void ShowSaveFailed(const std::string& what, const std::string& name);
  void StorePatterns(const std::string& catalogfolder);
  void StoreBlocks(const std::string& catalogfolder);
  void StoreQuilt(const std::string& catalogfolder);
  void ReopenWorkInProgress();
  void StartNewWorkInProgress();

  // --- whole catalogs (DirectorySelectorTransfer.cpp) ---

  void TransferCatalog(const std::string& savemode, const std::string& catalog);
};
