/*
 * Shows a help file as one scrolled page. LoadHelpFile reads the lines and preloads every picture
 * they name into imagemap. Each Blit lays out the whole page from the top, drawing at page
 * position minus yoffset, and passes the resulting length to DrawScrollBar, which stores
 * totallength and yoffsetmax. The mouse handlers and the Up and Down buttons move yoffset within 0
 * to yoffsetmax, so those bounds exist only once a Blit has run.
 */
#include "gui/widgets/HelpScrollWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/core/App.h"
#include "mrlib/filesystem.h"

namespace gui {
namespace widgets {

namespace {

const char kTitle[] = "<title>";
const char kBold[] = "<b>";
const char kImage[] = "<img>";
const char kPlaceholderTitle[] = "<title>There is no help associated with this page.\n";
// fgets splits lines longer than 10239 characters into several entries.
const int kLineBuffer = 10240;
const int kButtonStep = 20;
const int kMargin = 10;  // between the text and the viewer's left edge or the scroll track

// A line shorter than the prefix compares unequal, so the result is simply false.
bool StartsWith(const std::string& line, const char* prefix) { return line.compare(0, strlen(prefix), prefix) == 0; }

std::string From(const std::string& line, size_t position) {
  return position < line.size() ? line.substr(position) : std::string();
}

// A picture line: x offset at positions 5-8, y offset at 10-13, file name
// from position 15 on.
struct Picture {
  // Example: "<img> 120 0040 pic.png" gives x 120, y 40 and file "pic.png"; atoi skips the leading
  // space and yields 0 for a field that is not a number.
  explicit Picture(const std::string& line)
      : x(atoi(From(line, 5).substr(0, 4).c_str())),
        y(atoi(From(line, 10).substr(0, 4).c_str())),
        file(From(line, 15)) {}
  int x, y;
  std::string file;
};

// The screen, subscreen and page a help file belongs to: its name without
// the "data/help/" folder and the ".help" extension.
std::string PageName(const std::string& filename) {
  // Drops the first 10 and last 5 characters without checking them: "data/help/main/setup.help"
  // becomes "main/setup"; names shorter than 15 characters are kept whole.
  const size_t folder = 10, extension = 5;
  if (filename.size() < folder + extension) return filename;
  return filename.substr(folder, filename.size() - folder - extension);
}

}  // namespace

HelpScrollWindow::HelpScrollWindow(Widget* parentWidget, const std::string& widgetName, const core::Rect& r,
                                   const std::string& helpfile)
    : Widget(parentWidget, widgetName, r),
      yoffset(0),
      totallength(0),
      yoffsetmax(0),
      mousemode(MouseModeInactive),
      lastx(0),
      lasty(0) {
  SetBackgroundColor(Color(255, 255, 255, 255));
  SetFontSize(20);
  SetFontColor(0, 0, 0);
  boldfont.reset(new draw::Font("", 20));
  boldfont->SetColor(0, 0, char(192));
  LoadHelpFile(helpfile);
  // DrawScrollBar finds these buttons by the names "Up" and "Down", so the names must stay as they
  // are.
  Button* up = new Button(this, "Up", core::Rect(Sint16(r.w - 57), -4, 59, 59), "", Button::Up, 20, true, 0);
  up->sigClick.connect(this, &HelpScrollWindow::UpClick);
  Button* down =
      new Button(this, "Down", core::Rect(Sint16(r.w - 57), Sint16(r.h - 54), 59, 59), "", Button::Down, 20, true, 0);
  down->sigClick.connect(this, &HelpScrollWindow::DownClick);
}

HelpScrollWindow::~HelpScrollWindow() {}

void HelpScrollWindow::LoadHelpFile(const std::string& filename) {
  helplines.clear();
  printf("HelpScrollWindow::LoadHelpfile(%s)\n", filename.c_str());
  if (FILE* in = mrlib::filesystem::fopen(filename.c_str(), "r")) {
    std::vector<char> buffer(kLineBuffer);
    while (fgets(buffer.data(), kLineBuffer, in)) {
      std::string line = buffer.data();
      if (!line.empty() && line.back() == '\n') line.pop_back();
      // Removing \n and then \r also strips Windows line ends.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      helplines.push_back(line);
    }
    fclose(in);
  } else {
    const std::string page = PageName(filename);
    helplines.push_back(page);
    helplines.push_back(kPlaceholderTitle);
    // Written out so that the page can be filled in later.
    if (FILE* out = mrlib::filesystem::fopen(filename.c_str(), "w")) {
      fprintf(out, "%s\n", page.c_str());
      fputs(kPlaceholderTitle, out);
      fclose(out);
    }
  }
  for (const std::string& line : helplines) {
    if (!StartsWith(line, kImage)) continue;
    const std::string file = Picture(line).file;
    // A picture that fails to load is stored as an empty surface, which Blit skips.
    imagemap[file] = sdl::imageload(file);
  }
}

sdl::SurfacePtr HelpScrollWindow::GetImage(const std::string& file) const {
  auto found = imagemap.find(file);
  // Unlike the operator[] lookup in Blit, an unknown name adds no entry.
  return found == imagemap.end() ? sdl::SurfacePtr() : found->second;
}

void HelpScrollWindow::Blit() {
  const int x0 = dstrect.x, w = dstrect.w;
  const int top = dstrect.y - yoffset;  // the screen row of page position 0
  // Lines wrap clear of the scroll track; a centred title clear of it on
  // both sides.
  const int textwidth = w - kMargin - kTrackWidth - kMargin, titlewidth = w - 2 * (kTrackWidth + kMargin);
  int cury = 0;
  for (size_t i = 0; i < helplines.size(); ++i) {
    const std::string& line = helplines[i];
    const bool picture = StartsWith(line, kImage);
    // A picture does not advance cury, so the first text line after one gets only these 5 pixels.
    if (i > 0 && !picture && StartsWith(helplines[i - 1], kImage)) cury += 5;
    if (picture) {
      const Picture p(line);
      sdl::SurfacePtr& image = imagemap[p.file];
      if (image) BlitSurface(image.get(), p.x, cury + p.y - yoffset);
    } else if (StartsWith(line, kTitle)) {
      cury += 5;
      for (const std::string& t : boldfont->Wrap(From(line, strlen(kTitle)), titlewidth)) {
        boldfont->Blit(t, x0 + (w - boldfont->Width(t)) / 2, top + cury);
        cury += boldfont->Height(t) + 12;
      }
    } else if (StartsWith(line, kBold)) {
      cury += 5;
      for (const std::string& t : boldfont->Wrap(From(line, strlen(kBold)), textwidth)) {
        boldfont->Blit(t, x0 + kMargin, top + cury);
        cury += boldfont->Height(t) + 12;
      }
    } else if (!StartsWith(line, "<")) {
      for (const std::string& t : font->Wrap(line, textwidth)) {
        font->Blit(t, x0 + kMargin, top + cury);
        // An empty wrapped line leaves a paragraph gap of 27 pixels instead of 7.
        cury += font->Height(t) + (t.empty() ? 27 : 7);
      }
    }
  }
  DrawScrollBar(cury);
}

void HelpScrollWindow::DrawScrollBar(int pagelength) {
  const int y0 = dstrect.y, w = dstrect.w, h = dstrect.h;
  totallength = pagelength;
  // Negative when the page fits in the window.
  yoffsetmax = pagelength - h;
  const double fraction = double(yoffset) / double(pagelength - h);
  SDL_Surface* screen = core::App::screen;
  if (pagelength > h) sdl::box(screen, dstrect.x + w - kTrackWidth, y0, dstrect.x + w, y0 + h, Color(32, 32, 112, 255));
  Widget* up = FindChildSN("Up");
  Widget* down = FindChildSN("Down");
  if (!up || !down) {
    printf("HelpScrollWindow::Blit() Can't find up or down button, no scroll bar\n");
    return;
  }
  if (pagelength <= h) {
    up->SetVisible(false, false);
    down->SetVisible(false, false);
    return;
  }
  // The thumb moves through h - 150 pixels, starting just under the Up button: for h = 450 its top
  // goes from y0 + 54 at yoffset 0 to y0 + 354 at yoffsetmax.
  const int t = int((h - 120 - 30) * fraction);
  scrollrect = core::Rect(Sint16(up->GetDstRect().x + 5), Sint16(y0 + 54 + t), 46, 40);
  const int sx = scrollrect.x, sy = scrollrect.y;
  sdl::box(screen, sx, sy, sx + 46, sy + 40, Color(255, 255, 96, 128));
  sdl::box(screen, sx + 2, sy + 2, sx + 44, sy + 38, Color(255, 255, 96, 255));
}

bool HelpScrollWindow::OnMouseButtonDown(const SDL_MouseButtonEvent* e) {
  lastx = e->x;
  lasty = e->y;
  // A touch left of the track drags the page; on the track only the thumb starts scrolling, and a
  // touch elsewhere on the track does nothing.
  if (e->x < TrackLeft()) {
    mousemode = Dragging;
    printf("Dragging...\n");
  } else if (scrollrect.IsInside(Sint16(e->x), Sint16(e->y))) {
    mousemode = Scrolling;
    printf("Scrolling...\n");
  } else {
    mousemode = MouseModeInactive;
  }
  return true;
}

bool HelpScrollWindow::OnMouseMotion(const SDL_MouseMotionEvent* e) {
  // Motion with no button held ends any drag or scroll.
  if (e->state == 0) mousemode = MouseModeInactive;
  if (mousemode == MouseModeInactive) return true;
  const int dy = e->y - lasty;
  if (mousemode == Scrolling && e->x > TrackLeft()) {
    // The thumb travels h - 120 pixels for the whole page.
    const int travel = dstrect.h - 120;
    // Whole pixels of page per pixel of thumb, at least 1: yoffsetmax 1500 and h 420 give 1500 /
    // 300 = 5, so moving the thumb 10 pixels scrolls 50.
    int step = travel != 0 ? yoffsetmax / travel : 1;
    if (step < 1) step = 1;
    yoffset += dy * step;
  } else if (mousemode == Dragging && e->x < TrackLeft()) {
    // The page follows the finger: moving it down lowers yoffset and shows earlier text.
    yoffset -= dy;
  }
  if (yoffset < 0) yoffset = 0;
  if (yoffset > yoffsetmax) yoffset = yoffsetmax;
  Update();
  lastx = e->x;
  lasty = e->y;
  return true;
}

bool HelpScrollWindow::OnMouseButtonUp(const SDL_MouseButtonEvent*) {
  mousemode = MouseModeInactive;
  lastx = lasty = 0;
  return true;
}

// Takes the offset as given; the click handlers clamp it first.
void HelpScrollWindow::ScrollTo(int offset) {
  yoffset = offset;
  Update();
}

bool HelpScrollWindow::UpClick(Button*) {
  ScrollTo(yoffset - kButtonStep < 0 ? 0 : yoffset - kButtonStep);
  return true;
}

bool HelpScrollWindow::DownClick(Button*) {
  ScrollTo(yoffset + kButtonStep > yoffsetmax ? yoffsetmax : yoffset + kButtonStep);
  return true;
}

}  // namespace widgets
}  // namespace gui
