#pragma once

// Which outline a concave hull search traces.
namespace HullType {
enum HullType {
  MultiHull = 0,     // one outline for each transformed list
  SingleHull = 1,    // one outline around the whole pattern
  InternalHull = 2,  // the outline of the empty region around a given point
};
}
