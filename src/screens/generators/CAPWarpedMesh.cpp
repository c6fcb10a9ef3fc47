#include "screens/generators/CAPWarpedMesh.h"

#include "app/DideveRid.h"
#include "app/core/Glob.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::NewSettingsWidget;

CAPWarpedMesh::CAPWarpedMesh()
    : GeneratorScreen("CAPWarpedMesh", "Warped Mesh Generator"),
      typesw(nullptr),
      pointssw(nullptr),
      pts(5),
      size(12.0f) {
  abortprefix = "\n***";
}

void CAPWarpedMesh::CreateControls() {
  values = {"Single", "Double 1", "Double 2", "Double 3", "Quad 1", "Quad 2"};
  pointssw = AddValue(NewSettingsWidget(swtype, win.get(), "points.sw", Rect(22, 262, 350, 57), 1, 50, 5, 1,
                                        "Number Of Divisions:", ""),
                      20);
  typesw = AddValue(NewSettingsWidget(swtype, win.get(), "type.sw", Rect(22, 192, 290, 57), values, "Type: ", ""), 0);
  pointssw->sigIntChange.connect(this, &GeneratorScreen::IntChange);
  typesw->sigStringChange.connect(this, &CAPWarpedMesh::TypeChange);
  AddRandomButton(638, 192);
}

// The arrangement and divisions of the last visit stay; the arrangement is
// the value plus and minus change.
bool CAPWarpedMesh::EnterValues() {
  size = BlockSize();
  pts = pointssw->GetValInt();
  Activate(typesw);
  return true;
}

int CAPWarpedMesh::TypeChange(std::string, std::string) {
  showauxkeypad = false;
  GenerateEffect();
  if (Glob::app->ReadInt("zoomlock") != 1) FitViewToPattern();
  RedrawView();
  return 0;
}

// The mesh's corner lands on the lower left of the block's square; the
// arrangements two squares wide take half squares from its middle.
void CAPWarpedMesh::GenerateEffect() {
  float side = size;
  entities::Point corner(0, 0);
  if (CurrentBlock()) {
    side = BlockSize();
    const entities::Point centre = PlacementPoint();
    corner = entities::Point(centre.x - side / 2, centre.y - side / 2);
  }
  pts = pointssw->GetValInt();
  PatternManagerPtr pattern = CurrentPattern();
  pattern->Init();
  const std::string type = typesw->GetValString();
  if (type == "Quad 1" || type == "Double 1" || type == "Double 3") {
    corner.x += side / 2;
    side /= 2;
  }
  Segment1(type, side, pts);
  pattern->offset = corner;
  BakeAs("CAP WarpedMesh");
  if (Glob::view) Glob::view->showstartend = true;
}

// Two to nineteen divisions and another arrangement, never the last one.
void CAPWarpedMesh::RandomValues() {
  pointssw->SetVal(RandomCount(pointssw->GetValInt(), 2), false, false);
  std::string type;
  do {
    type = values[Random() % 5];
  } while (type == typesw->GetValString());
  typesw->SetValString(type, false, false);
}
