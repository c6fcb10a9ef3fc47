/*
 * A window starts hidden, with an image background on screens up to 800 pixels wide and a plain
 * colour on wider ones. A window that is not modal is placed as the bottom panel. RunModal shows a
 * modal window and polls SDL events through ProcessModalEvent until QuitModal sets modalquit or
 * the application shuts down, emitting sigIdleModal whenever the queue is empty.
 */
#include "gui/widgets/Window.h"

#include <cstdio>
#include <iostream>

#include "gui/core/App.h"

namespace gui {
namespace widgets {

namespace {
// Wider screens get a plain background: the image is 800 pixels wide.
const int kWidestImageScreen = 800;
}  // namespace

Window::Window(const std::string& windowName, Widget* parentWidget, core::Rect r, const std::string& windowStyle)
    : Widget(parentWidget, windowName, r), style(windowStyle), modalquit(false) {
  printf("gui::widgets::Window() name %s\n", windowName.c_str());
  SetVisible(false, false);
  SDL_Surface* screen = core::App::screen;
  if (!screen) {
    printf("gui::widgets::Window() no drawing surface yet for %s\n", windowName.c_str());
    return;
  }
  if (screen->w <= kWidestImageScreen)
    SetBackgroundImage("data/images/bluebg.png");
  else
    SetBackgroundColor(Color(0, 0, 128, 255));
  // Example: a 1024x768 screen gives the rectangle (0, 426, 1024, 342). A modal window keeps the
  // rectangle it was given.
  if (!IsModal()) SetRect(0, screen->h - kPanelHeight, screen->w, kPanelHeight, false);
}

Window::~Window() {
  std::cout << "Window::~Window() name: " << name << "\n" << std::flush;
  sigIdleModal.clear();
}

void Window::RunModal() {
  if (!IsModal()) {
    printf("Window::RunModal() Window is not Modal, cannot run in Modal mode\n");
    return;
  }
  SetVisible(true, true);
  modalquit = false;
  do {
    ProcessModalEvent();
    // On shutdown the loop returns at once and leaves the window shown.
    if (core::App::app && core::App::app->IsShutdown()) return;
  } while (!modalquit);
  SetVisible(false, false);
}

void Window::QuitModal() {
  printf("Window::QuitModal() name: %s\n", GetFullName().c_str());
  modalquit = true;
}

// Only the window's children see touches while the loop runs; keys end the
// loop and still reach the application.
void Window::ProcessModalEvent() {
  SDL_Event event;
  if (!SDL_PollEvent(&event)) {
    sigIdleModal(this);
    // Sleeping a millisecond keeps the empty-queue loop from spinning the processor.
    SDL_Delay(1);
    return;
  }
  core::App* app = core::App::app;
  switch (event.type) {
    case SDL_KEYDOWN:
      // A key press ends the loop and is then passed to the App, so it is not lost.
      QuitModal();
      if (app) app->ProcessEvent(event);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (app) app->CorrectCoordinates(event.button.x, event.button.y);
      // Only children are offered the touch, in order; the first one that takes it stops the rest.
      for (size_t i = 0; i < children.size(); ++i) {
        const bool taken = event.type == SDL_MOUSEBUTTONDOWN ? children[i]->eventMouseButtonDown(&event.button)
                                                             : children[i]->eventMouseButtonUp(&event.button);
        if (taken) break;
      }
      return;
    case SDL_MOUSEMOTION:
      if (app) app->CorrectCoordinates(event.motion.x, event.motion.y);
      for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->eventMouseMotion(&event.motion)) break;
      core::App::CoalesceMotion(event);
      return;
    default:
      if (app) app->ProcessEvent(event);
      return;
  }
}

}  // namespace widgets
}  // namespace gui
