#pragma once
#include <SDL/SDL.h>

#include "screens/base/Screen.h"

// Brings the open quilt's design into line with the fabric on the frame: the
// operator names a point of the design (touched on the View, or the quilt's
// stored reference mark), brings the needle over it by hand and touches "OK";
// every block and pattern then moves so that the point lies under the
// needle. The design can first be turned, and a taped reference mark can be
// stitched and stored for later realignments. Manual mode lifts both drives
// so the head moves freely, with a lock for either axis.
class ReAlign : public Screen {
 public:
  ReAlign();
  ~ReAlign() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* event) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override;
  bool OnShow(bool backpressed) override;
  void OnHide(bool backpressed) override;
  bool OnThreadLoop() override;
  void OnZoomOff() override;
  void OnZoomOn() override;
  void ZoomFull() override;
  void OnRotateClick(float degrees) override;

  bool BackClick(gui::widgets::Button* but);
  bool RotateCWClick(gui::widgets::Button* but);
  bool RotateCCWClick(gui::widgets::Button* but);
  bool ResizeClick(gui::widgets::Button* but);
  bool DoneClick(gui::widgets::Button* but);
  bool OkClick(gui::widgets::Button* but);
  bool SetRefPointClick(gui::widgets::Button* but);
  bool ManualModeClick(gui::widgets::Button* but);
  bool VLockClick(gui::widgets::Button* but);
  bool HLockClick(gui::widgets::Button* but);
  bool FinishedClick(gui::widgets::Button* but);
  void UnsetAllBold();

  // 0: choosing a reference point; 1: one was chosen on the View; 2: the
  // needle is in use ("MoveToRefpoint" or "ManualMode").
  int realignmode;
  bool changed;
  // The reference point is a snap point, not a point on a stitch line.
  bool snappointfound;
  bool hlock, vlock;
  // A lock change whose caption is still to be brought up to date.
  bool hmoving, vmoving;
  entities::Point refp;
  bool refpoint;
  // Side of the View window that follows the needle in manual mode, inches.
  float panwidth;

 private:
  // Picks the reference point under a touch at (x, y) pixels.
  void PickAt(int x, int y);
  // The design turned about its centre in `steps` equal steps, drawn after each.
  void Turn(float degrees, int steps);
  // Nine turns of `step` degrees.
  void QuarterTurn(float step);
  void DropReferencePoint();
};
