/*
 * Edits a three-point arc by dragging its control points; motion moves a point only while the
 * mouse is down.
 */
#include "screens/generators/EffectArc.h"

#include <cstdio>

#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "view/View.h"

EffectArc::EffectArc() : ControlPointEditor("EffectArc", "Arc Generator", "Arc") {}

bool EffectArc::EnterValues() {
  curepointi = curepointj = -1;
  // Entry is refused for any pattern whose effect type is not "Arc3Point".
  if (CurrentPattern()->effecttype != "Arc3Point") {
    printf("EffectArc::OnShow() Current pattern is not a Arc3Point, Abort\n");
    return false;
  }
  return true;
}

void EffectArc::FitView() {
  if (!Glob::view) return;
  QuiltManager& quilt = *Glob::qmgr;
  // The quilt's extent is recomputed before the View is fitted to it.
  quilt.CalcDimensions();
  Glob::view->CalcDisplay(quilt.minx, quilt.miny, quilt.width, quilt.height, false, 10.0f);
}

void EffectArc::GenerateEffect() { Recalculate(); }

bool EffectArc::OnMouseButtonDown(const SDL_MouseButtonEvent* e) {
  if (Glob::view)
    printf("EffectArc::OnMouseButtonDown() x: %f y: %f\n", Glob::view->InchX(e->x), Glob::view->InchY(e->y));
  return ControlPointEditor::OnMouseButtonDown(e);
}

bool EffectArc::OnMouseMotion(const SDL_MouseMotionEvent* e) {
  if (!mouseDown || !Glob::view) return false;
  // Without a picked point, the motion only redraws.
  if (curepointi != -1 && curepointj != -1) MoveCurrentPoint(TouchPoint(e->x, e->y));
  RedrawView();
  return true;
}
