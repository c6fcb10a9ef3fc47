#pragma once
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "entities/PointList.h"
#include "model/BlockManager.h"
#include "model/ControlPoints.h"
#include "model/PatternManager.h"
#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class Widget;
class SettingsWidget;
}  // namespace widgets
}  // namespace gui

// The pattern designer: the operator draws new patterns into the open quilt
// with a finger and reshapes or deletes what is there. A main page and three
// work pages (add, modify, delete), each with modes; a touch on the quilt
// goes to the handler of the page and mode in force. Everything happens in
// the open quilt in place: no snapshot, no file, no result.
class Designer : public Screen {
 public:
  // A point that can be grabbed or snapped to while elements or control
  // points are dragged.
  struct SnapPoint : entities::Point {
    SnapPoint() : visible(false), clickable(false) {}
    SnapPoint(entities::Point p, bool visible, bool clickable)
        : entities::Point(p), visible(visible), clickable(clickable) {}
    bool visible;    // marked on the quilt
    bool clickable;  // grabbed by a plain touch; box points only from a handle
  };

  typedef ::ControlPoints ControlPoints;

  // An image handle drawn straight onto the display, half transparent.
  struct SDLButton {
    SDLButton();
    // Takes both images; they must be of one size, else the button has none.
    SDLButton(SDL_Surface* newsurf, SDL_Surface* newsurfa);
    void Blit();
    sdl::SurfacePtr surface;   // at rest
    sdl::SurfacePtr surfacea;  // in use
    entities::Point p;         // anchor in quilt inches
    SDL_Rect rect;             // where it is drawn, its size the image's
    bool active;
  };

  // The box around the selected elements and its handles.
  struct ModifyElementsState {
    ModifyElementsState();
    void Init();
    void ClearActive();
    // The box taken afresh from the selection's bounds, axis-parallel.
    void UpdateMainRect();
    void UpdateCenter();
    void UpdateAll();
    // Places the handles for the View's present zoom.
    void UpdateOtherRects();
    // The box outline.
    void Blit();

    std::string state;  // the gesture: "", "Move", "Resize", "Rotate" or "Distort"
    entities::Point center;
    entities::Point initialrect[4];
    // Top right, top left, bottom left, bottom right; they follow rotation
    // and bending, so the box need not stay axis-parallel.
    entities::Point rect[4];
    SDLButton movearrow;
    SDLButton curvedarrow[4];  // rotation, one per corner
    SDLButton diagarrow[4];    // corner resize
    SDLButton arrow[4];        // edge resize: right, top, left, bottom
    bool modminx, modminy, modmaxx, modmaxy;  // the edges a resize moves
  };

  Designer();

  void CreateScreen() override;
  bool OnShow(bool back) override;
  void OnHide(bool) override {}
  bool OnThreadLoop() override { return false; }
  bool OnBlit() override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* event) override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* event) override;

  // Leaves the mode in force through its exit step, enters the new one
  // (an empty mode takes the page's first) and shows the result.
  void SetMode(const std::string& page, const std::string& newmode);
  // Titles, instruction lines, button marks and the editors of the mode.
  void UpdateView();

  bool AddClick(gui::widgets::Button*);
  bool ModifyClick(gui::widgets::Button*);
  bool DeleteClick(gui::widgets::Button*);
  bool AddPolylineClick(gui::widgets::Button*);
  bool AddArcClick(gui::widgets::Button*);
  bool AddPatternClick(gui::widgets::Button*);
  bool ModifyControlPointsClick(gui::widgets::Button*);
  bool ModifyElementsClick(gui::widgets::Button*);
  bool DeleteControlPointsClick(gui::widgets::Button*);
  bool DeleteElementsClick(gui::widgets::Button*);
  bool BackClick(gui::widgets::Button*);
  bool FinishedClick(gui::widgets::Button*);

  // The influence is read at each touch-down.
  int OnInfluenceChange(float, float, bool) { return 0; }
  int OnModifyElementModeChange(std::string newvalue, std::string oldvalue);
  int OnModifyElementWidthChange(float newvalue, float oldvalue, bool major);
  int OnModifyElementHeightChange(float newvalue, float oldvalue, bool major);
  int OnModifyElementRotationChange(float newvalue, float oldvalue, bool major);
  bool DeleteDeleteClick(gui::widgets::Button*);
  bool DeleteUndoClick(gui::widgets::Button*);

  // Fits the selection into the box (the selection's bounds afterwards).
  int CurMoveScaleChange(float newminx, float newminy, float newmaxx, float newmaxy);
  void OnBlitModifyElements();

  // --- snapping ---
  void UpdateSnapFrom();
  void UpdateSnapTo();
  // The nearest snap point of that clickability within 30 pixels of p, or -1;
  // grabbed when `setiffound`.
  int FindSnapPoint(entities::Point p, bool setiffound, bool clickable);
  void SetSnapPoint(int i);

  // --- mode steps ---
  void OnEnterModeAddPolyline();
  void OnExitModeAddPolyline() {}
  void OnEnterModeAddArc();
  void OnExitModeAddArc();
  void OnEnterModeModifyControlPoints() { mcp.clear(); }
  void OnExitModeModifyControlPoints() { mcp.clear(); }
  void OnEnterModeModifyElements();
  void OnExitModeModifyElements();
  void OnEnterModeDeleteControlPoints() { DropDeleteMarks(); }
  void OnExitModeDeleteControlPoints() { DropDeleteMarks(); }
  void OnEnterModeDeleteElements() { DropDeleteMarks(); }
  void OnExitModeDeleteElements() { DropDeleteMarks(); }

  // --- touches of the modes; p is the touch in quilt inches ---
  bool OnMouseButtonDownAddPolyline(const SDL_MouseButtonEvent*);
  bool OnMouseButtonUpAddPolyline(const SDL_MouseButtonEvent*);
  bool OnMouseMotionAddPolyline(const SDL_MouseMotionEvent*, bool down, int downx, int downy);
  bool OnMouseButtonDownAddArc(const SDL_MouseButtonEvent*) { return true; }
  bool OnMouseButtonUpAddArc(const SDL_MouseButtonEvent*);
  bool OnMouseMotionAddArc(const SDL_MouseMotionEvent*, bool down, int downx, int downy);
  bool OnMouseButtonDownModifyControlPoints(const SDL_MouseButtonEvent* event);
  bool OnMouseButtonUpModifyControlPoints(const SDL_MouseButtonEvent*) { return true; }
  bool OnMouseMotionModifyControlPoints(entities::Point real, bool down, int downx, int downy);
  bool OnMouseButtonDownModifyElements(const SDL_MouseButtonEvent*);
  bool OnMouseButtonUpModifyElements(const SDL_MouseButtonEvent* event);
  bool OnMouseMotionModifyElements(entities::Point real, bool down, int downx, int downy);
  bool OnMouseButtonDownDeleteControlPoints(const SDL_MouseButtonEvent* event);
  bool OnMouseButtonUpDeleteControlPoints(const SDL_MouseButtonEvent*) { return true; }
  bool OnMouseMotionDeleteControlPoints(const SDL_MouseMotionEvent*, bool, int, int) { return true; }
  bool OnMouseButtonDownDeleteElements(const SDL_MouseButtonEvent* event);
  bool OnMouseButtonUpDeleteElements(const SDL_MouseButtonEvent*) { return true; }
  bool OnMouseMotionDeleteElements(const SDL_MouseMotionEvent*, bool, int, int) { return true; }

  // Makes the arc in progress run through the trace's first point, the point
  // halfway along it and its last point.
  void DoArcFromMouseTrace();

  PointList mousetrace;
  std::string activescreen;
  std::string mode;
  boost::shared_ptr<gui::widgets::Widget> screenadd, screenmodify, screendelete;
  entities::Point lastreal;         // the previous drag position of the modify modes
  entities::Point snappointoffset;  // touch-down point less the grabbed snap point
  int snappoint;                    // index into snapfrom of the grabbed point, -1 for none
  SnapPoint snappointoriginal;
  std::vector<SnapPoint> snapfrom;
  std::vector<SnapPoint> snapto;
  std::vector<ControlPoints> mcp;   // the control points being dragged
  float mcpinfluence;
  gui::widgets::SettingsWidget* influencesw;
  bool showdeleteundo;
  ModifyElementsState mes;
  gui::widgets::SettingsWidget* modifyelementmodesw;
  gui::widgets::SettingsWidget* modifyelementrotationsw;
  gui::widgets::SettingsWidget* modifyelementwidthsw;
  gui::widgets::SettingsWidget* modifyelementheightsw;
  std::vector<PatternManagerPtr> dpelements;
  std::vector<PatternManagerPtr> undodpelements;
  std::vector<BlockManagerPtr> dbelements;
  std::vector<BlockManagerPtr> undodbelements;
  std::vector<ControlPoints> dcp;
  std::vector<ControlPoints> undodcp;
  // The part of a degree of a rotation drag not yet handed to the editor.
  float modangle;

 private:
  // Colours of the snap and control-point marks and of the picked elements.
  static constexpr Uint32 kMarkColour = 0x00B400FFu, kSelectedColour = 0xFF0000FFu;
  // One row of the page and mode table: its steps and touch handlers.
  struct ModeHandlers;
  static const ModeHandlers* Handlers(const std::string& page, const std::string& mode);
  void CreatePages();
  // The page's container shown, the other two hidden.
  void ShowPage(const boost::shared_ptr<gui::widgets::Widget>& page);
  bool OpenPage(const std::string& page);
  // Marks or unmarks a button of the control window by its full name.
  void Mark(const std::string& button, bool marked);
  // The last current pattern of the open quilt, or null.
  static PatternManagerPtr LastCurrentPattern();
  // The finger position moved so the grabbed snap point lands on a target
  // or grid point.
  entities::Point SnapFinger(entities::Point real);
  // The snap-point offset from the touch to the grabbed point, when one is grabbed.
  void SetSnapPointOffset(entities::Point touch);
  // Decides the element gesture at the first long enough drag; false when
  // the drag event ends there.
  bool StartElementGesture(entities::Point down, int downx, int downy);
  void StartResize(entities::Point down, int downx, int downy);
  void StartDistort();
  void ApplyElementGesture(entities::Point real, entities::Point down);
  // Box, handles and snap points rebuilt around the selection.
  void RebuildBox();
  // The nearest effect point within 20 pixels of f over the whole quilt.
  bool NearestEffectPoint(entities::Point f, PointManager** pm, unsigned* a, unsigned* b);
  void DropDeleteMarks();
  void OnBlitDeleteMarks();
  // Ends a point drag whose indexes went stale.
  void EndPointDrag();
  // The internal name of the arc begun in arc mode and not yet finished: the
  // only pattern the arc mode's exit step may take out of the quilt.
  std::string arciname;
};
