#include "view/View.h"

void View::FitIntoBox(entities::Point centre, float side, int x, int y, int w, int h) {
  const int viewwidth = Width(), viewheight = Height();
  CalcDisplayCenter(centre.x, centre.y, side * viewwidth / w, side * viewheight / h, false, 10.0f);
  // Then moved so the centre lands on the box's centre.
  startx += InchX(viewwidth / 2) - InchX(x + w / 2);
  starty += InchY(viewheight / 2) - InchY(y + h / 2);
  CalcEndAndViewpoints();
}
