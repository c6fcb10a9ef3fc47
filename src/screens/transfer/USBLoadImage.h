#pragma once
#include <string>

#include "screens/transfer/UsbTransfer.h"

// Copies pictures (.png, .jpg, .jpeg) from the drive's "images" folder into
// the system's image folder, each one decoded first so that only pictures
// the system can show arrive. Run modally by the background-picture and
// picture-pattern screens, which read the image folder again afterwards.
class USBLoadImage : public UsbTransferScreen {
 public:
  USBLoadImage();

  bool BackClick(gui::widgets::Button* but) override;

 protected:
  void DoWork() override;
  bool NeedsFreeSpace() const override { return true; }

 private:
  // Stops early once the disk has run out of space.
  void ImportPictures();
  void ImportPicture(const std::string& file);
};
