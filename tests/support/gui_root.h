#pragma once
#include <string>

#include "TempRoot.h"

namespace testsupport {

// A throw-away program root with the program data laid out by
// scripts/install-data.sh (images and fonts). While it lives it is also the
// working directory, as the program's root is at run time.
class GuiRoot {
 public:
  GuiRoot();
  ~GuiRoot();
  GuiRoot(const GuiRoot&) = delete;
  GuiRoot& operator=(const GuiRoot&) = delete;

  const TempRoot& Root() const { return root; }
  std::string Path(const std::string& relative) const { return root.Path(relative); }

 private:
  TempRoot root;
  std::string previouscwd;
};

}  // namespace testsupport
