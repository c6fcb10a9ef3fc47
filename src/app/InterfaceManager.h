#pragma once
#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "app/core/ProgressControl.h"

struct SDL_Surface;
class Screen;
namespace gui {
namespace widgets {
class Window;
class BoldLabel;
class MessageBox;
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

// The screen manager: creates screens by name on first use, through the
// screen table the program installs, and keeps them; keeps the navigation
// stack of contexts, runs modal screens and shows the message window; also
// talks to the operator outside the screens: the start-up picture, the
// progress box, the timer box and the small images the View draws over the
// quilt. The model and the geometry reach its progress box only through
// Glob::progress.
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

  // Makes a new screen of that class name; null for a name no screen class has.
  typedef Screen* (*ScreenMaker)(const std::string& name);
  // The screens lie above the manager: the program hands it the table that
  // knows them all before any screen is asked for by name. Without one only
  // the screens added by hand are found.
  static void SetScreenMaker(ScreenMaker maker);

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

  // Draws the start-up picture and the loading message, then makes the main
  // menu (not shown yet).
  void InitScreens();
  // The overlays draw on the drawing surface only; the View's own blit shows
  // them. Each draws nothing when its image could not be loaded.
  void ShowLogo();
  // The camera symbol over the View while a screenshot is taken; touches
  // made meanwhile are dropped.
  void ShowCamera();
  // The charger or no-charger icon by the last mains check.
  void ShowCharger();
  void ShowSnapButton();
  // The application's project and stitching times with "Reset" and
  // "Continue", unless the timers are disabled; "Reset" zeroes the counters
  // and stores that.
  void ShowTimers();

  size_t GetContextDepth() const { return contextStack.size(); }
  // The context `fromnewest` visits below the current one (0 is the current
  // visit), or null when the stack is not that deep.
  ContextPtr GetContext(size_t fromnewest) const {
    return fromnewest < contextStack.size() ? contextStack[contextStack.size() - 1 - fromnewest] : ContextPtr();
  }
  const std::vector<ScreenPtr>& GetScreens() const { return screens; }
  boost::shared_ptr<gui::widgets::Window> GetMessageWindow() const { return msgwin; }

  ContextPtr curContext;
  ProgramMode currentmode;
  // The screen on show (a modal screen while it runs).
  ScreenPtr activescreen;

  // Overlay images in display format, null when they could not be loaded.
  SDL_Surface* logo;
  SDL_Surface* snapbut;
  SDL_Surface* camera;
  SDL_Surface* charger;
  SDL_Surface* nocharger;
  // Set while a screenshot is taken: the View's redraw shows the camera.
  bool showcamera;
  // The progress box while it is on screen.
  boost::shared_ptr<gui::widgets::MessageBox> progmb;

 protected:
  bool HasActiveScreen() const override { return activescreen != nullptr; }
  void CreateProgressBox() override;
  void AdvanceProgressIndicator() override;
  bool RevealCancelButton() override;
  void ProcessProgressEvent() override;
  void RemoveProgressBox(bool update) override;

 private:
  // The screen named by the "screen" key of the newest context.
  ScreenPtr CurrentContextScreen();
  void PushContext(const std::string& screenname);
  void PopContext();
  void HideActiveScreens(bool back);
  void LoadOverlayImages();
  void FreeOverlayImages();

  static ScreenMaker screenMaker;

  std::vector<ContextPtr> contextStack;
  std::vector<ScreenPtr> screens;
  boost::shared_ptr<gui::widgets::Window> msgwin;
  gui::widgets::BoldLabel* msgtext;
};
