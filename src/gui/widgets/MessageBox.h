#pragma once
#include "gui/widgets/Window.h"

namespace gui {
namespace widgets {

class Button;

// The one dialog: a modal box of 500x220 with up to two lines and up to three
// buttons. Popup waits until a button is touched and returns its text. A
// scripted answer for the box's name (ScriptedAnswers) is taken instead of
// waiting.
class MessageBox : public Window {
 public:
  MessageBox(const std::string& name, bool bottom);
  ~MessageBox() override;

  std::string Popup(const std::string& message1, const std::string& message2, const std::string& str1,
                    const std::string& str2, const std::string& str3);
  void Setup(const std::string& message1, const std::string& message2, const std::string& str1,
             const std::string& str2, const std::string& str3);
  bool ButtonClick(Button* but);
  void QuitMessageBox(const std::string& retstr);
  bool OnKeyDown(const SDL_KeyboardEvent* keyevent) override;
  void Blit() override;
  std::string GetAnswer() const { return buttonstr; }

 private:
  std::string buttonstr;
};

}  // namespace widgets
}  // namespace gui
