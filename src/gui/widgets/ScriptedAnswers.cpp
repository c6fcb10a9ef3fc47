#include "gui/widgets/ScriptedAnswers.h"

#include <deque>
#include <iostream>
#include <map>

namespace gui {
namespace widgets {

namespace {
std::map<std::string, std::deque<std::string> >& Answers() {
  static std::map<std::string, std::deque<std::string> > answers;
  return answers;
}
}  // namespace

void ScriptedAnswers::Script(const std::string& name, const std::string& answer) {
  Answers()[name].push_back(answer);
}

bool ScriptedAnswers::Take(const std::string& name, std::string* answer) {
  auto found = Answers().find(name);
  if (found == Answers().end() || found->second.empty()) return false;
  *answer = found->second.front();
  found->second.pop_front();
  std::cout << "ScriptedAnswers::Take(" << name << ") answer: '" << *answer << "'\n";
  return true;
}

void ScriptedAnswers::Clear() { Answers().clear(); }

}  // namespace widgets
}  // namespace gui
