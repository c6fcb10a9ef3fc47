#pragma once
#include <vector>

#include "model/PatternManager.h"

namespace quilttest {

// A pattern generated as a polyline from one list of control points, in
// quilt inches.
inline PatternManagerPtr PolylinePattern(const std::vector<entities::Point>& control) {
  PatternManagerPtr p(new PatternManager);
  p->effecttype = "Polyline";
  p->effectparams["segdist"].SetDouble(0.25);
  p->effectparams["sharpangle"].SetDouble(135);
  p->epoints.assign(1, PointList());
  p->epoints[0].ps = control;
  p->tainted = true;
  p->CalcTrans(0);
  return p;
}

}  // namespace quilttest
