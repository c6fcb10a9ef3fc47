#pragma once
#include <string>

// The tablet or panel computer the program runs on. The model file may also
// name models above MSSurfacePro6 (up to 254); every per-model choice treats
// those as its default case. Unknown only means "not detected yet".
enum HWVer {
  Unknown = 0,
  Zrt150 = 1,
  Zrt250 = 2,
  Dorn = 3,
  Archos57 = 4,
  EightHundred = 5,
  Zrt350 = 6,
  AsusEP121 = 7,
  VLPad = 8,
  VLPad2 = 9,
  Zrt360 = 10,
  VLPad3 = 11,
  N2600 = 12,
  MSIWindpad = 13,
  Cetrix = 14,
  MSSurfacePro3 = 15,
  Surface3 = 16,
  CubeI7 = 17,
  CubeMix = 18,
  MSSurfaceGo = 19,
  MSSurfacePro6 = 20,
};

// The model of the older machines that have no model file, told by the
// start of their kernel release.
int HWVerForKernelRelease(const std::string& release);

// The side, in inches, of the View window that follows the needle: the
// smaller panels show less of the quilt at the same scale.
float PanWidthFor(int hwver);
