#pragma once
#include <functional>
#include <string>

namespace gui {
namespace widgets {
class Button;
}
}  // namespace gui

// The delayed progress box that long work drives: ShowProgress before the
// work, UpdateProgress often inside it (-1 once the operator pressed cancel),
// HideProgress after it. This class keeps the state and the timing; the
// screen manager derives from it and draws the box through the hooks below.
// Without a screen manager that overrides them nothing is ever drawn.
class ProgressControl {
 public:
  virtual ~ProgressControl() = default;

  void ShowProgress(std::string text, int mstoshow, int mstocancel, std::string cancelstr,
                    bool bottom);
  void ShowProgressTop(std::string text, int mstoshow, int mstocancel, std::string cancelstr);
  // -1 when the operator pressed cancel or nothing is armed, else 0.
  int UpdateProgressImpl();
  int UpdateProgress() { return progactive ? UpdateProgressImpl() : 0; }
  // Harmless when nothing is armed.
  void HideProgress(bool update);
  bool UpdateProgressCancelClickHandler(gui::widgets::Button* b);

  bool progactive = false;
  bool progcancelclicked = false;
  bool progbottom = true;
  std::string progtext;
  std::string progcancelstr;
  int progmstoshow = 0;
  int progmstocancel = -1;
  // Milliseconds on a steady clock; empty means the system's. Tests step it.
  std::function<long long()> clock;

 protected:
  // The box is armed only while a screen is on show.
  virtual bool HasActiveScreen() const { return false; }
  // Puts up the box with progtext, "Please wait." and, when progcancelstr is
  // not empty, a cancel button that starts hidden.
  virtual void CreateProgressBox() {}
  virtual void AdvanceProgressIndicator() {}
  // Shows the cancel button if it is hidden; false when the box has none.
  virtual bool RevealCancelButton() { return false; }
  // Lets the box handle one pending input event, so a press on cancel arrives.
  virtual void ProcessProgressEvent() {}
  // Hides and drops the box; with `update` redraws what lay beneath it.
  virtual void RemoveProgressBox(bool /*update*/) {}
  // Milliseconds on `clock`.
  virtual long long NowMs() const;

  bool ProgressBoxShown() const { return progboxshown; }

 private:
  bool progboxshown = false;
  long long progstartms = 0;
  long long proglastupdatems = 0;
};
