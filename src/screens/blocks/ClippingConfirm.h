#pragma once
#include <string>

#include "screens/base/Screen.h"

// Reviews a clip its caller set up on the selected patterns before the
// caller makes it permanent: the operator chooses how a pattern is broken
// where it leaves the block (jump stitch, tie-off or sewn along the
// outline) and from what length along the outline it is broken, and sees
// the clip recomputed with the count of breaks. Ends with "accepted" (the
// settings then written to disk), "declined", or "" from back.
class ClippingConfirm : public Screen {
 public:
  ClippingConfirm();
  ~ClippingConfirm() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent*) override { return true; }
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* button) override;
  bool OnShow(bool back) override;
  void OnZoomOff() override;
  void OnZoomOn() override;

  void CountTrans();
  void UpdateView(bool countrans);
  int TransTypeChange(std::string newvalue, std::string oldvalue);
  int StandardThresholdChange(float newvalue, float oldvalue, bool major);
  int NoSewZoneThresholdChange(float newvalue, float oldvalue, bool major);
  bool AcceptClick(gui::widgets::Button* but);
  bool DeclineClick(gui::widgets::Button* but);

  gui::widgets::SettingsWidget* transtypesw;
  gui::widgets::SettingsWidget* standardthressw;
  gui::widgets::SettingsWidget* nosewthressw;
  unsigned jumpstitches;
  unsigned tieoffs;

 private:
  // The selected patterns clipped again under the stored settings; after
  // 250 ms the View shows the read-out of before once, and the progress box
  // comes up after 500 ms.
  void Reclip(bool showselector);
  void StoreThreshold(const char* key, float value);
  bool NoSewClip() const;
};
