// The open catalog: its files listed by their headers, the previews laid out
// as a grid, and the three caches that load each file at most once.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/AlphabetScrollBar.h"
#include "gui/widgets/ListBox.h"
#include "mrlib/filesystem.h"
#include "mrlib/mrlib.h"
#include "screens/library/Selector.h"
#include "view/View.h"

namespace {

// Height kept free below the grid for the View's alphabet strip.
const int kAlphabetStripRoom = 60;
// Space in View pixels between neighbouring cells and between the outer cells and the View's left
// and top edges.
const int kCellGap = 10;
// Pattern, block and quilt files alike begin with a header of this size.
const size_t kHeaderBytes = 16;

// Equal to the floor already counts as short, so with kMemoryFloorMegs at 31 a reading of 31 stops
// loading and 32 allows it.
bool MemoryShort() { return DideveRid::FreeMem() <= Selector::kMemoryFloorMegs; }

// The cache's object for the file, loading it on the first request.
template <class Manager, class Load>
boost::shared_ptr<Manager> CachedLoad(std::map<std::string, boost::shared_ptr<Manager>>& cache,
                                      const std::string& filename, const char* outofmemory, Load afterload) {
  // A hit returns whatever was stored, including the empty pointer left by an earlier failed load,
  // so a bad file is not read again until the caches are cleared for a new listing.
  const auto found = cache.find(filename);
  if (found != cache.end()) return found->second;
  // Nothing is written to the cache here, unlike a failed load, so the same file is tried again on
  // its next request once memory has come back.
  if (MemoryShort()) {
    printf("%s", outofmemory);
    return boost::shared_ptr<Manager>();
  }
  boost::shared_ptr<Manager> object(new Manager);
  // Any nonzero result from LoadFile counts as a failure; the empty entry is what later requests
  // find.
  if (object->LoadFile(filename) != 0) {
    cache[filename].reset();
    return boost::shared_ptr<Manager>();
  }
  // afterload runs before the object enters the cache, so every later request receives it already
  // prepared.
  afterload(*object);
  cache[filename] = object;
  return object;
}

// Patterns and blocks get CalcTrans(0) once on loading; quilts need no extra step, hence Nothing.
void CalcTransOnce(PointManager& object) { object.CalcTrans(0); }
void Nothing(QuiltManager&) {}

}  // namespace

// Called with the name of the catalog tapped in the list; each kind builds its folder path with a
// trailing slash, which ListCatalogFiles relies on when joining names.
bool Selector::ListBoxSelect(gui::widgets::ListBoxItem*, std::string itemname) {
  Glob::app->PlaySound("click.wav");
  // In the delete and move modes, QuiltMove excepted, the action button is hidden on changing
  // catalog, since the new listing starts with nothing selected.
  if (selectormode == PatternDelete || selectormode == PatternMove || selectormode == BlockDelete ||
      selectormode == BlockMove || selectormode == QuiltDelete)
    ShowWidget("Selector.select.but", false);
  // Only the pattern kind remembers the catalog in lastdir and the list's scroll position;
  // "Computer Art Patterns" is read from the program's data folder instead of userdata.
  if (IsPatternKind()) {
    catalogname = itemname;
    lastdir = catalogname;
    displaystartindex = unsigned(listbox->GetDisplayStartIndex());
    curpagename = itemname == "Computer Art Patterns" ? "data/effectpatterns/" : "userdata/patterns/" + itemname + "/";
    // Reset before the listing so the new grid starts at its first column; ChangeGridSize would
    // only clamp a large offset, not zero it.
    curoffset = 0;
    UpdatePatterns();
  } else if (IsBlockKind()) {
    catalogname = itemname;
    curpagename = "userdata/blocks/" + itemname + "/";
    curoffset = 0;
    UpdateBlocks();
  } else {
    curpagename = "userdata/quilts/" + itemname + "/";
    curoffset = 0;
    UpdateQuilts();
  }
  UpdateView();
  return true;
}

// When the folder cannot be opened, neither the selection nor files is touched; openfailure is a
// printf format taking the folder path.
bool Selector::ListCatalogFiles(HeaderTest headertest, const char* openfailure, bool logquilts,
                                std::vector<std::string>* files) {
  DIR* dir = opendir(curpagename.c_str());
  if (!dir) {
    printf(openfailure, curpagename.c_str());
    return false;
  }
  ClearSelected();
  std::vector<std::string> entries;
  // Only "." and ".." are skipped; every other entry, whatever it is, goes to the header test.
  while (const dirent* entry = readdir(dir)) {
    const std::string entryname = entry->d_name;
    if (entryname != "." && entryname != "..") entries.push_back(entryname);
  }
  closedir(dir);
  // The headers are read all at once, the slow part, and then judged in the
  // folder's order, so the log reads as if each were read in its turn.
  const std::vector<mrlib::filesystem::FileStart> starts =
      mrlib::filesystem::readstarts(curpagename, entries, kHeaderBytes);
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    // Built in its own memory: thousands of files pass through here.
    curfilename.assign(curpagename).append(entries[i]);
    if (logquilts) printf("Quilt Name:  %s\n", entries[i].c_str());
    // A negative result rejects the file, zero or more keeps it; moving the name out of entries is
    // harmless because entries is not read again.
    if (headertest(curfilename, starts[i]) >= 0)
      names.push_back(std::move(entries[i]));
    else if (logquilts)
      printf("Selector::UpdateQuilts() Invalid quilt: %s\n", curfilename.c_str());
  }
  // The paths share their folder, so sorting the names orders them alike
  // without comparing the folder again in every step.
  mrlib::dirsort(names);
  files->reserve(names.size());
  for (const std::string& entryname : names) files->push_back(curpagename + entryname);
  return true;
}

void Selector::UpdatePatterns() {
  std::vector<std::string> files;
  if (!ListCatalogFiles(&PointManager::TestHeader, "Selector::UpdatePatterns() Couldn't open catalog: '%s'\n",
                        false, &files))
    return;
  UpdatePreviews(files);
  // In plain Pattern mode the USB import button disappears once a catalog has been listed.
  if (selectormode == Pattern) ShowWidget("Selector.load.but", false);
}

void Selector::UpdateBlocks() {
  std::vector<std::string> files;
  if (!ListCatalogFiles(&PointManager::TestHeader, "Selector::UpdateBlocks() Couldn't open catalog: '%s'\n",
                        false, &files))
    return;
  UpdatePreviews(files);
}

void Selector::UpdateQuilts() {
  std::vector<std::string> files;
  if (!ListCatalogFiles(&QuiltManager::TestHeader, "Selector::UpdateQuilts() Couldn't open directory (%s)\n",
                        true, &files))
    return;
  UpdatePreviews(files);
  ClearSelected();
}

void Selector::UpdatePreviews(std::vector<std::string>& filenames) {
  // The strip may have been hidden by RemoveScroll; it is shown again whenever a grid is built.
  if (gui::widgets::AlphabetScrollBar* strip = AlphabetStrip()) strip->SetVisible(true, false);
  HideWidget("Selector.debug.but", false);
  Glob::ifmgr->ShowProgress("Loading preview images.", 500, -1, "Cancel", true);
  UpdateBaseRect();
  // All three caches are emptied together with the previews, so every file, including one that
  // failed before, is read afresh for this listing.
  patterncache.clear();
  blockcache.clear();
  quiltcache.clear();
  previews.clear();
  catalogempty = filenames.empty();
  previews.reserve(filenames.size());
  for (const std::string& filename : filenames) {
    Preview preview;
    preview.filename = filename;
    previews.push_back(preview);
  }
  // Lays the new previews out at the current grid size and recomputes maxoffset, clamping
  // curoffset to it.
  ChangeGridSize(gridsizex, gridsizey);
  // One column's step; the log divides maxoffset by it to give the scroll range in columns,
  // guarding against zero.
  const int32_t pitch = baserect.x + baserect.w;
  printf("MAXOFFSET CALC, previews.size() %zu  gridsizex: %d  gridsizey: %d\nbaserect.x: %d  baserect.w: %d\n"
         "maxoffset: %d  screens width: %d\n",
         previews.size(), gridsizex, gridsizey, baserect.x, baserect.w, maxoffset, pitch ? maxoffset / pitch : 0);
}

// Example: a View 800 by 480 with a 4 by 2 grid gives w = (800 - 50) / 4 = 187 and h = (480 - 30 -
// 60) / 2 = 195; both grid sizes must be positive.
void Selector::UpdateBaseRect() {
  const int viewwidth = Glob::view ? Glob::view->Width() : 0;
  const int viewheight = Glob::view ? Glob::view->Height() : 0;
  baserect.x = kCellGap;
  baserect.y = kCellGap;
  baserect.w = (viewwidth - kCellGap * (gridsizex + 1)) / gridsizex;
  baserect.h = (viewheight - kCellGap * (gridsizey + 1) - kAlphabetStripRoom) / gridsizey;
}

void Selector::ChangeGridSize(int newgridsizex, int newgridsizey) {
  gridsizex = newgridsizex;
  gridsizey = newgridsizey;
  UpdateBaseRect();
  // The sizes are stored per kind, taken from the first screen argument, so each kind keeps its
  // own grid between showings.
  const std::string kind = screenargs.empty() ? std::string() : screenargs[0];
  if (kind == "Pattern")
    patterngridsizex = gridsizex, patterngridsizey = gridsizey;
  else if (kind == "Block")
    blockgridsizex = gridsizex, blockgridsizey = gridsizey;
  else if (kind == "Quilt")
    quiltgridsizex = gridsizex, quiltgridsizey = gridsizey;
  // Previews fill the grid column by column: preview i goes to column i / rows and row i % rows;
  // with 2 rows and the cell above, preview 5 sits at x = 10 + 197 * 2 = 404, y = 10 + 205 = 215.
  const unsigned rows = unsigned(gridsizey);
  for (size_t i = 0; i < previews.size(); ++i) {
    BigRect& r = previews[i].rect;
    r.x = kCellGap + (kCellGap + baserect.w) * int32_t(i / rows);
    r.y = kCellGap + (kCellGap + baserect.h) * int32_t(i % rows);
    r.w = baserect.w;
    r.h = baserect.h;
  }
  maxoffset = 0;
  if (!previews.empty()) {
    // Columns are rounded up: 9 previews in 2 rows make 5 columns; with 4 shown, maxoffset is one
    // pitch, 197; with 4 columns or fewer it stays 0.
    const int32_t columns = int32_t((previews.size() + rows - 1) / rows);
    maxoffset = std::max(0, (kCellGap + baserect.w) * (columns - gridsizex));
  }
  // Only the upper bound is enforced here; a negative offset is left as it is.
  if (curoffset > maxoffset) curoffset = maxoffset;
}

PatternManagerPtr Selector::GetPattern(const std::string& filename) {
  return CachedLoad(patterncache, filename, "GetPattern() Out of memory\n", CalcTransOnce);
}

BlockManagerPtr Selector::GetBlock(const std::string& filename) {
  return CachedLoad(blockcache, filename, "Getblock() Out of memory\n", CalcTransOnce);
}

QuiltManagerPtr Selector::GetQuilt(const std::string& filename) {
  return CachedLoad(quiltcache, filename, "GetQuilt() Out of memory\n", Nothing);
}

namespace {

// Each selected file is loaded through the cache; one that cannot be loaded still occupies its
// place as an empty pointer, so positions follow grid order.
template <class Manager, class Getter>
std::vector<boost::shared_ptr<Manager>> Selected(const std::vector<Selector::Preview>& previews, Getter get) {
  std::vector<boost::shared_ptr<Manager>> selected;
  for (const Selector::Preview& preview : previews)
    if (preview.selected) selected.push_back(get(preview.filename));
  return selected;
}

}  // namespace

std::vector<PatternManagerPtr> Selector::SelectedPatterns() {
  return Selected<PatternManager>(previews, [this](const std::string& f) { return GetPattern(f); });
}

std::vector<BlockManagerPtr> Selector::SelectedBlocks() {
  return Selected<BlockManager>(previews, [this](const std::string& f) { return GetBlock(f); });
}

std::vector<QuiltManagerPtr> Selector::SelectedQuilts() {
  return Selected<QuiltManager>(previews, [this](const std::string& f) { return GetQuilt(f); });
}

unsigned Selector::NumSelected() const {
  unsigned count = 0;
  for (const Preview& preview : previews) count += preview.selected ? 1 : 0;
  return count;
}

void Selector::ClearSelected() {
  for (Preview& preview : previews) preview.selected = false;
  // The debug button acts on the selection, so it is hidden when the selection is cleared, but
  // only once the control window exists.
  if (win) HideWidget("Selector.debug.but", true);
}

void Selector::ScrollBarChange(int newval) {
  // A negative value leaves the list where it is, but the layout is still refreshed.
  if (newval >= 0) listbox->ScrollTo(unsigned(newval));
  UpdateView();
}

gui::widgets::AlphabetScrollBar* Selector::AlphabetStrip() {
  // Null when there is no View or its child of that name is not an AlphabetScrollBar.
  return Glob::view ? dynamic_cast<gui::widgets::AlphabetScrollBar*>(Glob::view->FindChild("View.alphabetscroll"))
                    : nullptr;
}

void Selector::RemoveScroll() {
  gui::widgets::AlphabetScrollBar* strip = AlphabetStrip();
  if (!strip) return;
  // Clearing all three signals stops strip taps from reaching this screen once it is hidden.
  strip->sigAlphaScroll.clear();
  strip->sigLeftClick.clear();
  strip->sigRightClick.clear();
  strip->SetVisible(false, false);
}
