#pragma once
#include "entities/Point.h"

// A touch on the quilt view as the model's picks take it, made by the view
// that was touched: the point in inches, whether it lies on the view, and the
// view's pixels per inch, which turn a reach in pixels into inches. With no
// view, nothing was touched: `inside` is false and `dpi` 0.
struct ViewTouch {
  bool inside = false;
  entities::Point at;
  float dpi = 0;
};
