#pragma once
#include <SDL/SDL.h>

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gui/draw/Font.h"
#include "model/BlockManager.h"
#include "model/PatternManager.h"
#include "model/QuiltManager.h"
#include "mrlib/Timer.h"
#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class AlphabetScrollBar;
class Label;
class ListBox;
class ListBoxItem;
template <typename T>
class ScrollBar;
}  // namespace widgets
}  // namespace gui

// The library browser: the operator picks patterns, blocks and quilts from
// the library and tidies it (delete, move, copy, print, search). Callers show
// it with two arguments, the kind ("Pattern", "Block", "Quilt") and the
// purpose ("Select", "Delete", "Move", "Print", "Designer", "Pantograph",
// "LinePattern", "PathPattern"); the mode follows from them. The control
// window holds the catalog list and the actions; the open catalog's files
// are shown as a grid of previews on the View, loaded through three caches
// that read each file at most once per listing.
class Selector : public Screen {
 public:
  // No further file is loaded at or below this much free memory (megabytes).
  static constexpr int kMemoryFloorMegs = 31;

  enum SelectorMode {
    Pattern = 0,
    PatternDelete = 1,
    PatternMove = 2,
    PatternPrint = 3,
    Block = 4,
    BlockDelete = 5,
    BlockMove = 6,
    Quilt = 7,
    QuiltDelete = 8,
    QuiltMove = 9
  };

  // Pixels of the grid's own coordinates; wider than the display's rectangles.
  struct BigRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
  };

  struct Preview {
    BigRect rect;        // the cell before scrolling
    bool selected = false;
    bool cached = false;  // the loader has asked for the file (whatever came of it)
    std::string filename;  // the open catalog's folder and the file's own name
  };

  // One sample of a drag.
  struct ScreenPoint {
    Uint16 x = 0, y = 0;
    Uint32 ms = 0;  // since the touch began
    // In whole pixels.
    Uint16 DistanceTo(const ScreenPoint& other) const;
  };

  Selector();
  ~Selector() override;

  void CreateScreen() override;
  // The grid, or the print page while the View covers the display, then the overlays.
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* event) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* event) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent* event) override;
  bool OnActive(const SDL_ActiveEvent* event) override;
  // False when the arguments cannot be understood.
  bool OnShow(bool backpressed) override;
  void OnHide(bool backpressed) override;
  // Advances a glide, then asks the cache for one more preview.
  bool OnThreadLoop() override;

  // Lays the control window out for the catalog or the search layout and
  // sets the Continue button by the selection.
  void UpdateView();

  // --- catalogs and previews ---

  bool ListBoxSelect(gui::widgets::ListBoxItem* item, std::string itemname);
  void UpdatePatterns();
  void UpdateBlocks();
  void UpdateQuilts();
  void UpdatePreviews(std::vector<std::string>& filenames);
  // The loaded file, or empty when it cannot be loaded or memory is short.
  // A file that failed is not read again while the listing lasts; one skipped
  // for memory is tried again at the next request.
  PatternManagerPtr GetPattern(const std::string& filename);
  BlockManagerPtr GetBlock(const std::string& filename);
  QuiltManagerPtr GetQuilt(const std::string& filename);
  // One element per selected preview, in grid order; empty where the file
  // cannot be loaded.
  std::vector<PatternManagerPtr> SelectedPatterns();
  std::vector<BlockManagerPtr> SelectedBlocks();
  std::vector<QuiltManagerPtr> SelectedQuilts();
  unsigned NumSelected() const;
  void ClearSelected();

  // --- grid geometry ---

  void UpdateBaseRect();
  void ChangeGridSize(int newgridsizex, int newgridsizey);

  // --- scrolling: the grid's glide, the View's alphabet strip, the catalog list ---

  // Glides toward dest snapped to a column and kept in range; with dest -1
  // as far as v0 pixels per millisecond carry in 250 ms.
  void MoveWithSpeed(double v0, int32_t dest);
  bool NextClick(gui::widgets::Button* but);
  bool PreviousClick(gui::widgets::Button* but);
  // The first column holding the name nearest the letter becomes the leftmost.
  void AlphabetScroll(char ch);
  void ScrollBarChange(int newval);
  bool DownClick(gui::widgets::Button* but);
  bool UpClick(gui::widgets::Button* but);
  void RemoveScroll();

  // --- drawing helpers ---

  // The comment as the overlay shows it, broken at spaces beyond 85 percent
  // of the View's width; line feeds survive only after a full stop.
  static std::vector<std::string> BreakComment(const std::string& text, gui::draw::Font& font, int viewwidth);
  // A search copy is named "name @ catalog": its own name, and its catalog
  // (what follows "@ " in the text given, at most 100 characters).
  static std::string SearchResultName(const std::string& name);
  static std::string SearchResultCatalog(const std::string& name);
  // The catalog a search copy came from, read from its file name.
  static std::string HomeCatalogOf(const std::string& filename);

  // Back leaves the search layout for the catalogs; otherwise it leaves for
  // the screen that fits the mode, taking the quilt's current patterns back
  // out of it except in the block kinds.
  bool BackClick(gui::widgets::Button* but);
  // The USB import.
  bool LoadClick(gui::widgets::Button* but);
  // The print page's buttons: leave it, or keep a picture of it first.
  bool ViewPrintBackClick(gui::widgets::Button* but);
  bool ViewPrintPrintClick(gui::widgets::Button* but);
  // The selected files, archived and enciphered as "userdata/debug.tar.gz",
  // for the USB copy.
  bool DebugClick(gui::widgets::Button* but);

  // --- the action button ---

  // Acts on the selection by mode; false only when a pantograph divide was
  // cancelled.
  bool SelectClick(gui::widgets::Button* but);

  // --- search ---

  bool SearchClick(gui::widgets::Button* but);
  void SearchKeyboardClick(std::string key);
  void PerformSearch(const std::string& searchstring);

  // The pattern, block and quilt kinds of the modes.
  bool IsPatternKind() const { return selectormode <= PatternPrint; }
  bool IsBlockKind() const { return selectormode >= Block && selectormode <= BlockMove; }
  bool IsQuiltKind() const { return selectormode >= Quilt; }

  std::string activescreen;
  std::vector<std::string> directories;
  gui::widgets::ListBox* listbox;
  gui::widgets::ScrollBar<int>* scrollbar;
  std::string lastdir;
  unsigned displaystartindex;
  gui::widgets::Label* searchlabel;
  std::string curpagename;
  std::string curfilename;
  std::string catalogname;
  std::string commentstr;
  std::string homedirstr;
  int32_t curoffset;
  int32_t curoffsetdest;
  int32_t maxoffset;
  int curoffsetdragstart;
  int ymovestart;
  double curoffsetpixelsperms;
  double curoffsetpixelspermsminimum;
  double curoffsetdir;
  mrlib::Timer dragtimer;
  mrlib::Timer animtimer;
  bool dragstarted;
  bool gridchange;
  int32_t dragsamplems;
  std::vector<ScreenPoint> dragpoints;
  bool commenton;
  bool homediron;
  bool secondrow;
  bool multi;
  bool catalogempty;
  bool divide;
  int gridsizex, gridsizey;
  int patterngridsizex, patterngridsizey;
  int blockgridsizex, blockgridsizey;
  int quiltgridsizex, quiltgridsizey;
  BigRect baserect;
  std::vector<Preview> previews;
  SelectorMode selectormode;
  std::map<std::string, PatternManagerPtr> patterncache;
  std::map<std::string, BlockManagerPtr> blockcache;
  std::map<std::string, QuiltManagerPtr> quiltcache;
  // A move's source files, kept until the save screens have written the
  // items elsewhere: each with its identity when the move was chosen.
  struct MoveSource {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    int64_t modified = 0;  // nanoseconds
  };
  std::vector<MoveSource> movesources;
  std::string movekind;
  char inputBuf[128];
  gui::widgets::Widget* screensearch;
  bool firstcall;

 private:
  static constexpr char kWorkInProgressCatalog[] = "userdata/quilts/Work In Progress/";
  void DrawGrid();
  void DrawPrintPage();
  void DrawHomeCatalogOverlay();
  void DrawCommentOverlay();
  int32_t ColumnPitch() const;
  // The offset of the nearest column; a half column rounds away from zero.
  int32_t SnapToColumn(int32_t offset) const;
  void EndGlide();
  void LoadNextPreview();
  void BindAlphabetStrip();
  bool TouchesIgnored() const;
  bool EndDrag(const SDL_MouseButtonEvent* event, uint64_t elapsed);
  void TapAt(int x, int y);
  // Selects the tapped preview unless a check refused or converted it;
  // false then.
  bool Pick(Preview& preview);
  // The checks a pattern picked for a path, a pantograph or a line pattern
  // has to pass. Converted: the operator agreed to convert it and the pick
  // has been acted on already.
  enum UseCheck { Accepted, Refused, Converted };
  UseCheck CheckUse(Preview& preview);
  bool FitsAPath(PatternManager& pattern);
  UseCheck CheckPantograph(Preview& preview, PatternManager& pattern);
  UseCheck CheckLinePattern(Preview& preview, PatternManager& pattern);
  // The tapped preview as the only selection, drawn so.
  void MarkPick(Preview& preview);
  void ClearAndRedraw();
  // The pattern pick: the selected patterns into the open quilt, then on to
  // the screen that asked for them.
  bool PickPatterns();
  bool HandOverPatterns();
  bool PlaceBlock();
  // A new generated pattern named by the computer-art sample picked.
  bool MakeComputerArtPattern();
  void FollowSelectionWithButtons();

  // --- quilts and the work in progress (SelectorQuilt.cpp) ---

  // The first selected quilt as the open quilt; false when none could be.
  bool OpenSelectedQuilt();
  bool SettleWorkInProgress();
  enum Replacement { ReplaceFailed, Replaced, OldOneToSave };
  // The open quilt as the work in progress in place of the files listed.
  Replacement ReplaceWorkInProgress(const std::vector<std::string>& oldfiles);

  // --- deleting, moving and copying (SelectorTidy.cpp) ---

  bool DeleteFromLibrary();
  // True when the open catalog lies in the kind's own library folder (the
  // program's samples do not).
  bool CatalogInLibrary() const;
  // The name of the first selected item, "" when it cannot be loaded.
  std::string FirstSelectedName();
  bool MoveWholeCatalog();
  bool MovePickedPatterns();
  bool MoveSelectedBlocks();
  bool MoveOpenQuilt();
  // The opening of a whole pattern catalog road, shared by move and print:
  // false when the catalog's folder is missing.
  bool OpenWholePatternCatalog();
  // A copy needs room on the disk; false (and the operator told) when short.
  bool RoomForCopy();
  // --- printing (SelectorPrint.cpp) ---

  bool PrintPatterns();
  // One page on the whole display; with `wait` until its buttons end it.
  void ShowPrintPage(const PatternManager& pattern, bool wait);

  // The selected files, to be deleted once their move has been written.
  void KeepMoveSources();
  // Deletes the kept sources when the save screens came back after writing
  // them, each only while it is still the same file; else keeps them.
  void FinishMove(bool backpressed);
  // The View's letter strip, or null.
  static gui::widgets::AlphabetScrollBar* AlphabetStrip();
  // Steps 12 to 22 of a showing: the catalog list and the catalog opened.
  void ListCatalogs(const std::string& folder, const std::string& purpose, bool backpressed,
                    const std::string& instructions0, const std::string& instructions1);
  // The files of curpagename whose header the test accepts, sorted.
  typedef int (*HeaderTest)(const std::string& filename, const mrlib::filesystem::FileStart& start);
  bool ListCatalogFiles(HeaderTest headertest, const char* openfailure, bool logquilts,
                        std::vector<std::string>* files);
  // Copies one search hit into the results catalog; a failed copy leaves nothing.
  void CopySearchHit(const std::string& source, const std::string& destination);
};
