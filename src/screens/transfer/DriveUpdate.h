#pragma once
#include <string>
#include <vector>

// The data drive's own software and its copy of the program data, kept up
// to date from the enciphered packages the controller holds in "dorn/".
// The copy of a package kept in the temporary folder tells which package
// was applied last, so one is applied again only when it changed, the copy
// is gone, or (drive software) the drive lacks one of its program files.
// Nothing is written to the drive unless it is mounted with the data layout,
// and a package reaches the drive only when it deciphered, listed with
// relative members only and unpacked whole.
namespace driveupdate {

enum Kind { DriveSoftware, DesignStation };

// The package on the controller.
std::string Package(Kind kind);
// The package exists and its copy in the temporary folder equals it.
bool AlreadyApplied(Kind kind);
// Both program files of the drive software are on the mounted drive.
bool SoftwareComplete();

// Makes the drive's copy of the program data equal the controller's
// "data/" (version-control folders neither copied nor deleted), under the
// base folder `base`, which must be non-empty. False when rsync failed or
// there is no base folder.
bool MirrorData(Kind kind, const std::string& base);
// Copies the package into the temporary folder, deciphers the copy there and
// unpacks it onto the drive, whole or not at all, logging each step; true
// when it was applied.
bool Apply(Kind kind, const std::string& base);

// What the operator is told about applying a package of one kind.
struct Texts {
  const char* progress;   // while it is applied
  const char* mirroring;  // log line before the program data mirror
  const char* box;        // the success box's name and lines
  const char* done1;
  const char* done2;
};
const Texts& TextsOf(Kind kind);

// Runs argv as the one background command and waits for it, keeping the
// progress box alive; true when it ended with status 0.
bool RunAndWait(const std::vector<std::string>& argv);

}  // namespace driveupdate
