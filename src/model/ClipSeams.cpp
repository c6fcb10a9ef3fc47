#include "model/PointManager.h"

// The clipping itself plugs in here; until it exists nothing is clipped.
void PointManager::ClipPoints() {}
