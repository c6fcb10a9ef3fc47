#pragma once

// The quilting machines the controller drives ("machine.model") and the ways
// it starts and stops them ("machine.stitchcontrol"), shared by the store's
// repair and the machine set-up pages so both sign the resolutions alike.
namespace machines {

const int kModelCount = 9;
const int kStitchControlCount = 3;

struct Model {
  const char* name;
  // The sign the X and Y resolutions take on this machine.
  int xdir, ydir;
};
extern const Model kModels[kModelCount];
extern const char* const kStitchControls[kStitchControlCount];

// Before "machine.stitchcontrol" existed, "machine.model" 0 to 12 chose the
// machine and its start/stop control together; index = that old number.
const int kOldModelCount = 13;
extern const int kOldModelToModel[kOldModelCount];
extern const int kOldModelToStitchControl[kOldModelCount];

// Counts per inch when none is known.
const float kDefaultResolution = 238;

// The model whose axis directions apply: `model` itself, 0 outside the table.
int KnownModel(int model);

}  // namespace machines
