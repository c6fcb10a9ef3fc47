#pragma once
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

namespace gui {
namespace draw {

// Initialises SDL_ttf once for the process.
class FontInitHandler {
 public:
  FontInitHandler();
  ~FontInitHandler();
};

// A TrueType face at one size, style and colour. Text may hold several lines
// separated by "\n"; it is measured and drawn as a block centred on its widest
// line. The bytes of each font file are read once and shared by every font
// opened from it, so hundreds of widgets cost one copy of the file.
class Font {
 public:
  // Opening a face is costly; a font made for a widget that may never show
  // text can wait until it first measures or draws. Until then a new size
  // is only remembered.
  enum Opening { OpenNow, OpenOnFirstUse };

  Font(std::string filename, int size, Opening opening = OpenNow);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  int LoadFont();
  void CloseFont();
  int GetHeight();
  int Height(const std::string& text);
  int Width(const std::string& text);
  void SetSize(int size);
  int GetSize() const { return fontsize; }
  int GetStyle() const { return style; }
  SDL_Color GetColor() const { return color; }
  std::string GetFilename() const { return filename; }
  void SetStyle(int style);
  void SetColor(char r, char g, char b);
  void SetColor(SDL_Color c) { color = c; }
  void SetColorDefault();
  void Blit(SDL_Surface* dest, const std::string& text, int x, int y);
  void Blit(const std::string& text, int x, int y);
  // The same on the display, cut at `box`: nothing lands outside it.
  void BlitWithin(const std::string& text, int x, int y, const SDL_Rect& box);
  bool IsOpen() const { return ttffont != nullptr; }

  static std::string DefaultFile();

 private:
  struct LineSize {
    std::string text;
    int w, h;
  };
  std::vector<LineSize> LineSizes(const char* operation, const std::string& text);
  bool Open();
  void OpenIfWaiting() {
    if (waitingToOpen) Open();
  }
  typedef boost::shared_ptr<const std::vector<char> > FileBytes;
  static FileBytes ReadShared(const std::string& file);

  TTF_Font* ttffont;
  SDL_RWops* rw;
  FileBytes filebuf;
  SDL_Color color;
  std::string filename;
  int fontsize;
  int style;
  bool waitingToOpen;
  static FontInitHandler fih;
};

}  // namespace draw
}  // namespace gui
