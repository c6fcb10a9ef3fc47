// Drawing the open catalog on the View: the grid of previews, the print page
// while the View covers the display, and the home-catalog and comment
// overlays on top.
#include <SDL/SDL_gfxPrimitives.h>

#include <cctype>
#include <cmath>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "screens/library/Selector.h"
#include "view/View.h"

namespace {

// Rows the View's alphabet strip fills at its bottom; the overlays end above it.
const int kStripHeight = 51;
// Colours are packed as red, green, blue, alpha. kWhiteWash alone is not fully opaque, so the
// overlays drawn with it veil the grid rather than hide it.
const Color kGridBlack(0x000000FFu);
const Color kGridSelected(0xFF0000FFu);
const Color kNameBar(0x0000A0FFu);
const Color kPatternBlue(0x005AA0FFu);
const Color kWhiteWash(0xFFFFFFC8u);

// Draws a one-pixel black frame from corner (x0, y0) to corner (x1, y1), with the coordinates
// narrowed to Sint16 for SDL_gfx.
void Outline(SDL_Surface* screen, int x0, int y0, int x1, int y1) {
  rectangleRGBA(screen, Sint16(x0), Sint16(y0), Sint16(x1), Sint16(y1), 0, 0, 0, 255);
}

// The last path component less its extension; a component shorter than four
// characters has none to lose.
std::string NameFromPath(const std::string& path) {
  // With no '/', rfind gives npos and npos + 1 wraps to 0, so the whole path is the leaf. For
  // example, 'userdata/Star.pat' gives 'Star.pat', which the next step cuts to 'Star'.
  std::string leaf = path.substr(path.rfind('/') + 1);
  if (leaf.size() >= 4) leaf.resize(leaf.size() - 4);
  return leaf;
}

// Text and shadow as the overlays draw them: the shadow one pixel down and right.
void ShadowedText(gui::draw::Font& font, const std::string& text, int x, int y) {
  font.SetColor(0, 0, 50);
  font.Blit(text, x + 1, y + 1);
  font.SetColor(char(120), char(120), char(170));
  font.Blit(text, x, y);
}

}  // namespace

// The character just before '@' is dropped along with the rest, so 'Star @Home' gives 'Star'. A
// name that starts with '@' gives an empty string.
std::string Selector::SearchResultName(const std::string& name) {
  const size_t at = name.find('@');
  if (at == std::string::npos) return name;
  return name.substr(0, at == 0 ? 0 : at - 1);
}

// The catalog starts two characters after '@' and is cut to 100 characters, so 'Star @ Home' gives
// 'Home'. With no '@', or with '@' as the last character, the result is an empty string.
std::string Selector::SearchResultCatalog(const std::string& name) {
  const size_t at = name.find('@');
  if (at == std::string::npos || at + 2 > name.size()) return "";
  return name.substr(at + 2, 100);
}

// Splits a comment into display lines. A line ends at a space once it is wider than 85% of the
// view and holds a letter, or at a newline when it holds a full stop. When the text so far is
// wider than the whole view, it ends at its last space. Other newlines become spaces, runs of
// spaces collapse to one, and carriage returns are dropped. A line with no letter is thrown away
// when a newline reaches it. The last line is always returned, even when empty, so the result has
// at least one entry.
std::vector<std::string> Selector::BreakComment(const std::string& text, gui::draw::Font& font, int viewwidth) {
  const int limit = int(viewwidth * 0.85);
  std::vector<std::string> lines;
  std::string line;
  bool letter = false, stop = false, space = false;
  auto finish = [&]() {
    lines.push_back(line);
    line.clear();
    letter = stop = space = false;
  };
  for (char c : text) {
    // Width is measured before c is added, so a line can end up to one character past the limits
    // below.
    const int width = font.Width(line);
    const size_t lastspace = line.rfind(' ');
    // The overlong line is cut at its last space. The rest, starting with that space and cut to
    // 100 characters, carries on as the current line.
    if (width > viewwidth && lastspace != std::string::npos) {
      lines.push_back(line.substr(0, lastspace));
      line = line.substr(lastspace, 100);
    }
    if (c == '\r') continue;
    // For example, with a 400-pixel view the limit is 340, so the first space met after the line
    // passes 340 pixels ends it.
    if (c == '\n' || (c == ' ' && width > limit)) {
      if (c == '\n' && !letter) {
        line.clear();
        stop = space = false;
      } else if (c == '\n' && stop) {
        finish();
      } else if (letter && width > limit) {
        finish();
      } else {
        line += ' ';
        space = true;
      }
      continue;
    }
    // space records that the last kept character was a space, so a second space in a row is not
    // appended.
    if (c != ' ') space = false;
    if (c == '.') stop = true;
    if (std::isalpha(static_cast<unsigned char>(c))) letter = true;
    if (!space) line += c;
    if (c == ' ') space = true;
  }
  lines.push_back(line);
  return lines;
}

// PrintPatterns enlarges the View to the whole screen, and that size is what selects the print
// page here. The overlays come after either page so they lie on top, and they are drawn only while
// view.font is set, since they draw with it.
bool Selector::OnBlit() {
  View& view = *Glob::view;
  SDL_Surface* screen = gui::core::App::screen;
  view.arial16->SetColor(char(255), char(255), char(255));
  if (view.Width() == screen->w && view.Height() == screen->h)
    DrawPrintPage();
  else
    DrawGrid();
  if (homediron && !homedirstr.empty() && view.font) DrawHomeCatalogOverlay();
  if (commenton && !commentstr.empty() && view.font) DrawCommentOverlay();
  return true;
}

void Selector::DrawGrid() {
  View& view = *Glob::view;
  SDL_Surface* screen = gui::core::App::screen;
  const int viewwidth = view.Width();
  // The first screen argument names what the grid shows. Any other value loads nothing, so every
  // cell reads as invalid.
  const std::string kind = screenargs.empty() ? std::string() : screenargs[0];
  view.arial16->SetStyle(1);
  for (const Preview& preview : previews) {
    // Cells are laid out in catalog coordinates and curoffset scrolls them left. Cells wholly
    // outside the View's width are not drawn.
    const int x = preview.rect.x - curoffset, y = preview.rect.y + 15;
    const int w = preview.rect.w, h = preview.rect.h;
    if (x >= viewwidth || x + w <= 0) continue;
    Outline(screen, x, y, x + w, y + h);
    // A 20-pixel name bar runs along the cell's bottom and turns red while the cell is selected.
    sdl::box(screen, x, y + h - 20, x + w, y + h, preview.selected ? kGridSelected : kNameBar);

    PatternManagerPtr pattern;
    BlockManagerPtr block;
    QuiltManagerPtr quilt;
    PointManager* points = nullptr;
    if (kind == "Pattern")
      points = (pattern = GetPattern(preview.filename)).get();
    else if (kind == "Block")
      points = (block = GetBlock(preview.filename)).get();
    else if (kind == "Quilt")
      quilt = GetQuilt(preview.filename);
    // The file name is the fallback label. A loaded pattern, block or quilt replaces it with its
    // own name, size and centre.
    std::string name = NameFromPath(preview.filename);
    float width = 1, height = 1;
    entities::Point centre(0, 0);
    const bool valid = points || quilt;
    if (points) {
      name = points->GetName(), width = points->width, height = points->height, centre = points->center;
    } else if (quilt) {
      name = quilt->GetName(), width = quilt->width, height = quilt->height, centre = quilt->center;
    }
    // The larger of width and height is used, so the whole item fits the square cell.
    float square = width >= height ? width : height;
    // Nothing to fit (an empty quilt, a one-point pattern): a one-inch cell,
    // so the cell gets a transform of its own rather than its neighbour's.
    if (!(square > 0) || !std::isfinite(square)) square = 1;

    while (!name.empty() && view.arial16->Width(name) > w - 10) name.pop_back();
    // The name has been trimmed to fit w - 10 pixels and is centred in the bar.
    view.arial16->Blit(name, x + (w - view.arial16->Width(name)) / 2, y + h - 20);

    // Sets the View's transform for this cell. Every draw below uses it, so it must come before
    // them.
    view.FitIntoBox(centre, square, x, y, w, h);

    if (!valid) {
      // For an unloadable item, the failure is put down to memory when free memory is at or below
      // kMemoryFloorMegs, and to the file otherwise.
      const std::string message = DideveRid::FreeMem() <= kMemoryFloorMegs ? "Out of Memory" : "Invalid File";
      view.arial20->SetColor(char(255), 0, 0);
      view.arial20->Blit(message, x + (w - view.arial20->Width(message)) / 2, y + h / 2);
      continue;
    }
    const Color colour = preview.selected ? kGridSelected : kPatternBlue;
    if (quilt) {
      view.DrawQuilt(quilt, colour, false);
      continue;
    }
    view.DrawPM(points, screen, colour, 3, true, false);
    // Blocks stop here. Only patterns get the mark for a comment (top right) and the '@' mark for
    // a name holding '@' (top left).
    if (!pattern) continue;
    if (!pattern->comment.empty()) {
      view.arial32->SetSize(32);
      view.arial32->SetColor(0, 0, char(160));
      view.arial32->Blit("\xA9", x + w - 27, y - 2);
    }
    if (pattern->GetName().find('@') != std::string::npos) {
      view.arial32->SetSize(23);
      view.arial32->SetColor(0, 0, char(160));
      view.arial32->Blit("@", x + 3, y);
    }
  }
  // After the cells, catalogempty draws a notice centred on the View's area.
  if (catalogempty) {
    const gui::core::Rect area = view.GetDstRect();
    const std::string text = "Catalog Empty";
    view.arial32->SetColor(char(255), 0, 0);
    view.arial32->Blit(text, area.x + (area.w - view.arial32->Width(text)) / 2,
                       area.y + (area.h - view.arial32->Height(text)) / 2);
  }
}

// Nothing is drawn when there is no selection. Otherwise the first non-null selected pattern is
// drawn in black in the upper of two boxes, with its name and catalog written near the upper box's
// bottom. The comment goes into the lower box through DrawCommentOverlay.
void Selector::DrawPrintPage() {
  if (NumSelected() == 0) return;
  View& view = *Glob::view;
  SDL_Surface* screen = gui::core::App::screen;
  const int W = screen->w, H = screen->h;
  view.arial20->SetColor(0, 0, 0);
  // Each box is framed twice, one pixel apart, for a two-pixel line, and the two boxes meet at H -
  // 244.
  Outline(screen, 5, 5, W - 5, H - 244);
  Outline(screen, 6, 6, W - 6, H - 245);
  Outline(screen, 5, H - 244, W - 5, H - 5);
  Outline(screen, 6, H - 245, W - 6, H - 6);

  PatternManagerPtr pattern;
  for (const PatternManagerPtr& selected : SelectedPatterns())
    if ((pattern = selected)) break;
  if (!pattern) return;
  view.DrawPM(pattern.get(), screen, kGridBlack, 3, true, false);

  const std::string name = pattern->GetName();
  view.arial20->Blit(" Pattern: " + SearchResultName(name), 15, H - 309);
  // A copy: the name itself stays as the catalog list shows it.
  std::string catalog = catalogname;
  // A leading control character (code 31 or below) is not printed.
  if (!catalog.empty() && static_cast<unsigned char>(catalog[0]) <= 31) catalog.erase(0, 1);
  // In search results, the pattern's own catalog, taken from its name, replaces 'Search Results'.
  if (catalogname == "Search Results" && name.find('@') != std::string::npos) catalog = SearchResultCatalog(name);
  view.arial20->Blit(" Catalog: " + catalog, 15, H - 279);
}

// Leaves view.font set to arial26 for the rest of the frame. The white wash stops kStripHeight
// rows above the View's bottom.
void Selector::DrawHomeCatalogOverlay() {
  View& view = *Glob::view;
  const int viewheight = view.Height();
  view.font = view.arial26;
  view.font->SetStyle(0);
  sdl::box(gui::core::App::screen, 0, 0, view.Width() - 1, viewheight - kStripHeight, kWhiteWash);
  ShadowedText(*view.font, "Catalog:", 20, viewheight / 2 - 21);
  ShadowedText(*view.font, homedirstr, 30, viewheight / 2 + 19);
}

// The lines are broken using arial26 widths. On the print page (the View as tall as the screen),
// they are written in black arial20 with no wash, 25 pixels apart, starting n/2 lines above H -
// 134. For three lines n is 2, so they sit at H - 159, H - 134 and H - 109.
void Selector::DrawCommentOverlay() {
  View& view = *Glob::view;
  SDL_Surface* screen = gui::core::App::screen;
  const int W = screen->w, H = screen->h;
  const int viewwidth = view.Width(), viewheight = view.Height();
  view.font = view.arial26;
  view.font->SetStyle(0);
  const std::vector<std::string> lines = BreakComment(commentstr, *view.font, viewwidth);
  const int n = int(lines.size()) - 1;
  if (viewheight == H) {
    view.font = view.arial20;
    view.font->SetColor(0, 0, 0);
    for (int k = 0; k <= n; ++k)
      view.font->Blit(lines[k], (W - view.font->Width(lines[k])) / 2, H - 134 + 25 * k - 25 * (n / 2));
    return;
  }
  sdl::box(screen, 0, 0, viewwidth - 1, viewheight - kStripHeight, kWhiteWash);
  // Over the grid the lines are 40 pixels apart and centred on the View's middle. For three lines
  // they sit at viewheight/2 - 40, viewheight/2 and viewheight/2 + 40.
  for (int k = 0; k <= n; ++k)
    ShadowedText(*view.font, lines[k], (W - view.font->Width(lines[k])) / 2, viewheight / 2 + 40 * k - 20 * n);
}
