#pragma once
#include <string>

#include "screens/base/Screen.h"

// Asks on the keyboard for the name of a new catalog in the library that the
// pending save names ("savemode"), creates the folder and hands its name back
// as the modal result; Back hands back "". Names the system keeps for itself,
// names that exist and names that cannot be folder names are refused with a
// message, the typed text kept for editing.
class DirectoryCreator : public Screen {
 public:
  DirectoryCreator();

  void CreateScreen() override;
  bool OnBlit() override { return true; }
  bool OnShow(bool back) override;
  void OnHide(bool) override {}

  void KeyboardClick(std::string key);

  std::string inputBuf;

 private:
  void ShowName();
  // Creates the catalog and ends the run, or tells the operator why not.
  void Create();
  void Refuse(const std::string& boxname, const std::string& line1);
};
