/*
 * Sets up the SDL video mode and runs the event loop that hands input to a list of handlers.
 * InitScreen records the logical size and zoom, and CalcScaledDimensions decides whether widgets
 * draw straight on the video surface or on a separate logical-size surface in the static `screen`,
 * which UpdateRect then zooms onto the display. ProcessNextEventNoBlock polls at most one event:
 * ProcessEvent maps touch coordinates back to logical ones and offers the event to each listener
 * in turn until one consumes it, and when the queue is empty the idle step runs instead. Run
 * repeats this until Shutdown sets the flag.
 */
#include "gui/core/App.h"

#include <SDL/SDL_rotozoom.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace gui {
namespace core {

// Set by the constructor; the destructor clears it only while it still points at that object.
App* App::app = nullptr;
// Either the video surface itself, which SDL owns (no scaling), or a surface made by
// createscreensurface, which CalcScaledDimensions and the destructor free (scaling).
SDL_Surface* App::screen = nullptr;

SDL_Surface* createscreensurface(int width, int height) {
  // Returns null when SDL cannot make the surface; CalcScaledDimensions reports that case.
  return SDL_CreateRGBSurface(SDL_SRCALPHA, width, height, 32, 0x000000FF, 0x0000FF00, 0x00FF0000,
                              0xFF000000);
}

// Zoom 1.0 in both axes means no scaling until InitScreen supplies other factors.
App::App()
    : width(0),
      height(0),
      bitsperpixel(0),
      flags(0),
      fullscreen(false),
      scaledwidth(0),
      scaledheight(0),
      zoomx(1.0),
      zoomy(1.0),
      scalingactive(false),
      shutdown(false) {
  // Restarted on every mouse button down in ProcessEvent.
  idletimer.start();
  app = this;
  // Puts the App at the head of the list, so it is offered each event before any handler added
  // later.
  AddEventListener(this);
  // Stays null until InitScreen has set a video mode and recalculated.
  screen = nullptr;
}

App::~App() {
  std::cout << "gui::core::App::~App()\n" << std::flush;
  ehlist.clear();
  // Only the surface created for scaling is freed; otherwise `screen` is the video surface, which
  // SDL owns.
  if (screen && scalingactive) SDL_FreeSurface(screen);
  screen = nullptr;
  // A later App may already have taken over `app`; only this object's own entry is cleared.
  if (app == this) app = nullptr;
}

namespace {

// Without an X display and with no driver named, SDL would find no video
// driver at all; its dummy driver draws in memory instead.
void UseHeadlessDriverWithoutDisplay() {
  const char* display = getenv("DISPLAY");
  // A non-empty DISPLAY or any explicitly chosen driver leaves the choice to SDL.
  if ((display && *display) || getenv("SDL_VIDEODRIVER")) return;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
}

}  // namespace

bool App::InitScreen(int w, int h, int bpp, Uint32 fl, bool full, double zx, double zy) {
  // A second call changes no state and returns false.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    std::cout << "gui::core::App::InitScreen() Screen already initialized\n";
    return false;
  }
  UseHeadlessDriverWithoutDisplay();
  SDL_Init(SDL_INIT_VIDEO);
  static bool quitRegistered = false;
  // The static guard registers SDL_Quit at most once for the process.
  if (!quitRegistered) atexit(SDL_Quit);
  quitRegistered = true;

  fullscreen = full;
  width = w;
  height = h;
  // Stored in `flags`, so every later SDL_SetVideoMode in Resize keeps full screen.
  if (fullscreen) fl |= SDL_FULLSCREEN;
  flags = fl;
  zoomx = zx;
  bitsperpixel = bpp;
  zoomy = zy;
  // This first pass runs before any video mode exists; its job is to set scaledwidth and
  // scaledheight for the windowed call below. Example: 800x480 with zoom 1.5 opens a 1200x720
  // window.
  CalcScaledDimensions();

  if (fullscreen) {
    printf("Calling SDL_SetVideoMode(0, 0, bbp, flags)\n");
    // Width and height 0 ask SDL for the current display size; FitFullscreen then derives the zoom
    // from it.
    SDL_SetVideoMode(0, 0, bitsperpixel, flags);
    FitFullscreen("Fullscreen initial, actual screen");
  } else {
    std::cout << "Calling SDL_SetVideoMode(scaledwidth: " << scaledwidth << ", scaledheight: " << scaledheight
              << ", bpp, flags)\n";
    SDL_SetVideoMode(scaledwidth, scaledheight, bitsperpixel, flags);
  }
  // The second pass picks up the real video surface and, in full screen, the fitted zoom; a
  // surface made by the first pass is freed before it is rebuilt.
  CalcScaledDimensions();

  SDL_Surface* video = SDL_GetVideoSurface();
  // A failed SDL_SetVideoMode shows up only here, as a null video surface.
  if (!video) {
    printf("gui::core::App::InitScreen() Failed: %s\n", SDL_GetError());
    return false;
  }
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (info) {
    printf("Video Mode Info:\n");
    const struct {
      bool set;
      const char* name;
    } capabilities[] = {{bool(info->hw_available), "info->hw_available"},
                        {bool(info->wm_available), "info->wm_available"},
                        {bool(info->blit_hw), "info->blit_hw"},
                        {bool(info->blit_hw_CC), "info->blit_hw_CC"},
                        {bool(info->blit_hw_A), "info->blit_hw_A"},
                        {bool(info->blit_sw), "info->blit_sw"},
                        {bool(info->blit_sw_CC), "info->blit_sw_CC"},
                        {bool(info->blit_sw_A), "info->blit_sw_A"},
                        {bool(info->blit_fill), "info->blit_fill"}};
    for (const auto& c : capabilities)
      if (c.set) printf("%s\n", c.name);
    printf("info->video_mem: %d\n", int(info->video_mem));
    printf("BitsPerPixel: %d\n", video->format->BitsPerPixel);
    const struct {
      Uint32 flag;
      const char* name;
    } surfaceflags[] = {{SDL_ANYFORMAT, "SDL_ANYFORMAT"},   {SDL_ASYNCBLIT, "SDL_ASYNCBLIT"},
                        {SDL_DOUBLEBUF, "SDL_DOUBLEBUF"},   {SDL_HWACCEL, "SDL_HWACCEL"},
                        {SDL_HWPALETTE, "SDL_HWPALETTE"},   {SDL_HWSURFACE, "SDL_HWSURFACE"},
                        {SDL_FULLSCREEN, "SDL_FULLSCREEN"}, {SDL_RESIZABLE, "SDL_RESIZABLE"},
                        {SDL_RLEACCEL, "SDL_RLEACCEL"},     {SDL_SRCALPHA, "SDL_SRCALPHA"},
                        {SDL_SRCCOLORKEY, "SDL_SRCCOLORKEY"}};
    for (const auto& f : surfaceflags)
      if (video->flags & f.flag) printf("%s\n", f.name);
    printf("SDL_SWSURFACE\n");
    if (video->flags & SDL_PREALLOC) printf("SDL_PREALLOC\n");
    printf("\n");
  }
  // With this, key events carry the typed character in keysym.unicode.
  SDL_EnableUNICODE(1);
  printf("InitScreen() Complete\n");
  return true;
}

// Full screen takes the native size; the logical screen is fitted into it
// keeping its aspect.
void App::FitFullscreen(const char* what) {
  SDL_Surface* video = SDL_GetVideoSurface();
  if (!video) return;
  const double xratio = double(video->w) / width;
  const double yratio = double(video->h) / height;
  std::cout << what << " width: " << video->w << "  height: " << video->h << "\n";
  std::cout << "xratio: " << xratio << "  yratio: " << yratio << "\n";
  // The smaller ratio is used so the whole logical screen fits. Example: 800x480 on a 1920x1080
  // display gives ratios 2.4 and 2.25, so both zooms become 2.25 and the image is 1800x1080.
  zoomx = zoomy = std::min(xratio, yratio);
}

void App::CalcScaledDimensions() {
  // A surface left from an earlier scaled pass is released first, so recalculating never keeps
  // two; `screen` points at the video surface until the decision below.
  if (screen && scalingactive) {
    printf("CalcScaledDimensions() scaling is active, we are freeing it with SDL_FreeSurface(screen)\n");
    SDL_FreeSurface(screen);
    screen = SDL_GetVideoSurface();
  }
  // Zooms within 0.01 of 1 count as no scaling; 1.005, for instance, draws straight on the video
  // surface.
  if (std::fabs(1 - zoomx) < 0.01 && std::fabs(1 - zoomy) < 0.01) {
    scalingactive = false;
    scaledwidth = width;
    scaledheight = height;
    // Null if no video mode has been set yet.
    screen = SDL_GetVideoSurface();
  } else {
    // Truncated: 480 x 1.333 = 639.84 becomes 639.
    scaledwidth = int(zoomx * width);
    scaledheight = int(zoomy * height);
    scalingactive = true;
    // The drawing surface keeps the logical size; only the video mode takes the scaled size.
    screen = createscreensurface(width, height);
    if (!screen) printf("gui::core::App::CalcScaledDimensions() Failed to create drawing surface: %s\n", SDL_GetError());
    std::cout << "SCALINGACTIVE is being activated, SDL_GetVideoSurface() is set: "
              << (SDL_GetVideoSurface() ? "true" : "false") << "\n";
    std::cout << "screen set to width: " << width << "  height: " << height << "\n";
  }
  std::cout << "gui::core::App::CalcScaledDimensions() width: " << width << "  height: " << height
            << "  zoomx: " << zoomx << "  zoomy: " << zoomy << "  scaledwidth: " << scaledwidth
            << "  scaledheight: " << scaledheight << "\n";
}

void App::AddEventListener(EventHandler* eh) {
  // Removing first keeps each handler on the list at most once, and a re-added handler moves to
  // the end, so it is offered events last.
  RemoveEventListener(eh);
  ehlist.push_back(eh);
}

void App::RemoveEventListener(EventHandler* eh) {
  auto it = std::find(ehlist.begin(), ehlist.end(), eh);
  if (it != ehlist.end()) ehlist.erase(it);
}

// Unscaled, only the given rectangle is shown (all zeros mean the whole screen). Scaled, the
// rectangle is ignored and the whole logical surface is zoomed and flipped on every call.
void App::UpdateRect(Sint32 x, Sint32 y, Sint32 w, Sint32 h) {
  SDL_Surface* video = SDL_GetVideoSurface();
  if (!video) return;
  if (!scalingactive) {
    SDL_UpdateRect(video, x, y, w, h);
    return;
  }
  if (!screen) return;
  // A new zoomed surface is allocated on each call and freed after the flip.
  SDL_Surface* zoomed = zoomSurface(screen, zoomx, zoomy, SMOOTHING_ON);
  if (!zoomed) return;
  SDL_BlitSurface(zoomed, nullptr, video, nullptr);
  SDL_Flip(video);
  SDL_FreeSurface(zoomed);
}

void App::Flip() { UpdateRect(0, 0, 0, 0); }

void App::CorrectCoordinates(Uint16& x, Uint16& y) const {
  if (!scalingactive) return;
  // Truncates toward zero. Example: with zoom 2.25 a touch at x 900 becomes 400.
  x = Uint16(x / zoomx);
  y = Uint16(y / zoomy);
}

void App::CoalesceMotion(SDL_Event& event) {
  bool took = false;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_MOUSEMOTIONMASK) > 0) took = true;
  // Re-queued at the end still in physical coordinates, which ProcessEvent corrects when it comes
  // round. If no motion was pending, nothing is added.
  if (took) SDL_PeepEvents(&event, 1, SDL_ADDEVENT, SDL_ALLEVENTS);
}

// Offers the event to the handlers in order until one takes it. The list and
// the shutdown flag are read again before every handler, since a handler may
// change either.
template <typename Event>
void App::Offer(bool (EventHandler::*route)(const Event*), const Event* event) {
  for (size_t i = 0; !shutdown && i < ehlist.size(); ++i)
    if ((ehlist[i]->*route)(event)) return;
}

void App::ProcessEvent(SDL_Event& event) {
  // Mouse coordinates are rewritten in place before handlers see them; key and activity events
  // pass through unchanged.
  switch (event.type) {
    case SDL_ACTIVEEVENT:
      Offer(&EventHandler::eventActive, &event.active);
      break;
    case SDL_KEYDOWN:
      Offer(&EventHandler::eventKeyDown, &event.key);
      break;
    case SDL_KEYUP:
      Offer(&EventHandler::eventKeyUp, &event.key);
      break;
    case SDL_MOUSEMOTION:
      CorrectCoordinates(event.motion.x, event.motion.y);
      Offer(&EventHandler::eventMouseMotion, &event.motion);
      // Coalescing runs after the handlers, so positions queued during a slow handler are reduced
      // to the latest.
      CoalesceMotion(event);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Only a button press restarts the idle timer.
      idletimer.start();
      CorrectCoordinates(event.button.x, event.button.y);
      Offer(&EventHandler::eventMouseButtonDown, &event.button);
      break;
    case SDL_MOUSEBUTTONUP:
      CorrectCoordinates(event.button.x, event.button.y);
      Offer(&EventHandler::eventMouseButtonUp, &event.button);
      break;
    case SDL_QUIT:
      printf("Receiving SDL_Quit\n");
      // Not offered to handlers; it only sets the flag, so Run ends after this event.
      Shutdown();
      break;
    case SDL_SYSWMEVENT:
      printf("SDL_SYSWMEVENT\n");
      break;
    case SDL_VIDEORESIZE:
      Resize(event.resize.w, event.resize.h);
      break;
    case SDL_VIDEOEXPOSE:
      break;
    case SDL_USEREVENT:
      printf("SDL_USEREVENT\n");
      break;
    default:
      printf("unknown event type\n");
      break;
  }
}

void App::Resize(int w, int h) {
  printf("SDL_VIDEORESIZE width: %d  height: %d\n", w, h);
  // Both zooms come from the new height alone. Example: logical height 480 resized to 960 gives
  // zoom 2.0 and an 1600x960 window, whatever width was asked for.
  zoomy = zoomx = double(h) / height;
  printf("Reseting resolution to width: %d  height: %d  zoomx %f  zoomy: %f\n", width, height, zoomx, zoomy);
  // The drawing surface is rebuilt for the new zoom before the mode changes; full screen
  // recalculates again once FitFullscreen has set its own zoom.
  CalcScaledDimensions();
  if (fullscreen) {
    printf("Calling Fullscreen Resize SDL_SetVideoMode(0, 0, bpp, flags)\n");
    SDL_SetVideoMode(0, 0, bitsperpixel, flags);
    FitFullscreen("Fullscreen resize, new actual screen");
    CalcScaledDimensions();
  } else if (scalingactive) {
    std::cout << "Calling Scaling Active Resize SDL_SetVideoMode(newwidth: " << width * zoomx
              << ", newheight: " << height * zoomy << ", bpp, flags)\n";
    SDL_SetVideoMode(int(width * zoomx), int(height * zoomy), bitsperpixel, flags);
  } else {
    std::cout << "Calling Normal Resize SDL_SetVideoMode(width: " << width << ", height: " << height
              << ", bpp, flags)\n";
    SDL_SetVideoMode(width, height, bitsperpixel, flags);
  }
  printf("Before Flip()\n");
  Flip();
  printf("Before PurgeEvents()\n");
  // Drops every queued event, including input that arrived during the mode change.
  PurgeEvents();
  // Each handler redraws onto `screen`, and the final Flip shows the result.
  for (size_t i = 0; i < ehlist.size(); ++i) ehlist[i]->eventBlit();
  std::cout << "After ehlist->eventBlit eventBlit.size(): " << ehlist.size() << "  before last Flip()\n";
  Flip();
}

void App::ProcessNextEventNoBlock() {
  // Once shut down, no further events are taken from the queue.
  if (shutdown) return;
  SDL_Event event;
  if (SDL_PollEvent(&event)) {
    ProcessEvent(event);
    return;
  }
  // A loop nested inside the idle step (a modal screen opened by a work
  // loop) must not run the idle step again.
  static int idlerecursecount = 0;
  // The counter is a function static, so it is shared by every App.
  if (idlerecursecount != 0) return;
  idlerecursecount = 1;
  // A false result means the idle step had nothing to do; the 1 ms pause keeps Run from spinning
  // on an empty queue.
  if (!IdleThreadLoop()) SDL_Delay(1);
  idlerecursecount = 0;
}

void App::PurgeEvents() {
  SDL_Event event;
  // Discards everything queued; widgets call this after handling a touch so its release and any
  // repeats are dropped.
  while (SDL_PollEvent(&event)) {
  }
}

void App::RedrawAll() {
  for (size_t i = 0; i < ehlist.size(); ++i) ehlist[i]->eventBlit();
  Flip();
}

void App::Run() {
  while (!shutdown) ProcessNextEventNoBlock();
}

void App::Shutdown() { shutdown = true; }

bool App::eventKeyboard(SDL_KeyboardEvent* keyevent) {
  // Other keys are not consumed.
  if (keyevent->keysym.sym != SDLK_ESCAPE) return false;
  std::cout << "gui::core::App() Detected escape key, shutting down App\n";
  SDL_Event quit;
  quit.type = SDL_QUIT;
  // Escape queues SDL_QUIT rather than setting the flag directly, so shutdown happens through
  // ProcessEvent in queue order.
  SDL_PushEvent(&quit);
  return true;
}

// The base idle step does nothing, so each empty poll sleeps 1 ms.
bool App::IdleThreadLoop() { return false; }

}  // namespace core
}  // namespace gui
