#pragma once
#include <string>

#include "model/QuiltManager.h"
#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class Label;
}  // namespace widgets
}  // namespace gui

// Asks on the keyboard for the name under which a pattern, a block or the
// open quilt is stored, then starts the store: a pattern or block is baked
// and named and the catalog chooser takes over; the work-in-progress quilt is
// re-filed under its new name; with "filetype" set a pattern is exported as a
// DXF drawing and a quilt written as a share copy, both handed to the USB
// transfer. Shown with the kind ("Pattern", "Block", "Quilt") and an optional
// mode for the catalog chooser ("Move" hides Back).
class Save : public Screen {
 public:
  Save();

  void CreateScreen() override;
  bool OnShow(bool back) override;
  void OnHide(bool back) override;

  void KeyboardClick(std::string key);

  // The name as typed so far.
  std::string inputBuf;

 private:
  void ShowName();
  void Store();
  bool Refused(const std::string& name);
  void ShowCatalogChooser();

  // --- the stores (SaveStore.cpp) ---
  void StorePattern(PatternManagerPtr pattern, const std::string& name);
  void StoreBlock(const std::string& name);
  void ShareQuilt(const std::string& name);
  void RenameWorkInProgress(const std::string& name);
  // True when the drawing was written and handed to the USB transfer.
  bool ExportDxf(const PatternManager& pattern, const std::string& name);

  gui::widgets::Label* savelabel;
};
