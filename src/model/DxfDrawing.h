#pragma once
// A pattern's point lists as an ASCII DXF drawing for other drawing programs:
// one POLYLINE per list and a dotted LINE across each gap between lists,
// appended to a header that ends inside an open ENTITIES section. Lines end
// in CR LF; coordinates are inches written like "%f" with a "." whatever the
// locale.

#include <string>
#include <vector>

#include "entities/PointList.h"

// The header's bytes followed by the entities and the closing groups. Lists
// without points are left out before lists are joined.
std::string DxfDrawing(const std::string& header, const std::vector<PointList>& lists);
