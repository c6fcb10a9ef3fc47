/*
 * Keeps a first-in, first-out queue of answers for each name, in a map built on its first use.
 */
#include "gui/widgets/ScriptedAnswers.h"

#include <deque>
#include <iostream>
#include <map>

namespace gui {
namespace widgets {

namespace {
struct Answer {
  std::string text;
  std::function<void()> action;
};
std::map<std::string, std::deque<Answer> >& Answers() {
  static std::map<std::string, std::deque<Answer> > answers;
  return answers;
}
}  // namespace

void ScriptedAnswers::Script(const std::string& name, const std::string& answer) {
  Script(name, answer, nullptr);
}

void ScriptedAnswers::Script(const std::string& name, const std::string& answer, std::function<void()> action) {
  Answers()[name].push_back(Answer{answer, action});
}

bool ScriptedAnswers::Take(const std::string& name, std::string* answer) {
  auto found = Answers().find(name);
  if (found == Answers().end() || found->second.empty()) return false;
  // The answer is copied and popped before its action runs, so an action that scripts or takes
  // answers for the same name sees the queue already advanced. An emptied queue stays in the map
  // and simply yields false.
  const Answer taken = found->second.front();
  found->second.pop_front();
  *answer = taken.text;
  if (taken.action) taken.action();
  std::cout << "ScriptedAnswers::Take(" << name << ") answer: '" << *answer << "'\n";
  return true;
}

void ScriptedAnswers::Clear() { Answers().clear(); }

}  // namespace widgets
}  // namespace gui
