#pragma once
// Boost.Geometry as the tests' independent reference for outlines, offsets
// and crossings.
//
// Once its algorithms are inlined, GCC takes the start box of the envelope
// and the rescale factor for uninitialised; both are set before use.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#pragma GCC diagnostic pop
