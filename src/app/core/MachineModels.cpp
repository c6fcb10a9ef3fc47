/*
 * Tables indexed by model number and stitch-control number, with each model's X and Y resolution
 * signs, and the translation of the old single machine number into both.
 */
#include "app/core/MachineModels.h"

namespace machines {

const Model kModels[kModelCount] = {
    {"Model A w. Upright Wheels, Steel Table", 1, 1},
    {"Model A w. Horizontal Wheels, Front X-Motor", -1, 1},
    {"Model B Std. Table Rear X-Motor", 1, 1},
    {"Model B Std. Table Front X-Motor, Model C", -1, -1},
    {"Models D, E, F, G, Model B Compact", 1, -1},
    {"Model H Steel Table, Model J Front X-Motor", 1, 1},
    {"Model K, Model J Rear X-Motor", -1, 1},
    {"Model L", 1, 1},
    {"Model M", -1, -1},
};

const char* const kStitchControls[kStitchControlCount] = {
    "Momentary Start Switch w. S/S or NP",
    "Push On/Push Off Start Switch w. S/S",
    "Push On/Push Off Start Switch w. NP",
};

// E.g. old number 11 maps to model 3 with stitch control 1.
const int kOldModelToModel[kOldModelCount] = {0, 1, 2, 5, 4, 6, 7, 2, 0, 2, 3, 3, 3};
const int kOldModelToStitchControl[kOldModelCount] = {0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 0, 1, 2};

// Negative values, and 9 and above, give 0.
int KnownModel(int model) { return model >= 0 && model < kModelCount ? model : 0; }

}  // namespace machines
