/*
 * Copies pictures from the drive's "images" folder into the program's image folder. DoWork makes
 * sure both folders exist, creating the drive's folder for the operator when it is missing and
 * stopping there. ImportPictures walks the files with a periodic free-space check, and
 * ImportPicture filters by extension, test-decodes each picture, then installs its bytes, setting
 * `loaded` only when a file actually lands. The closing messages depend on that flag.
 */
#include "screens/transfer/USBLoadImage.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/DideveRid.h"
#include "mrlib/filesystem.h"
#include "mrlib/paths.h"
#include "sdl/sdl.h"

namespace fs = mrlib::filesystem;

namespace {

std::string SourceFolder() { return mrlib::UsbDrivePath() + "/images"; }
std::string ImageFolder() { return mrlib::ProgramRoot() + "userdata/images"; }

// Lowercases only the name's tail, so `ending` must be lowercase: "PHOTO.JPG" matches ".jpg".
bool EndsWithIgnoringCase(const std::string& name, const std::string& ending) {
  if (name.size() < ending.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - ending.size() + i])) != ending[i]) return false;
  return true;
}

bool IsPictureName(const std::string& name) {
  return EndsWithIgnoringCase(name, ".png") || EndsWithIgnoringCase(name, ".jpg") ||
         EndsWithIgnoringCase(name, ".jpeg");
}

}  // namespace

USBLoadImage::USBLoadImage() : UsbTransferScreen("USBLoadImage", Modal, "Load Pictures/Images from USB Drive") {}

bool USBLoadImage::BackClick(gui::widgets::Button*) {
  QuitModal("test");
  return true;
}

void USBLoadImage::DoWork() {
  usbloadmode = Unmount;
  // With no folder on the drive, one is created there for the operator to fill, and nothing is
  // copied on this visit.
  if (!fs::exists(SourceFolder())) {
    fs::create_directory(SourceFolder());
    SetInstructions("No Images available for copy.", false);
    AddLine("images directory did not exist on USB Drive.");
    AddLine("Directory was created, please put images in there and try again");
    AddLine("Remove USB and press back.");
    return;
  }
  // The error is ignored because the is_directory check below decides whether the destination is
  // usable.
  std::error_code ignored;
  std::filesystem::create_directories(ImageFolder(), ignored);
  if (!fs::is_directory(ImageFolder())) {
    AddLine("Image Destination Directory is invalid.");
    return;
  }
  ImportPictures();
  if (loaded) {
    AddLine("Image Transfer(s) complete.");
    SetInstructions("Image Transfer is complete, please wait...", true);
  } else {
    AddLine("No pictures or images were loaded...");
    SetInstructions("Please wait...", true);
  }
}

void USBLoadImage::ImportPictures() {
  int entry = 0;
  for (const std::string& file : fs::listdir(SourceFolder(), true, false)) {
    // Checks at the first entry and then every kEntriesPerSpaceCheck entries, folders included;
    // sync flushes pending writes so the free-space figure is current.
    if (entry++ % kEntriesPerSpaceCheck == 0) {
      sync();
      if (DideveRid::FreeHDSpaceMegs() < kMinFreeMegs) {
        AddLine("You have run out of hard drive space.");
        AddLine("Please run Library Optimizer and reload.");
        return;
      }
    }
    if (!fs::is_directory(file)) ImportPicture(file);
  }
}

void USBLoadImage::ImportPicture(const std::string& file) {
  const std::string name = fs::leaf(file);
  // Names of four characters or fewer, such as ".png", are skipped without a message.
  if (name.size() <= 4) return;
  printf("full string: '%s'  extension: '%s'\n", file.c_str(), file.substr(file.size() - 4).c_str());
  if (!IsPictureName(name)) {
    AddLine("Invalid extension for: '" + name + "'");
    return;
  }
  // Only files the SDL layer can decode are copied, so a misnamed or damaged file is reported and
  // left behind.
  if (!sdl::imagedecodes(file)) {
    AddLine("Unable to load image: '" + name + "'");
    return;
  }
  std::string bytes;
  // A file that cannot be read counts as a failed install.
  const InstallResult result =
      ReadBytes(file, &bytes) ? InstallFile(ImageFolder() + "/" + name, bytes) : InstallFailed;
  switch (result) {
    case Installed:
      AddLine("Copied over '" + name + "'.");
      loaded = true;
      break;
    case KeptOld:
      AddLine("Kept the image folder's own: " + name);
      break;
    case InstallFailed:
      AddLine("Copy of image file: '" + name + "' failed.");
      break;
  }
}
