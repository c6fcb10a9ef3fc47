// The library search: files of the kind's library whose names hold every
// typed word are copied into its "Search Results" catalog, which then opens.
// The words are only compared with names; they reach no command and no path.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "mrlib/SafeName.h"
#include "mrlib/filesystem.h"
#include "mrlib/mrlib.h"
#include "screens/library/Selector.h"

namespace fs = mrlib::filesystem;

namespace {

// Cap on files copied into the results catalog, applied after every term has filtered the list, so
// the first 250 hits in sorted order are the ones kept.
const size_t kMaxSearchHits = 250;
// Free disk space is checked after every this many copies, starting with the first.
const size_t kDiskCheckEvery = 10;
// When the free disk space, measured in megabytes, falls below this at a check, the copying stops
// and the files copied so far stay in the results catalog.
const int kSearchDiskFloorMegs = 200;
// Folder name of the results catalog under each kind's library. SearchKeyboardClick also stores it
// in lastdir, so OnShow opens the results when the search ends.
const char kSearchResults[] = "Search Results";

// Splits on any run of whitespace and lower-cases each word, so "Star  Fan" gives {"star", "fan"}.
// A string of only spaces gives no terms, and PerformSearch then returns before touching the
// results folder.
std::vector<std::string> SearchTerms(const std::string& searchstring) {
  std::vector<std::string> terms;
  std::istringstream words(searchstring);
  for (std::string word; words >> word;) terms.push_back(mrlib::tolower(word));
  return terms;
}

// What a term is compared with: the lower-cased file name after a ".", so a
// term that begins with "." matches only the start of a name.
std::string SearchedText(const std::string& path) { return "." + mrlib::tolower(fs::leaf(path)); }

// Refreshes the progress dialog only while one is showing. It is called once per file in every
// pass, so a long scan keeps the dialog responsive.
void TickProgress() {
  if (Glob::ifmgr->progactive) Glob::ifmgr->UpdateProgressImpl();
}

}  // namespace

// Switches to the search keyboard. Setting activescreen to "search" makes TouchesIgnored true, so
// grid touches are dropped until PerformSearch sets it back to "default".
bool Selector::SearchClick(gui::widgets::Button*) {
  activescreen = "search";
  SetTextWidget("Selector.instructions.label", "", false);
  SetTextWidget("Selector.instructions1.label", "", false);
  HideWidget("Selector.debug.but", false);
  HideWidget("Selector.select.but", false);
  // Each search starts from an empty string rather than the last one typed.
  inputBuf[0] = '\0';
  screensearch->SetVisible(true, false);
  screensearch->Update();
  UpdateView();
  return true;
}

// Key names "space", "ent", "del" and "clr" are commands. Any other name adds only its first
// character, and the label is redrawn after each edit.
void Selector::SearchKeyboardClick(std::string key) {
  printf("Selector::SearchKeyboardClick() key: '%s'\n", key.c_str());
  if (key == "space") key = " ";
  const size_t length = strlen(inputBuf);
  if (key == "ent") {
    // Enter with fewer than two characters typed does nothing, so "a" alone never starts a search.
    if (length < 2) return;
    // The progress dialog wraps the whole search. Afterwards displaystartindex is reset and
    // lastdir names the results catalog, so OnShow(true) opens the results at their first column.
    Glob::ifmgr->ShowProgress("Searching...", 250, -1, "Cancel", true);
    PerformSearch(inputBuf);
    Glob::ifmgr->HideProgress(false);
    lastdir = kSearchResults;
    displaystartindex = 0;
    OnShow(true);
    return;
  }
  if (key == "del") {
    if (length > 0) inputBuf[length - 1] = '\0';
  } else if (key == "clr") {
    inputBuf[0] = '\0';
  } else if (!key.empty()) {
    // The string keeps its last place for the terminating zero.
    if (length + 1 >= sizeof inputBuf) return;
    // The character goes where the old terminator was, and a new terminator follows it.
    inputBuf[length] = key[0];
    inputBuf[length + 1] = '\0';
  }
  // The label is refreshed after a delete or clear as well, but not when a full buffer rejected
  // the key.
  searchlabel->SetText(std::string("Search String: ") + inputBuf, true);
}

// Builds the results catalog in stages. It clears the selection, picks the kind's library (quilts
// when neither pattern nor block kind), recreates an empty results folder, and gathers the files
// inside each catalog. It keeps the files whose header reads, sorts them, drops those missing any
// term, caps the count, and copies the rest.
void Selector::PerformSearch(const std::string& searchstring) {
  ClearSelected();
  const std::vector<std::string> terms = SearchTerms(searchstring);
  if (terms.empty()) return;

  std::string library = "userdata/quilts/";
  if (IsPatternKind())
    library = "userdata/patterns/";
  else if (IsBlockKind())
    library = "userdata/blocks/";
  const std::string results = library + kSearchResults;
  // The page is set to the library root; the caller later switches lastdir to the results catalog.
  curpagename = library;
  // Old results go first, so hits from an earlier search never mix with new ones.
  fs::remove_all(results, true);
  std::cout << "fs::create_directory(" << results << ")\n";
  fs::create_directory(results);
  ClearSelected();

  // Only entries that are directories are scanned, and only one level down. The results folder has
  // just been recreated empty, so it adds no candidates.
  const std::vector<std::string> catalogs = fs::listdir(library, true, false);
  std::cout << "directories.size(): " << catalogs.size() << "\n";
  std::vector<std::string> candidates;
  for (const std::string& catalog : catalogs) {
    std::cout << "Current directory: '" << catalog << "'\n";
    if (!fs::is_directory(catalog)) continue;
    const std::vector<std::string> files = fs::listdir(catalog, true, false);
    candidates.insert(candidates.end(), files.begin(), files.end());
  }
  std::cout << "filename.size(): " << candidates.size() << "\n";

  // Quilts are tested with the quilt header reader and all other kinds with the point reader. A
  // non-negative result counts as a readable file.
  int (*headertest)(const std::string&) = IsQuiltKind() ? &QuiltManager::ReadFileHeader : &PointManager::ReadFileHeader;
  std::vector<std::string> hits;
  for (const std::string& candidate : candidates) {
    TickProgress();
    if (headertest(candidate) >= 0) hits.push_back(candidate);
  }
  // Sorting comes before filtering, so the cap below keeps the first hits in this order.
  mrlib::dirsort(hits);
  std::cout << "filenames.size(): " << hits.size() << "\n";

  // Each term removes the hits that lack it, so a file survives only if its name holds every term.
  // With {"star", "fan"}, "Star Fan.vlp" is searched as ".star fan.vlp" and kept, while "Star.vlp"
  // is dropped on "fan".
  for (const std::string& term : terms) {
    std::cout << "Processing searchterm: '" << term << "'\n";
    hits.erase(std::remove_if(hits.begin(), hits.end(),
                              [&term](const std::string& path) {
                                TickProgress();
                                const std::string text = SearchedText(path);
                                printf("Searching this string: '%s' with this term: '%s'\n", text.c_str(),
                                       term.c_str());
                                // A plain substring test, so the term "an" also matches "fan".
                                return text.find(term) == std::string::npos;
                              }),
               hits.end());
  }
  if (hits.size() > kMaxSearchHits) hits.resize(kMaxSearchHits);

  for (size_t i = 0; i < hits.size(); ++i) {
    TickProgress();
    const std::string& source = hits[i];
    std::string copyname = fs::leaf(source);
    std::string extension;
    if (IsPatternKind()) {
      // For a pattern at ".../Feathers/Rose.vlp", catalog is "Feathers" and the copy is named
      // "Rose @ Feathers" with extension ".vlp". The " @ " marker is what TapAt looks for to offer
      // the home-catalog corner.
      const std::string catalog = fs::leaf(source.substr(0, source.rfind('/')));
      // A name of four characters or fewer has no extension to drop.
      const std::string patternname = copyname.size() > 4 ? copyname.substr(0, copyname.size() - 4) : copyname;
      copyname = patternname + " @ " + catalog;
      extension = ".vlp";
    }
    // Blocks and quilts keep their own file name with no added extension. An empty result from
    // pathinside skips that hit, and the loop goes on.
    const std::string destination = mrlib::pathinside(results, copyname, extension);
    if (destination.empty())
      printf("Selector::PerformSearch() No file name can be made of '%s'\n", copyname.c_str());
    else
      CopySearchHit(source, destination);
    // The check follows the copy of items 0, 10, 20 and so on. Hits after a failed check are never
    // copied.
    if (i % kDiskCheckEvery == 0 && DideveRid::FreeHDSpaceMegs() < kSearchDiskFloorMegs) {
      printf("Selector::PerformSearch() System has run low on HD space, cannot complete search.\n");
      gui::widgets::MessageBox box("MBOutOfSpaceSearch", true);
      box.Popup("Search Incomplete.", "Memory Limit Reached", "Ok", "", "");
      break;
    }
  }
  // Leaves the search state: touches are accepted again and the keyboard panel is hidden.
  Glob::ifmgr->HideProgress(false);
  activescreen = "default";
  screensearch->SetVisible(false, false);
}

// A zero result from copy_file keeps the destination. Any other result, or an exception, falls
// through and deletes whatever reached the destination.
void Selector::CopySearchHit(const std::string& source, const std::string& destination) {
  try {
    if (fs::copy_file(source, destination) == 0) return;
  } catch (const std::exception&) {
    printf("Selector::PerformSearch() Caught exception while coping file: '%s'\n", source.c_str());
  }
  // Half a copy would look like a found file that cannot be opened.
  if (fs::exists(destination)) fs::remove(destination);
}
