/*
 * Runs the background picture chooser. picturefolder::Fill fills the list and scroll bar and is
 * handed the delete and select buttons. Choosing a list item loads the picture into imgsurf and a
 * preview into viewsurf. OnBlit draws them through picturefolder::Draw and keeps the rectangle it
 * returns for the touch handler. Select puts imgsurf into a fresh background record centred on the
 * quilt and ends the modal run. Delete and Load Image both run OnShow again to rebuild the list.
 * curfilename names the last picture asked for, and Delete acts on it.
 */
#include "screens/transfer/SelectBackgroundImage.h"

#include <cstdio>
#include <string>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "model/QuiltManager.h"
#include "screens/base/PictureFolder.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

// These match the child names given in CreateScreen, with the screen's name in front.
const char kImageDeleteButton[] = "SelectBackgroundImage.deleteimage.but";
const char kSelectButton[] = "SelectBackgroundImage.select.but";

}  // namespace

SelectBackgroundImage::SelectBackgroundImage()
    : Screen("SelectBackgroundImage", Modal), listbox(nullptr), scrollbar(nullptr) {}

// Both picture surfaces are let go with the screen.
SelectBackgroundImage::~SelectBackgroundImage() { ReleasePictures(); }

std::string SelectBackgroundImage::ImageFolder() { return picturefolder::Folder(); }

void SelectBackgroundImage::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  AddBackAndHelpButtons(win.get())
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Select Background Image",
                          gui::widgets::Label::Center);
  gui::widgets::BoldLabel* instruction = new gui::widgets::BoldLabel(
      win.get(), "instruction.label", Rect(80, 50, 608, 30), "", gui::widgets::Label::Center);
  instruction->SetFontSize(25);
  instruction->SetFontColor(0, 255, 180);
  scrollbar = new gui::widgets::ScrollBar<int>(win.get(), "scrollbar", Rect(22, 122, 59, 200), 0, 10, 0, 1, 6,
                                               gui::widgets::Vertical, gui::widgets::PlusMinus);
  // Minor and major steps go to the same handler, which scrolls the list to the new value.
  scrollbar->sigMinorChange.connect(this, &SelectBackgroundImage::ScrollBarChange);
  scrollbar->sigMajorChange.connect(this, &SelectBackgroundImage::ScrollBarChange);
  listbox = new gui::widgets::ListBox(win.get(), "filelistbox", Rect(82, 125, 550, 189));
  listbox->SetBackgroundColor(Color(255, 255, 255, 255));
  listbox->sigSelectItem.connect(this, &SelectBackgroundImage::ListBoxSelect);
  (new Button(win.get(), "deleteimage.but", Rect(638, 122, 120, 60), "Delete", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &SelectBackgroundImage::DeleteImageClick);
  (new Button(win.get(), "loadnew.but", Rect(638, 192, 120, 60), "Load Image", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &SelectBackgroundImage::LoadNewImagesClick);
  (new Button(win.get(), "select.but", Rect(638, 262, 120, 60), "Select", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &SelectBackgroundImage::SelectClick);
}

void SelectBackgroundImage::ReleasePictures() {
  viewsurf.reset();
  imgsurf.reset();
}

// Each showing starts with nothing chosen, so Select without a new choice warns instead of reusing
// an earlier picture.
bool SelectBackgroundImage::OnShow(bool) {
  showleftrightbuttons = false;
  showcrosshairs = false;
  curfilename.clear();
  ReleasePictures();
  // A missing list box or scroll bar means CreateScreen has not built them; the screen then
  // refuses to show.
  if (!listbox) {
    printf("SelectBackgroundImage::OnShow() listbox is NULL, aborting.\n");
    return false;
  }
  if (!scrollbar) {
    printf("SelectBackgroundImage::OnShow() scrollbar is NULL, aborting.\n");
    return false;
  }
  FillList();
  UpdateView();
  return true;
}

void SelectBackgroundImage::FillList() { picturefolder::Fill(*this, listbox, scrollbar, kImageDeleteButton, kSelectButton); }

void SelectBackgroundImage::OnHide(bool) { curfilename.clear(); }

bool SelectBackgroundImage::ListBoxSelect(gui::widgets::ListBoxItem* item, std::string itemname) {
  printf("SelectBackgroundImage::ListBoxSelect(item, %s) itemtext: %s\n", itemname.c_str(),
         item->GetText().c_str());
  // The item's text, not itemname, is what gets loaded as the file name.
  LoadImage(item->GetText());
  UpdateView();
  return true;
}

void SelectBackgroundImage::LoadImage(const std::string& filename) {
  // Releasing first means a failed load leaves no picture rather than the previous one.
  // curfilename still names the failed file, so Delete can still remove it.
  ReleasePictures();
  curfilename = filename;
  imgsurf = sdl::imageload(filename);
  if (!imgsurf) {
    printf("SelectBackgroundImage::LoadImage(%s) Failed to load image\n", filename.c_str());
    return;
  }
  viewsurf = picturefolder::Preview(imgsurf.get());
}

void SelectBackgroundImage::ScrollBarChange(int newval) {
  printf("Selector::ScrollBarChange() newval: %d\n", newval);
  // The scroll bar's int is cast to unsigned for the list box.
  listbox->ScrollTo(unsigned(newval));
}

void SelectBackgroundImage::UpdateView() {
  if (Glob::view) Glob::view->Update();
}

bool SelectBackgroundImage::OnBlit() {
  // The drawn rectangle is kept so OnMouseButtonDown can map a touch onto the preview.
  viewrect = picturefolder::Draw(viewsurf.get(), imgsurf.get());
  return true;
}

bool SelectBackgroundImage::OnMouseButtonDown(const SDL_MouseButtonEvent* event) {
  picturefolder::LogColourUnder(viewsurf.get(), viewrect, event->x, event->y);
  return true;
}

bool SelectBackgroundImage::SelectClick(Button*) {
  if (!imgsurf) {
    printf("SelectBackgroundImage::SelectClick() imgsurf is NULL\n");
    // An "OK" to touch: a box that ends only on a key press traps the
    // operator of a touch-only panel.
    gui::widgets::MessageBox box("MBConfirmDeleteImage", true);
    box.Popup("No image is selected,", " please select an image.", "OK", "", "");
    return true;
  }
  QuiltManager::BGImage& bg = Glob::qmgr->bgimage;
  // The record is reset before the picture is set, so scale, rotation, transparency and centre
  // from an earlier picture do not carry over.
  bg = QuiltManager::BGImage();
  bg.img = imgsurf;
  // CalcDimensions runs before the centre is read, so qmgr->center matches the quilt as it is now.
  Glob::qmgr->CalcDimensions();
  bg.center = Glob::qmgr->center;
  QuitModal("");
  return true;
}

bool SelectBackgroundImage::DeleteImageClick(Button*) {
  printf("SelectBackgroundImage::DeleteImageClick() curfilename: %s\n", curfilename.c_str());
  // A false result leaves the screen as it is. Otherwise OnShow clears the chosen picture and
  // refills the list without the deleted file.
  if (!picturefolder::ConfirmAndDelete(curfilename, "SelectBackgroundImage")) return true;
  OnShow(true);
  return true;
}

bool SelectBackgroundImage::LoadNewImagesClick(Button*) {
  Glob::ifmgr->RunModal("USBLoadImage", nullptr, {});
  // OnShow runs again after the import, so newly loaded pictures appear in the list.
  OnShow(true);
  return true;
}
