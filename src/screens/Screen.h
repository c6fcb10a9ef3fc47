#pragma once
#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "gui/widgets/Window.h"

// The base of every screen: a named control window on the bottom panel that
// the screen manager shows, hides and steps. Ordinary screens are shown with
// InterfaceManager::ShowScreen; modal ones run under RunModal until they call
// QuitModal with their result.
class Screen {
 public:
  enum ScreenType { Window = 0, Modal = 1 };

  Screen(const std::string& name, ScreenType type, bool clearContext);
  virtual ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Builds the window and its widgets and registers the screen once with
  // InterfaceManager::AddScreen(this).
  virtual void CreateScreen() = 0;

  std::string GetName() const { return name; }
  ScreenType GetScreenType() const { return screentype; }
  bool GetClearContext() const { return clearContext; }
  bool GetQuitModal() const { return modalquit; }
  std::string GetModalData() const { return modaldata; }
  void SetModalData(const std::string& data) { modaldata = data; }
  bool isActive() const { return active; }
  const std::vector<std::string>& GetArgs() const { return args; }
  boost::shared_ptr<gui::widgets::Window> GetWindow() const { return win; }

  // Shows the screen; false when it refused (OnShow false) or the program is
  // ending. Going back keeps the arguments of the earlier visit.
  bool EventShowHandler(bool back, std::vector<std::string> args);
  void EventHideHandler(bool back);
  // One idle step while on show: redraws a marked window, then the work loop.
  bool EventThreadLoop();
  void QuitModal(const std::string& data);
  int ShowHelpScreen();

 protected:
  virtual bool OnShow(bool) { return true; }
  virtual void OnHide(bool) {}
  // True when there is more work right away.
  virtual bool OnThreadLoop() { return false; }

  std::string name;
  ScreenType screentype;
  bool clearContext;
  bool active;
  bool modalquit;
  std::string modaldata;
  boost::shared_ptr<gui::widgets::Window> win;
  std::vector<std::string> args;
};
