#pragma once
#include <SDL/SDL.h>

namespace gui {
namespace core {

// Receiver of input. The event* operations route an event (a widget hands it
// to its children first); the On* operations are the object's own reaction.
// A true result means the event was consumed.
class EventHandler {
 public:
  virtual ~EventHandler() {}
  virtual bool eventMouseMotion(const SDL_MouseMotionEvent*) { return false; }
  virtual bool OnMouseMotion(const SDL_MouseMotionEvent*) { return false; }
  virtual bool eventMouseButtonUp(const SDL_MouseButtonEvent*) { return false; }
  virtual bool OnMouseButtonUp(const SDL_MouseButtonEvent*) { return false; }
  virtual bool eventMouseButtonDown(const SDL_MouseButtonEvent*) { return false; }
  virtual bool OnMouseButtonDown(const SDL_MouseButtonEvent*) { return false; }
  virtual bool eventKeyUp(const SDL_KeyboardEvent*) { return false; }
  virtual bool OnKeyUp(const SDL_KeyboardEvent*) { return false; }
  virtual bool eventKeyDown(const SDL_KeyboardEvent*) { return false; }
  virtual bool OnKeyDown(const SDL_KeyboardEvent*) { return false; }
  virtual bool eventActive(const SDL_ActiveEvent*) { return false; }
  virtual bool OnActive(const SDL_ActiveEvent*) { return false; }
  virtual bool eventQuit(const SDL_QuitEvent*) { return false; }
  virtual bool OnQuit(const SDL_QuitEvent*) { return false; }
  virtual void eventBlit() {}
};

}  // namespace core
}  // namespace gui
