#pragma once
#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "app/core/ProgressControl.h"

class Screen;
namespace gui {
namespace widgets {
class Window;
class BoldLabel;
}  // namespace widgets
}  // namespace gui

// The program-wide mode the screens set and read.
enum ProgramMode {
  NormalMode = 0,
  PantographMode = 1,
  RecordMode = 2,
  DeleteMode = 3,
  RealignMode = 4,
  ContourMode = 5,
  PatternEditMode = 6,
  BlockEditMode = 7,
  DigitizeMode = 8,
  DrawMode = 9,
  PreviewMode = 10,
  ArchiveMode = 11,
  SaveScreenshotsMode = 12,
  LinePatternMode = 13,
  PreferenceMode = 14,
  RescueMode = 15,
  ShareQuiltMode = 16
};

// The screen manager: creates screens by name on first use and keeps them,
// keeps the navigation stack of contexts, runs modal screens and shows the
// message window; also talks to the operator through the progress box. No
// SDL header here: the geometry and model libraries include this file to
// reach the progress box.
class InterfaceManager : public ProgressControl {
 public:
  // The values of one screen visit; each name at most once.
  class Context {
   public:
    void Set(const std::string& name, const std::string& value);
    void Setl(const std::string& name, long value);
    // "" when there is no string entry of that name.
    const std::string& Get(const std::string& name) const;
    // -1 when there is no long entry of that name.
    long Getl(const std::string& name) const;
    void Remove(const std::string& name);

   private:
    std::vector<std::string> namev;
    std::vector<std::string> valuev;
    std::vector<std::string> namevl;
    std::vector<long> valuevl;
  };
  typedef boost::shared_ptr<Context> ContextPtr;
  typedef boost::shared_ptr<Screen> ScreenPtr;

  InterfaceManager();
  ~InterfaceManager() override;

  // The registered screen of that name, else a new one made by class name;
  // null for a name no screen class has.
  ScreenPtr GetScreen(const std::string& name);
  bool AddScreen(Screen* s);
  bool AddScreen(ScreenPtr s);
  bool ShowScreen(const std::string& name, const std::vector<std::string>& args);
  // Empty arguments are dropped; later ones move up.
  bool ShowScreen(const std::string& name, const std::string& a0 = "", const std::string& a1 = "",
                  const std::string& a2 = "", const std::string& a3 = "");
  bool RunModal(const std::string& name, std::string* retdata, const std::vector<std::string>& args);
  bool RunModalArgs(const std::string& name, std::string* retdata, const std::string& a0 = "",
                    const std::string& a1 = "", const std::string& a2 = "", const std::string& a3 = "");
  bool DefaultBackHandler(gui::widgets::Button* b);
  bool DefaultHelpHandler(gui::widgets::Button* b);
  bool ButtonClick(gui::widgets::Button* b);
  // The newest non-empty value of `name` on the stack, as a copy: navigation
  // may drop the context it came from while the caller still holds it.
  std::string GetAll(const std::string& name) const;
  // The newest value of `name` other than -1; -1 when none.
  long GetAlll(const std::string& name) const;
  int RemoveAll(const std::string& name);
  int ClearContext();
  ScreenPtr GetActiveScreen();
  void PurgeEvents();
  void ShowMessage(const std::string& text);

  size_t GetContextDepth() const { return contextStack.size(); }
  const std::vector<ScreenPtr>& GetScreens() const { return screens; }
  boost::shared_ptr<gui::widgets::Window> GetMessageWindow() const { return msgwin; }

  ContextPtr curContext;
  ProgramMode currentmode;
  // The screen on show (a modal screen while it runs).
  ScreenPtr activescreen;

 protected:
  bool HasActiveScreen() const override { return activescreen != nullptr; }

 private:
  // The screen named by the "screen" key of the newest context.
  ScreenPtr CurrentContextScreen();
  void PushContext(const std::string& screenname);
  void PopContext();
  void HideActiveScreens(bool back);

  std::vector<ContextPtr> contextStack;
  std::vector<ScreenPtr> screens;
  boost::shared_ptr<gui::widgets::Window> msgwin;
  gui::widgets::BoldLabel* msgtext;
};
