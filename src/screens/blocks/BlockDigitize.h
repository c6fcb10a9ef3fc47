#pragma once
#include <string>
#include <vector>

#include "model/BlockManager.h"
#include "mrlib/Timer.h"
#include "screens/base/Screen.h"

// Makes the outline of a new block from needle positions: in marking mode
// each "OK" takes the needle as the next corner; with the argument "Trace"
// the needle is recorded while the operator guides the head around the
// block, or taken one point at a time. "Finished" commits the closed
// outline and leads on by the first argument; leaving drops an outline
// that was not closed.
class BlockDigitize : public Screen {
 public:
  BlockDigitize();
  ~BlockDigitize() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* motion) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* button) override;
  bool OnShow(bool back) override;
  void OnHide(bool back) override;
  bool OnThreadLoop() override;
  void ZoomFull() override;

  void UpdateView();
  bool OkClick(gui::widgets::Button* but);
  bool SinglePointClick(gui::widgets::Button* but);
  bool CloseBlockClick(gui::widgets::Button* but);
  bool EraseLastClick(gui::widgets::Button* but);
  bool ResetBlockClick(gui::widgets::Button* but);
  bool MotorControlClick(gui::widgets::Button* but);
  bool DoneClick(gui::widgets::Button* but);
  bool ConfigClick(gui::widgets::Button* but);
  bool FinishClick(gui::widgets::Button* but);
  int Config1Change(std::string newvalue, std::string oldvalue);

  // The block being marked: the quilt's first current block, or null.
  BlockManager* Block() const;

  bool trace;
  bool recordon;
  bool singlepoint;
  std::vector<BlockManagerPtr> curblocksbefore;
  gui::widgets::SettingsWidget* config1sw;
  std::string activescreen;

 private:
  bool Closed() const;
  // The block's outline has a point.
  bool HasPoint() const;
  // The needle into curposx, curposy; false when it could not be read.
  bool ReadNeedle();
  // The position as a point is taken: on the grid while snapping is on.
  entities::Point Snapped(entities::Point p) const;
  // Appends p to the outline (starting it when needed), when it differs
  // from the last point.
  void Append(entities::Point p);
  void ViewFollowsTrace();
  void ViewFollowsMarking(entities::Point snapped);
  void AskForAnotherBlock();
  void StartNewBlock();
  // Removes the quilt's last block when its outline is not closed.
  void DropUnclosedBlock();
  void Refresh();
  void SetShown(const char* child, bool shown);
  void ShowAndHide(const std::vector<const char*>& shown, const std::vector<const char*>& hidden);

  // What the View showed last: the idle tick redraws only after a change.
  entities::Point drawnneedle;
  unsigned drawnpoints;
  bool redrawpending;
  mrlib::Timer redrawtimer;
};
