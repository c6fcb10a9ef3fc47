#pragma once
#include <SDL/SDL.h>

#include <string>
#include <vector>

#include "entities/PointList.h"
#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class SettingsWidget;
}  // namespace widgets
}  // namespace gui

// Sets the start points of a pattern made of several parts (the selected
// patterns, as a rule closed outlines laid around each other) and how the
// parts are joined when it is left: not at all, by jump stitches or tie-offs
// in a chosen sequence, or by a spiral that leads from each outline into the
// next. Run modally; "Finished" performs the join and ends the run.
//
// Part k is entry k of the quilt's selected patterns; entry k of every
// per-part vector below belongs to it.
class MoveStartEndPoint : public Screen {
 public:
  MoveStartEndPoint();
  ~MoveStartEndPoint() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* motion) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* button) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* button) override;
  bool OnShow(bool backpressed) override;
  void OnHide(bool backpressed) override;
  void OnZoomOff() override;
  void OnZoomOn() override;
  void ZoomFull() override;

  // Moves the start of the part nearest p (or of part `selected` while a
  // touch works on it) to the point of its outline nearest p.
  void RunPoint(entities::Point p);
  // The sequence in which the parts are joined, into `order`.
  void CalcOrder();
  int JoinChange(std::string newval, std::string oldval);
  int PathChange(std::string newval, std::string oldval);
  // Chains every part's start to its point nearest the start of the part
  // before it, outwards from part `lineupref`; false when already done.
  bool LineUpClick(gui::widgets::Button* but);
  bool FinishedClick(gui::widgets::Button* but);

  // The join mode: "None", "Jumpstitch", "Tie-Off" or "Spiral".
  std::string Join() const;

  gui::widgets::SettingsWidget* joinsw;
  gui::widgets::SettingsWidget* pathsw;
  gui::widgets::Button* lineup;
  std::vector<unsigned> order;
  // Per part, its outline as touches are matched against it.
  std::vector<PointList> savedpl;
  // Per part, the spiral link into it from the part before (none into part 0).
  std::vector<PointList> linkpl;
  // Per part, the stretch of its outline the spiral keeps: from point
  // newstart (after the point newsp) to one before newend (then newep).
  std::vector<unsigned> newstart;
  std::vector<unsigned> newend;
  std::vector<entities::Point> newsp;
  std::vector<entities::Point> newep;
  // The part the current touch works on; -1 none.
  int selected;
  // The part the next line-up chains from, and the one the last line-up
  // did; equal values make a line-up a no-op.
  int lineupref;
  int lastlineupref;

 private:
  // Fresh per-part state from the parts' first transformed lists; with
  // `links` each outline is copied into linkpl too, and part 0's emptied.
  void TakeOutlines(bool links);
  // The part's first transformed list becomes `list` and its own points.
  static void SetPartList(unsigned k, const PointList& list);
  // The spiral keeps part k from its touched segment g (target t) on and
  // links the part before into it.
  void SpiralStartMove(unsigned k, unsigned g, entities::Point t);
  PointList SpiralLink(unsigned k) const;
  void ChainStarts(entities::Point from, int first, int end, int step);
};
