#pragma once
#include <cmath>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "entities/Line.h"
#include "entities/PointList.h"
#include "gui/draw/Font.h"
#include "gui/widgets/Widget.h"
#include "model/BlockManager.h"
#include "model/QuiltManager.h"
#include "mrlib/Timer.h"
#include "view/KeptPicture.h"

// The grid the screens may lay over the quilt, and whether touches snap to it.
enum GridState { GridOff = 0, GridOn = 1 };
enum GridMode { Grid1 = 0, Grid12 = 1, Grid14 = 2 };
enum SnapGridMode { SnapGridOff = 0, SnapGridOn = 1 };

// The quilt view: the one drawing widget, above the control window of every
// screen. It shows quilt space (inches, y up) at `dpi` pixels per inch with
// (startx, starty) at its left and bottom edges, draws the open quilt and
// its overlays straight onto the display surface, and hands touches, keys
// and focus changes to the screen on show.
class View : public gui::widgets::Widget {
 public:
  // The one saved zoom.
  struct DisplayState {
    float startx, starty, endx, endy, curx, cury, curwidth, curheight, dpi;
  };

  // The program's View: enters itself in Glob::view, which owns it.
  View(gui::widgets::Widget* parentwidget, const gui::core::Rect& r);
  // A View of its own for tools and tests, not entered in Glob::view: quilt
  // origin at the bottom left at 20 pixels per inch.
  explicit View(const gui::core::Rect& r);
  ~View() override;

  // --- transform and zoom ---

  // Fits the rectangle (left, bottom, size in inches) with a margin of
  // padpercent of its longer side; smooth animates from the last request.
  // 1 when it animated. A rectangle with nothing to fit keeps the transform.
  int CalcDisplay(float sx, float sy, float width, float height, bool smooth, float padpercent);
  int CalcDisplayCenter(float centx, float centy, float width, float height, bool smooth, float pad);
  int MoveDisplay(float toendx, float toendy, float endwidth, float endheight, int steps, float pad);
  // For callers that set startx, starty and dpi themselves.
  void CalcEndAndViewpoints();
  // Fits a square of `side` inches about `centre`, with a 10 % margin, into
  // the box (x, y, w, h) of View pixels: a thumbnail drawn in a box.
  void FitIntoBox(entities::Point centre, float side, int x, int y, int w, int h);
  void SaveZoom();
  void RestoreZoom();

  int ScreenX(float x) const { return RoundPixel((x - startx) * dpi); }
  int ScreenY(float y) const { return Height() - RoundPixel((y - starty) * dpi); }
  // int(roundf(v)) without the library call, which every point drawn pays:
  // the truncation moves by its fraction (exact in float) when that is half
  // or more. Far beyond any display, and for NaN, roundf decides.
  static int RoundPixel(float v) {
    if (!(std::fabs(v) < 1e9f)) return int(roundf(v));
    const int whole = int(v);
    const float fraction = v - float(whole);
    return fraction >= 0.5f ? whole + 1 : fraction <= -0.5f ? whole - 1 : whole;
  }
  // A View pixel in quilt inches; pixel y grows downwards.
  float InchX(int x) const { return x / dpi + startx; }
  float InchY(int y) const { return (Height() - y) / dpi + starty; }
  // A View pixel as the model's picks take a touch.
  ViewTouch Touch(int x, int y) const;

  int ShowCrossHair(float x, float y);
  int HideCrossHair();

  // --- event forwarding to the screen on show ---

  bool OnMouseMotion(const SDL_MouseMotionEvent* motion) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* button) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* button) override;
  bool OnKeyDown(const SDL_KeyboardEvent* key) override;
  bool OnActive(const SDL_ActiveEvent* active) override;

  void Blit() override;

  // --- overlays ---

  // The translucent wash over the top rows, under the status texts.
  void DrawTopBands();
  // Lines every 12 inches, and every inch, half and quarter inch as far as
  // the scale allows; green shades while touches snap to it.
  void DrawGrid(GridState gridstate, GridMode gridmode, SnapGridMode snapgridmode);
  // A large red message in the middle of the View for about ms milliseconds;
  // the whole program waits, and touches made meanwhile are dropped.
  void FlashMessage(const std::string& text, int ms, int fontsize);
  // A big arrow over the whole display at a place on the device, shaped by
  // the hardware model; it shows the display itself.
  void DrawArrow(int x, int y, Uint8 r, Uint8 g, Uint8 b);
  // The arrow at the model's USB port, or the control window over it again.
  void DrawFlashArrow(bool flashon);

  // --- drawing primitives, in quilt inches unless said otherwise ---

  // A numbered label of a pattern in the stitching order: a start label
  // above its point or an end label below it, standing right of the start
  // and left of the end unless the pattern runs leftwards.
  void DrawPathLabel(entities::Point at, const std::string& text, bool start, bool leftwards);
  // The pixels such a label can touch.
  PixelBox PathLabelReach(entities::Point at, const std::string& text);

  // Nested square outlines at a View pixel; nothing off the View.
  int DrawSquarePoint(int x, int y, Color col, int width);
  int DrawSquarePoint(entities::Point p, Color col, int width);
  // Always green, whatever colour is passed.
  int DrawCirclePoint(entities::Point p, Color col, int width);
  void DrawTarget(entities::Point p, Color col);
  // An arrow from a towards b, standing at a (at b when shifted).
  void DrawDirection(entities::Point a, entities::Point b, Color col, bool shift);
  // Only the part inside the visible quilt area is handed to the drawing.
  void DrawLine(entities::Line line, Color color, Uint8 width);
  // One letter in a box above and beside the point.
  void DrawPointLabel(entities::Point p, char ch, Color col, int xcorr);
  // The polyline, with "S" and "E" marks at its ends when drawse is set.
  // They draw on the display surface; `surface` is not used.
  int DrawPointList(PointList& pl, SDL_Surface* surface, Color color, Uint8 width, bool drawse);
  int DrawVectorPointList(std::vector<PointList>& pls, SDL_Surface* surface, Color color, Uint8 width,
                          bool drawse);
  // Filled opaque; long edges are cut into steps and far points held near
  // the View so the pixels stay in the drawing library's range.
  void DrawFilledPolygon(PointList& pl, Uint8 r, Uint8 g, Uint8 b);

  // --- patterns, blocks and the quilt ---

  // A pattern or block whole: its lists in `col` (lightened when it is
  // faded) joined by lines in the colour of how the machine travels between
  // them. Start and end marks for a pattern when forced, or when shown and
  // it is not faded.
  int DrawPM(PointManager* pm, SDL_Surface* surface, Color col, Uint8 width, bool drawcenter,
             bool forcestartend);
  // The same moved by a drag offset in inches; the centre cross stays put.
  int DrawPM(PointManager* pm, SDL_Surface* surface, Color col, Uint8 width, float offx, float offy);
  // Copies of the object, one moved by each shift in inches: it is thinned
  // to whole pixels once and every copy drawn by a pixel offset; copies that
  // would touch no pixel of `shown` or of the View are passed over. Lists
  // are drawn without their joins.
  void DrawCopies(PointManager& pm, Color col, Uint8 width, const std::vector<entities::Point>& shifts,
                  const PixelBox& shown);
  // In cola up to the point on the object nearest splitp, in colb after it.
  int DrawPMSplit(PointManager* pm, SDL_Surface* surface, entities::Point splitp, Color cola, Color colb,
                  Uint8 width);
  // Only the part before, or after, the point of a list nearest splitp,
  // without joins, on `surface`.
  int DrawPMBeforePoint(PointManager* pm, SDL_Surface* surface, entities::Point splitp, Color col, Uint8 width);
  int DrawPMAfterPoint(PointManager* pm, SDL_Surface* surface, entities::Point splitp, Color col, Uint8 width);
  // Moved by the offset and drawn only where it lies inside `block`.
  int DrawClippedPM(PointManager* pm, SDL_Surface* surface, Color col, Uint8 width, PointManager* block,
                    float offx, float offy);
  // On a closed block: the screen line where it lies inside the block and
  // outside every no-sew zone of the open quilt, never on the view's edges.
  void DrawClippedLine(PointManager& block, SDL_Surface* surface, int x1, int y1, int x2, int y2,
                       Color col, Uint8 width) const;
  // -1 when there is nothing to mark.
  int DrawPMStartAndEndPoints(PointManager* pm, SDL_Surface* surface, float offx, float offy);
  // A cross at the placement point: green for a pattern, black for a block.
  int DrawPMCenter(PointManager* pm, SDL_Surface* surface);
  // The cross alone, where DrawPM would draw it.
  void DrawPMCenterOnly(PointManager* pm, SDL_Surface* surface);
  // The control points of a generated pattern, as transformed by the last
  // drawing of it.
  int DrawEffectPoints(PointManager* pm);
  // Red boxes on every point of the open quilt's selection.
  void ShowCurPMsPoints();

  // The quilt at the current transform: its background picture, then faded
  // objects, the others, and the selection in red on top. With
  // sequencevisible the patterns in the stitching order are left to
  // DrawSequence.
  int DrawQuilt(QuiltManagerPtr qm, Color col, bool sequencevisible);
  int DrawQuilt(Color col, bool sequencevisible);
  // The open quilt (Glob::qmgr) is drawn over the picture kept of its last
  // drawing (see KeptPicture): only what a touch changed is drawn afresh.
  // Forgetting the picture makes the next drawing draw everything.
  void ForgetKeptPicture();
  // Items drawn over the kept picture, for a screen that draws the open
  // quilt its own way; the View's transform is part of their context.
  void DrawKept(std::vector<KeptPicture::Item> items);
  // The items of a pattern or block as DrawPM draws it: its lines, then its
  // centre cross unless centrecross is false.
  void AddObjectItems(std::vector<KeptPicture::Item>& items, PointManager& pm, Color col, Uint8 width,
                      bool centrecross = true);
  // The item of a copy of the object moved by shift inches, as the moved
  // DrawPM draws it; mirrorx and mirrory say that the drawing may mirror it
  // about its placement point.
  void AddMovedObjectItem(std::vector<KeptPicture::Item>& items, PointManager& pm, Color col, Uint8 width,
                          entities::Point shift, bool mirrorx, bool mirrory);
  // The pixels about the quilt rectangle from low to high, widened by margin.
  PixelBox ReachOf(entities::Point low, entities::Point high, int margin) const;
  // The polygon filled as DrawFilledPolygon fills it, keyed by its points
  // and colour.
  void AddFillItem(std::vector<KeptPicture::Item>& items, PointList polygon, Color col);
  // The View painted white outside the closed outline, so that only what
  // lies inside it shows: the preview of a clip.
  void AddOutsideItems(std::vector<KeptPicture::Item>& items, const PointList& outline);
  // The open quilt's stitch path coloured by how each stretch is travelled
  // and what is sewn already, with "S" and "E" labels numbered in stitching
  // order; drawclipped keeps the path inside the sewing run's clip
  // rectangle, drawfaded draws it with that alpha.
  int DrawSequence(bool drawclipped, bool drawfaded, int drawfadedalpha);
  // The stitch path as DrawSequence last drew it (thinned to what shows at
  // that zoom) and what it was made from.
  std::vector<SequencePoint> drawsequence;
  mrlib::Timer drawtimer;
  float drawsequencedpi = 0;
  unsigned drawsequencesize = 0;

  // Where objects snap to while they are placed.
  int DrawSnapPoints();
  int DrawBlockSnapPoints();
  int DrawCurSnapPoints();
  // The blocks' snap points and those of the patterns sewn so far, in black.
  int DrawAlignmentPoints();

  typedef boost::shared_ptr<gui::draw::Font> FontPtr;
  // The font the overlay drawing uses at the moment, one of those below.
  FontPtr font;
  FontPtr arial8, arial16, arial16b, arial20, arial26, arial32;
  FontPtr snapmsg;
  char debugstr[256];
  std::string flashmessagestr;
  int flashmessagefontsize;

  float dpi;
  float cursorpos[2];
  float startx, starty;
  float endx, endy;
  // The rectangle last asked of CalcDisplay: where the next animation starts.
  float rawx, rawy, rawwidth, rawheight;
  // The requested view rectangle; the zoom tools edit it.
  float curx, cury, curwidth, curheight;
  // The closed outline of the visible quilt area.
  PointList viewpoints;
  bool showbattery;
  DisplayState displaystate;
  float crossx, crossy;
  bool showcross;
  bool mouseDown;
  int mouseDownX, mouseDownY;
  // True while MoveDisplay animates.
  bool transition;
  int cursnap;
  bool snapped;
  bool showstartend;
  mrlib::Timer updatetimer;

 private:
  void Construct();
  // The start label above s and the end label below e, each on the side
  // facing the other end.
  void DrawStartEndMarks(entities::Point s, entities::Point e);
  void DrawFlashMessage();
  // The battery charge when it is low or asked for, else the number of the
  // next screenshot while screenshots are on.
  void DrawBatteryOrSnapCounter(bool fullsize);
  void DrawProjectTime();
  void RebuildViewpoints();
  // The key of an item of kind `kind` drawing the object in col and width:
  // it differs whenever the object's drawing would.
  std::vector<uint64_t> ObjectKey(uint64_t kind, PointManager& pm, Color col, Uint8 width);
  // Every pixel the filling of the polygon can touch.
  PixelBox FillReach(const PointList& polygon) const;
  // The items of DrawQuilt.
  std::vector<KeptPicture::Item> QuiltItems(QuiltManager& qm, Color col, bool sequencevisible);

  // Pattern drawing helpers.
  bool OffView(const PointManager& pm, float offx, float offy) const;
  // Each point of the list moved by shift, drawn from the last drawn point
  // unless it lies closer than skip inches in both x and y.
  void DrawPolyline(const PointList& pl, entities::Point shift, float skip, Color col, Uint8 width);
  // Within the shown quilt area, edges included: a line between two such
  // points needs no clipping.
  bool InsideView(const entities::Point& p) const {
    return !(p.x < startx || p.x > endx || p.y < starty || p.y > endy);
  }
  void DrawTransition(const PointList& from, const PointList& to, entities::Point shift, Uint8 width);
  void PrepareBackground(QuiltManager::BGImage& bg);
  void DrawBackground(QuiltManager::BGImage& bg);
  // The stitch path thinned to what shows at the current zoom.
  void ThinSequence(const SequenceManager& seq);
  void DrawSequenceLabels(const SequenceManager& seq);
  // The two small rings at a labelled point.
  void DrawMarkDots(int x, int y);
  // The font and colour of start and end labels.
  void SetMarkFont();
  // A 10 pixel square around each snap point.
  void DrawSnapSquares(const PointList& snaps, Color col);
  // Three circles around snap point `index` of pm, when it has one.
  void DrawDraggedSnapPoint(PointManager& pm, int index);

  KeptPicture kept;

};

// A touch at View pixel (x, y) on the program's View (Glob::view); with no
// View, a touch on nothing.
ViewTouch TouchOnView(int x, int y);
