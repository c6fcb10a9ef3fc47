/*
 * Loads TrueType faces through SDL_ttf from file bytes shared per path, and measures and draws
 * multi-line text. The static FontInitHandler calls TTF_Init during static initialisation and
 * TTF_Quit at process end. A Font opens its face either at construction or, if asked to wait, at
 * its first measure, draw or style change; LoadFont closes any open face, takes the file's bytes
 * from ReadShared's process-wide cache and opens the face from memory. LineSizes splits text at
 * newlines and sizes each line, and Height, Width and Blit all build on it.
 */
#include "gui/draw/Font.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>

#include "gui/core/App.h"
#include "mrlib/mrlib.h"
#include "mrlib/paths.h"

namespace gui {
namespace draw {

FontInitHandler Font::fih;

FontInitHandler::FontInitHandler() {
  if (TTF_Init() == -1) std::cout << "FontInitHandler::FIH() TTF_Init: " << SDL_GetError() << "\n";
}

FontInitHandler::~FontInitHandler() { TTF_Quit(); }

namespace {
const SDL_Color kDefaultColor = {32, 64, 176, 0};
}

// The path is relative to the program root.
std::string Font::DefaultFile() { return mrlib::ProgramRoot() + "data/fonts/arial.ttf"; }

// An empty file name picks DefaultFile.
Font::Font(std::string file, int size, Opening opening)
    : ttffont(nullptr),
      rw(nullptr),
      color(kDefaultColor),
      filename(file.empty() ? DefaultFile() : file),
      fontsize(size),
      style(0),
      waitingToOpen(opening == OpenOnFirstUse) {
  if (opening == OpenNow) Open();
}

// Opens the face at the stored size and gives it the stored style. Any
// earlier wait ends here, through CloseFont.
bool Font::Open() {
  if (LoadFont() != 0) return false;
  // A newly opened face starts unstyled, so the remembered style is applied again.
  TTF_SetFontStyle(ttffont, style);
  return true;
}

Font::~Font() { CloseFont(); }

// The bytes of a font file, read on the first request and kept for the life
// of the process. Empty when the file cannot be read whole.
Font::FileBytes Font::ReadShared(const std::string& file) {
  // Keyed by the exact path string; entries are never removed. Failed reads are not cached, so a
  // missing file is tried again on the next request.
  static std::map<std::string, FileBytes> files;
  auto known = files.find(file);
  if (known != files.end()) return known->second;

  FILE* in = fopen(file.c_str(), "rb");
  if (!in) {
    std::cout << "Font::LoadFont() Unable to open font file: '" << file << "'\n";
    return FileBytes();
  }
  fseek(in, 0, SEEK_END);
  const long length = ftell(in);
  fseek(in, 0, SEEK_SET);
  boost::shared_ptr<std::vector<char> > bytes(new std::vector<char>(length > 0 ? length + 1 : 1, 0));
  const size_t got = length > 0 ? fread(bytes->data(), 1, length, in) : 0;
  fclose(in);
  // An empty file, an ftell failure or a short read all give an empty result.
  if (length <= 0 || got < size_t(length)) {
    std::cout << "Font::LoadFont() fread operation failed, filesize: " << length << "  read return: " << got
              << "\n";
    return FileBytes();
  }
  bytes->resize(length);
  files[file] = bytes;
  return bytes;
}

int Font::LoadFont() {
  CloseFont();
  struct stat st;
  // Checked first so a missing file gets its own message before any read is tried.
  if (stat(filename.c_str(), &st) != 0) {
    std::cout << "Font::LoadFont() Font file does not exist: '" << filename << "'\n";
    return -1;
  }
  // `filebuf` keeps the bytes alive for as long as the face reads from them through `rw`.
  filebuf = ReadShared(filename);
  if (!filebuf) return -1;
  // The RWops reads the shared bytes in place without copying them.
  rw = SDL_RWFromConstMem(filebuf->data(), int(filebuf->size()));
  if (!rw) {
    std::cout << "Font::LoadFont() SDL_RWFromMem failed to read file from memory\n";
    return -1;
  }
  // Arguments are the source, freesrc 0 (the face does not close `rw`; CloseFont does), the point
  // size and face index 0.
  ttffont = TTF_OpenFontIndexRW(rw, 0, fontsize, 0);
  if (!ttffont) {
    std::cout << "Font::LoadFont() Unable to open font: '" << filename << "'\n";
    return -1;
  }
  return 0;
}

void Font::CloseFont() {
  // Closed in dependency order: the face reads through `rw`, and `rw` reads the shared bytes.
  if (ttffont) TTF_CloseFont(ttffont);
  ttffont = nullptr;
  if (rw) SDL_RWclose(rw);
  rw = nullptr;
  filebuf.reset();
  // A failed first open is not retried on each later use.
  waitingToOpen = false;
}

int Font::GetHeight() {
  OpenIfWaiting();
  // 0 when no face could be opened.
  return ttffont ? TTF_FontHeight(ttffont) : 0;
}

// The rendered size of each line of the text; empty, after the error line,
// when no face is open.
std::vector<Font::LineSize> Font::LineSizes(const char* operation, const std::string& text) {
  std::vector<LineSize> sizes;
  OpenIfWaiting();
  if (!ttffont) {
    std::cout << "ERROR: Font::" << operation << "(" << text << ") ttffont is NULL, filename: " << filename << "\n";
    return sizes;
  }
  for (const std::string& line : mrlib::tokenize(text, '\n')) {
    LineSize size = {line, 0, 0};
    TTF_SizeText(ttffont, line.c_str(), &size.w, &size.h);
    sizes.push_back(size);
  }
  return sizes;
}

int Font::Height(const std::string& text) {
  int total = 0;
  // Each line adds its height minus 4, the same step Blit moves down by. Example: two lines of
  // height 20 give 32.
  for (const LineSize& line : LineSizes("Height", text)) total += line.h - 4;
  return total;
}

int Font::Width(const std::string& text) {
  int widest = 0;
  for (const LineSize& line : LineSizes("Width", text))
    if (line.w > widest) widest = line.w;
  return widest;
}

void Font::SetSize(int size) {
  fontsize = size;
  // While still waiting the size is only stored; otherwise the whole face is reopened at the new
  // size.
  if (!waitingToOpen && !Open()) std::cout << "Font::SetSize() Failed to re-load font.\n";
}

void Font::SetStyle(int newstyle) {
  OpenIfWaiting();
  // Without an open face the new style is not stored.
  if (!ttffont) {
    std::cout << "gui::draw::Font::SetStyle() ttffont is null\n";
    return;
  }
  style = newstyle;
  TTF_SetFontStyle(ttffont, style);
}

void Font::SetColor(char r, char g, char b) {
  // Cast through Uint8 so char(255) gives 255 even where char is signed.
  color.r = Uint8(r);
  color.g = Uint8(g);
  color.b = Uint8(b);
}

void Font::SetColorDefault() { color = kDefaultColor; }

void Font::Blit(SDL_Surface* dest, const std::string& text, int x, int y) {
  OpenIfWaiting();
  if (!ttffont) {
    std::cout << "ERROR: Font::Blit() ttffont is NULL, test: " << text << "  filename: " << filename << "\n";
    return;
  }
  const std::vector<LineSize> lines = LineSizes("Blit", text);
  int widest = 0;
  for (const LineSize& line : lines) widest = std::max(widest, line.w);
  for (const LineSize& line : lines) {
    SDL_Surface* rendered = TTF_RenderText_Blended(ttffont, line.text.c_str(), color);
    if (!rendered) {
      std::cout << "Font::Blit() Unable to generate SDL_Surface from Text\n";
      // A render failure stops at that line; the lines before it stay drawn.
      return;
    }
    SDL_Rect at;
    at.x = Sint16(x + (widest - line.w) / 2);
    at.y = Sint16(y);
    SDL_BlitSurface(rendered, nullptr, dest, &at);
    SDL_FreeSurface(rendered);
    y = at.y + line.h - 4;
  }
}

void Font::Blit(const std::string& text, int x, int y) { Blit(core::App::screen, text, x, y); }

void Font::BlitWithin(const std::string& text, int x, int y, const SDL_Rect& box) {
  SDL_Surface* screen = core::App::screen;
  if (!screen) return;
  SDL_Rect outer;
  SDL_GetClipRect(screen, &outer);
  // The box within what was allowed already: SDL keeps only the part on the surface.
  const int left = std::max<int>(box.x, outer.x), top = std::max<int>(box.y, outer.y);
  const int right = std::min(box.x + box.w, outer.x + outer.w), bottom = std::min(box.y + box.h, outer.y + outer.h);
  if (right <= left || bottom <= top) return;
  SDL_Rect inner = {Sint16(left), Sint16(top), Uint16(right - left), Uint16(bottom - top)};
  SDL_SetClipRect(screen, &inner);
  Blit(screen, text, x, y);
  // The caller's clip rectangle is restored after drawing.
  SDL_SetClipRect(screen, &outer);
}

}  // namespace draw
}  // namespace gui
