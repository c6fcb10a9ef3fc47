#pragma once
#include <string>
#include <vector>

#include "screens/generators/GeneratorScreen.h"

// Builds the string-art mesh into the current pattern, in the mesh's own
// frame: n lines joining points spaced along the left and top sides of the
// square [0, size] x [0, size], arranged by `type` ("Single", "Double 1",
// "Double 2", "Double 3", "Quad 1", "Quad 2") from turned and mirrored
// copies. Any other name leaves the plain mesh.
void Segment1(std::string type, float size, int n);

// Turns the current pattern into a warped mesh of a chosen arrangement and
// number of divisions on the square of the current block's smaller side.
class CAPWarpedMesh : public GeneratorScreen {
 public:
  CAPWarpedMesh();

  void GenerateEffect() override;
  int TypeChange(std::string newval, std::string oldval);

  gui::widgets::SettingsWidget* typesw;
  gui::widgets::SettingsWidget* pointssw;
  int pts;
  float size;
  std::vector<std::string> values;

 protected:
  void CreateControls() override;
  bool EnterValues() override;
  void RandomValues() override;
};
