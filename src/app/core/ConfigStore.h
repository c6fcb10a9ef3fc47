#pragma once
#include <string>
#include <vector>

// The configuration store: every setting as an ordered list of name/value
// texts, mirrored in conf/stitch.conf under the program root, which is a copy
// of the current machine slot (conf/stitch1.conf to stitch3.conf, chosen by
// conf/sysno). conf/stitch.conf.bak is the template that creates missing
// slots and repairs lost keys. Every lookup and change uses the first entry
// of a name.
class ConfigStore {
 public:
  virtual ~ConfigStore() = default;

  void LoadConfig();
  // 0 when nothing was to be written or the store and its slot were written;
  // -1 otherwise, with the old files left in place and conftainted kept.
  int WriteConfig();

  bool ConfExists(std::string name);
  std::string ReadStr(std::string name, std::string defaultvalue);
  // -1 (or -1.0) for a missing or empty value.
  int ReadInt(std::string name);
  long ReadLong(std::string name);
  double ReadDouble(std::string name);
  float ReadFloat(std::string name);

  // 0, or -1 when the name or value holds a line break (it would split the
  // stored line). Changing an existing name only marks the store changed; a
  // new name is appended and reaches the file with the next write.
  int SetStr(std::string name, std::string value);
  int SetInt(std::string name, int value);
  int SetLong(std::string name, long value);
  int SetDouble(std::string name, double value);
  int SetFloat(std::string name, float value);

  // The machine slot in use, from conf/sysno; 1 when that names no slot.
  static int CurrentSlot();
  // conf/stitch<slot>.conf under the program root.
  static std::string SlotPath(int slot);
  // Copies through a checked temporary file, so a failed copy leaves the old
  // destination whole; false (and logged) when it failed.
  static bool CopyFile(const std::string& source, const std::string& destination);
  // Gives "Xres" and "Yres" the signs of the machine model (0 for a model
  // not in the table); a missing or zero resolution becomes the default.
  void SignResolutions(int model);
  // A file of the configuration folder under the program root.
  static std::string ConfPath(const std::string& filename);

  std::string conffilename = "conf/stitch.conf";
  std::vector<std::string> confnames;
  std::vector<std::string> confvalues;
  bool conftainted = false;
  bool confreset = false;

 private:
  int IndexOf(const std::string& name) const;
  void ChooseSlot();
  bool ReadWorkingFile();
  void MigrateMachineModel();
  void CheckMachineRanges();
  bool RepairFromTemplate(const std::string& date, bool& recalibrate);
  void ApplyAxisDirections(bool recalibrate);
  float ResolutionMagnitude(const std::string& key);
  std::string Serialize() const;
};
