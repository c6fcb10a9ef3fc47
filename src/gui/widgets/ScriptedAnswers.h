#pragma once
#include <functional>
#include <string>

namespace gui {
namespace widgets {

// Answers given in advance to questions asked by name: a message box by its
// widget name, a modal screen by its screen name. A question with a scripted
// answer takes it (first in, first out) instead of waiting for the operator,
// so tests and unattended runs never block on a box.
class ScriptedAnswers {
 public:
  static void Script(const std::string& name, const std::string& answer);
  // As above; `action` runs when the answer is taken, as if the operator did
  // something before answering (moved the head, plugged a device in).
  static void Script(const std::string& name, const std::string& answer, std::function<void()> action);
  // True and the next answer for `name` when one was scripted.
  static bool Take(const std::string& name, std::string* answer);
  static void Clear();
};

}  // namespace widgets
}  // namespace gui
