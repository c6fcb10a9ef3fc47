#pragma once
#include <string>
#include <vector>

namespace mrlib {

// Unpacking an archive into the program folder without ever leaving it
// half-done: the archive is listed and unpacked into a staging folder first,
// its files are then moved in one by one with the ones they replace kept
// aside, so PutBack can restore the folder as it was.
class StagedInstall {
 public:
  explicit StagedInstall(const std::string& workfolder);
  ~StagedInstall();
  StagedInstall(const StagedInstall&) = delete;
  StagedInstall& operator=(const StagedInstall&) = delete;

  // Lists the archive and judges its member names: false, with the reason
  // in `problem`, when it is damaged or a member is absolute or climbs out
  // with "..".
  bool List(const std::string& archive, std::string* problem);
  // Lists the archive and unpacks it (gzip when its name ends in "z"), or
  // only its members under `onlyfolder` (e.g. "userdata/blocks/"), into the
  // staging folder; an archive with nothing there stages nothing. False,
  // with the reason in `problem`, when listing or tar fails, or a link
  // points out of the folder.
  bool Stage(const std::string& archive, const std::string& onlyfolder, std::string* problem);
  // Every member name the listing gave, after List or Stage.
  const std::vector<std::string>& Members() const { return members; }
  // Moves the staged files into `target`; on a failure puts back what was
  // moved and answers false.
  bool MoveIn(const std::string& target);
  // Restores the files MoveIn replaced and removes the ones it added.
  void PutBack();

 private:
  std::string work;
  std::string target;
  std::vector<std::string> members;
  std::vector<std::string> moved;     // relative paths now in the target
  std::vector<std::string> keptaside; // of those, the ones that replaced a file
};

}  // namespace mrlib
