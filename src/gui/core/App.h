#pragma once
#include <SDL/SDL.h>

#include <vector>

#include "gui/core/EventHandler.h"
#include "mrlib/Timer.h"

namespace gui {
namespace core {

// A 32-bit surface with red in the lowest byte and alpha in the highest.
SDL_Surface* createscreensurface(int width, int height);

// The SDL display and the event loop. Widgets draw on `screen`, a surface of
// the logical size; when the zoom factors ask for it the App zooms that
// surface onto the physical display and maps touches back.
class App : public EventHandler {
 public:
  App();
  ~App() override;

  bool InitScreen(int width, int height, int bitsperpixel, Uint32 flags, bool fullscreen, double zoomx,
                  double zoomy);
  void CalcScaledDimensions();
  void AddEventListener(EventHandler* eh);
  void RemoveEventListener(EventHandler* eh);
  void UpdateRect(Sint32 x, Sint32 y, Sint32 w, Sint32 h);
  void Flip();
  void ProcessEvent(SDL_Event& event);
  void ProcessNextEventNoBlock();
  static void PurgeEvents();
  void Run();
  double GetZoomX() const { return zoomx; }
  double GetZoomY() const { return zoomy; }
  bool IsShutdown() const { return shutdown; }
  bool IsScalingActive() const { return scalingactive; }
  int GetWidth() const { return width; }
  int GetHeight() const { return height; }
  int GetScaledWidth() const { return scaledwidth; }
  int GetScaledHeight() const { return scaledheight; }
  const std::vector<EventHandler*>& GetEventListeners() const { return ehlist; }

  // Turns physical touch coordinates into logical ones while scaling.
  void CorrectCoordinates(Uint16& x, Uint16& y) const;
  // After a motion event: the newest pending motion goes back to the end of
  // the queue, the older ones are dropped.
  static void CoalesceMotion(SDL_Event& event);

  virtual void Shutdown();
  virtual bool eventKeyboard(SDL_KeyboardEvent* keyevent);
  virtual bool IdleThreadLoop();
  // Redraws every handler on the list (the quilt view and the shown screen's
  // window) and shows the whole display: what lay beneath a closed box.
  void RedrawAll();

  static App* app;
  static SDL_Surface* screen;

 protected:
  std::vector<EventHandler*> ehlist;
  int width, height;
  int bitsperpixel;
  Uint32 flags;
  bool fullscreen;
  int scaledwidth, scaledheight;
  double zoomx, zoomy;
  bool scalingactive;
  bool shutdown;
  mrlib::Timer idletimer;

 private:
  void FitFullscreen(const char* what);
  void Resize(int w, int h);
  template <typename Event>
  void Offer(bool (EventHandler::*route)(const Event*), const Event* event);
};

}  // namespace core
}  // namespace gui
