#pragma once
#include <SDL/SDL.h>

#include <boost/shared_ptr.hpp>
#include <ctime>
#include <string>

#include "mrlib/Timer.h"
#include "screens/base/Screen.h"

namespace gui {
namespace draw {
class Font;
}
namespace widgets {
class MessageBox;
}
}  // namespace gui

// The machine configuration: a main page leading to three pages of rows
// (interface set-up and test, preferences, motor control). A touch selects a
// row; the toolbar's plus and minus and the keypad change it by the row's
// rule, and every change is stored at once, in the configuration and in the
// active machine slot (one of three, named by conf/sysno).
class SewSetup : public Screen {
 public:
  enum ScreenMode { MainScreen = 0, Preferences = 1, StitchControl = 2, MotorControl = 3, GridCal = 4 };
  static const int kRows = 15;

  SewSetup();
  ~SewSetup() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent* motion) override;
  bool OnMouseButtonDown(const SDL_MouseButtonEvent* button) override;
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override { return false; }
  bool OnKeyDown(const SDL_KeyboardEvent* key) override;
  bool OnShow(bool backpressed) override;
  void OnHide(bool backpressed) override;
  bool OnThreadLoop() override;
  void OnPlusClick() override;
  void OnMinusClick() override;
  void OnViewKeypadEnter(float value) override;

  bool FinishedClick(gui::widgets::Button* but);
  bool PreferencesClick(gui::widgets::Button* but);
  bool StitchClick(gui::widgets::Button* but);
  bool MotorClick(gui::widgets::Button* but);
  bool CommTestClick(gui::widgets::Button* but);
  bool StartClick(gui::widgets::Button* but);
  bool SingleClick(gui::widgets::Button* but);
  bool TotalResetClick(gui::widgets::Button* but);
  bool StitchResetClick(gui::widgets::Button* but);
  bool HomeClick(gui::widgets::Button* but);
  // The drive engagement strength search; false when cancelled at once.
  bool AutoXClick(gui::widgets::Button* but);
  bool AutoYClick(gui::widgets::Button* but);
  bool TouchCalClick(gui::widgets::Button* but);
  // Stores the device plugged in while asked as "mousename"; false on Cancel.
  bool MouseRegClick(gui::widgets::Button* but);

  // What the engagement search does differently per axis.
  struct AutoAxis;

  // Fills the page of `screenmode` from the store and shows it.
  void UpdateView();
  // Stores the rows of the page on show and writes the configuration.
  void UpdateConfig();
  // Makes slot n (1 to 3) the active machine and shows its rows. A slot
  // that cannot be made active leaves the old machine and every file as
  // they were, and says so: false.
  bool GetMachineConfig(int n);
  // The text drawn for row i of the page on show; "" for a row not drawn.
  std::string RowText(int row) const;
  // The link test's status of the interface (0), X motor (1) or Y motor (2)
  // unit as drawn.
  std::string LinkStatusText(int unit) const;
  // The page's title as drawn.
  std::string TitleText() const;
  // How many rows the page on show has.
  int RowCount() const;

  ScreenMode screenmode;
  boost::shared_ptr<gui::widgets::MessageBox> textbox;
  std::string response;
  boost::shared_ptr<gui::draw::Font> configitem;
  std::string itemname[kRows];
  int itemvalue[kRows];
  int itemvalue0[kRows];
  int selected;
  int lastselected;
  int sysno;
  bool testing;
  bool gridcal;
  time_t tval;
  tm* date;
  // Since the page was last redrawn by the work loop.
  mrlib::Timer redrawtimer;

 private:
  // --- pages and rows (SewSetupRows.cpp) ---
  void FillRows();
  // The selected row changed by plus (+1) or minus (-1), with what the change
  // does at once; false when the page must not be written (a machine slot
  // that could not be switched to).
  bool StepRow(int direction);
  void TakeTypedValue(float value);
  void SetClock();
  void TimersChanged(bool enabled);
  // Stores the engagement strength of the row and engages the drives again.
  void ApplyEngagement(int row);
  // The end of every change: stored (unless `store` is false), drawn,
  // queued touches dropped.
  void ChangeDone(bool store = true);
  // Asks the one-time notice after the store was repaired.
  void ShowRepairNotice();

  // --- machine slots (SewSetupSlots.cpp) ---
  void ActivateSlot();
  bool SwitchSlot(int n);

  // --- tests, engagement search and input devices (SewSetupActions, Auto, Devices .cpp) ---
  bool AutoSetup(const AutoAxis& axis);
  bool StopTouched();
  // Asks through `textbox`; the answer is in `response`.
  void Ask(const char* box, const std::string& line1, const std::string& line2, const char* button1,
           const char* button2);
  bool FindNewDevice(const char* directory, bool (*name)(const std::string&, std::string&), std::string& found);

  // --- drawing (SewSetupDraw.cpp) ---
  void DrawTimes();

  int RowAt(int x, int y) const;
  void SelectRow(int x, int y);
  void ToggleTestedUnit(int x, int y);
  void ShowDebugStatus();
};
