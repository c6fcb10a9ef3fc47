#include "model/PointManager.h"

// The open quilt's block lookup and the clipping itself plug in here; until
// the quilt document exists no block is found and nothing is clipped.
BlockManagerPtr PointManager::FindClipBlock() { return BlockManagerPtr(); }

void PointManager::ClipPoints() {}
