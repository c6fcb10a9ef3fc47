// What "ent" on the save screen stores: a named pattern or block for the
// catalog chooser, the share copy of the quilt, the renamed work in progress,
// and the DXF drawing of a pattern.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "model/BlockManager.h"
#include "model/DxfDrawing.h"
#include "model/PatternManager.h"
#include "mrlib/SafeName.h"
#include "mrlib/filesystem.h"
#include "mrlib/paths.h"
#include "mrlib/safefile.h"
#include "screens/library/Save.h"
#include "screens/base/WorkInProgress.h"

namespace fs = mrlib::filesystem;

namespace {

const char kDxfHeader[] = "data/header.tmp";

void Tell(const std::string& boxname, const std::string& line1, const std::string& line2,
          const std::string& button) {
  gui::widgets::MessageBox box(boxname, true);
  box.Popup(line1, line2, button, "", "");
}

// The object's placement goes into its points before it is named and stored.
void BakeAndName(PointManager& object, const std::string& name) {
  object.CalcTrans(0);
  object.CommitTrans();
  object.SetName(name);
}

// Every file of the work-in-progress catalog but `keep`.
void RemoveOtherWorkInProgress(const std::string& keep) {
  for (const std::string& entry : fs::listdir(std::string(kWorkInProgressFolder) + "/", true, false))
    if (fs::leaf(entry) != keep && !fs::is_directory(entry)) fs::remove(entry);
}

}  // namespace

void Save::StorePattern(PatternManagerPtr pattern, const std::string& name) {
  BakeAndName(*pattern, name);
  if (!Glob::ifmgr->GetAll("filetype").empty() && ExportDxf(*pattern, name)) return;
  ShowCatalogChooser();
}

void Save::StoreBlock(const std::string& name) {
  printf("Save::KeyboardClick() Setting name to '%s' and saving\n", name.c_str());
  QuiltManager& quilt = *Glob::qmgr;
  if (quilt.curblocks.empty()) {
    printf("Save::KeyboardClick() curblocks.size() is 0, no block to save\n");
    return;
  }
  BakeAndName(*quilt.curblocks[0], name);
  ShowCatalogChooser();
}

// The copy carries the typed name and no work-in-progress flag; the open
// quilt keeps its own name and state.
void Save::ShareQuilt(const std::string& name) {
  QuiltManager& quilt = *Glob::qmgr;
  const std::string file = mrlib::safefilename(name, ".vlq");
  const std::string folder = mrlib::ProgramRoot() + "tmp";
  if (!fs::exists(folder)) fs::create_directory(folder);
  const std::string path = mrlib::pathinside(folder, name, ".vlq");
  const std::string ownname = quilt.GetName();
  quilt.SetName(name);
  const bool written = !path.empty() && WriteQuiltFlagged(quilt, path, false) == 0;
  quilt.SetName(ownname);
  if (!written) {
    printf("Save::KeyboardClick() could not write the share copy '%s'\n", path.c_str());
    Tell("MBSaveFailed", "The quilt could not be written:", name, "OK");
    ShowName();
    return;
  }
  Glob::ifmgr->currentmode = ShareQuiltMode;
  Glob::ifmgr->curContext->Set("filename", file);
  Glob::ifmgr->ShowScreen("USBLogCopy");
}

// The quilt is written under its new name first; only then do the other
// files leave the catalog, so a failed write keeps the old file.
void Save::RenameWorkInProgress(const std::string& name) {
  QuiltManager& quilt = *Glob::qmgr;
  if (screenargs.size() >= 2 && screenargs[1] == "Move") {
    quilt.SetName(name);
    ShowCatalogChooser();
    return;
  }
  const std::string ownname = quilt.GetName();
  quilt.SetName(name);
  quilt.SetWIP();
  if (!AutosaveWorkInProgress(quilt, "Save::KeyboardClick()")) {
    quilt.SetName(ownname);
    Tell("MBSaveFailed", "The quilt could not be saved:", name, "OK");
    ShowName();
    return;
  }
  RemoveOtherWorkInProgress(fs::leaf(WorkInProgressFile(quilt)));
  Tell("WIPMsg", quilt.GetName(), "was saved in the Work In Progress catalog.", "Continue");
  Glob::ifmgr->ShowScreen("DirectorySelector", "Quilt", "WIPBackup");
}

bool Save::ExportDxf(const PatternManager& pattern, const std::string& name) {
  const std::string file = mrlib::safefilename(name, ".dxf");
  std::ifstream headerfile(kDxfHeader, std::ios::binary);
  if (!headerfile) {
    printf("Save::KeyboardClick() Unable to open data/header.tmp for dxf file write\n");
    return false;
  }
  const std::string header((std::istreambuf_iterator<char>(headerfile)), std::istreambuf_iterator<char>());
  const std::string path = mrlib::pathinside(mrlib::ProgramRoot(), name, ".dxf");
  if (path.empty() || mrlib::writefilesafely(path, DxfDrawing(header, pattern.points)) != 0) {
    printf("Save::Keyboardclick() Could not open file for writing: '%s'\n", file.c_str());
    Tell("MBSaveFailed", "The drawing could not be written:", file, "OK");
    return false;
  }
  Glob::ifmgr->currentmode = RecordMode;
  Glob::ifmgr->curContext->Set("filename", file);
  Glob::ifmgr->ShowScreen("USBLogCopy");
  return true;
}
