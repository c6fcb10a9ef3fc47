#ifndef ENTITIES_SHORTPIECES_H
#define ENTITIES_SHORTPIECES_H

#include <algorithm>
#include <vector>

#include "entities/PointList.h"

namespace entities {

// A closed piece of fewer than four points encloses nothing worth keeping.
inline void RemoveShortPieces(std::vector<PointList>& pls) {
  pls.erase(std::remove_if(pls.begin(), pls.end(), [](const PointList& pl) { return pl.size() < 4; }),
            pls.end());
}

} // namespace entities

#endif
