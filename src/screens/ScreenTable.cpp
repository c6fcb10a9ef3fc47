#include "screens/ScreenTable.h"

#include "screens/AddBlock.h"
#include "screens/BlockDigitize.h"
#include "screens/BlockEnterRect.h"
#include "screens/BlockInput.h"
#include "screens/BlockTypeInput.h"
#include "screens/CAPFancyStar.h"
#include "screens/CAPPointySpiral.h"
#include "screens/CAPSpirograph.h"
#include "screens/CAPWarpedMesh.h"
#include "screens/ClipBlock.h"
#include "screens/ClipPattern.h"
#include "screens/ClippingConfirm.h"
#include "screens/Combine.h"
#include "screens/Contour.h"
#include "screens/CrossHatching.h"
#include "screens/DSPattern.h"
#include "screens/DSQuilt.h"
#include "screens/Designer.h"
#include "screens/DirectoryCreator.h"
#include "screens/DirectorySelector.h"
#include "screens/Distort.h"
#include "screens/DividePattern.h"
#include "screens/EffectArc.h"
#include "screens/EffectBaptistFan.h"
#include "screens/EffectDoubleSpiral.h"
#include "screens/EffectPolyline.h"
#include "screens/EffectRays.h"
#include "screens/EffectSpiral.h"
#include "screens/EffectStar.h"
#include "screens/FanPattern.h"
#include "screens/FreeHandTrainer.h"
#include "screens/LibraryOptimizer.h"
#include "screens/Magneto.h"
#include "screens/MainMenu.h"
#include "screens/ManageBackgroundImage.h"
#include "screens/ManualMode.h"
#include "screens/Measure.h"
#include "screens/Morphing.h"
#include "screens/MoveStartEndPoint.h"
#include "screens/NoSewZone.h"
#include "screens/Pantograph.h"
#include "screens/PathPattern.h"
#include "screens/PicturePattern.h"
#include "screens/Placeholder.h"
#include "screens/ProgramUpdate.h"
#include "screens/QEditAdd.h"
#include "screens/QEditMain.h"
#include "screens/QEditMainBlock.h"
#include "screens/QEditMainPattern.h"
#include "screens/QScaler.h"
#include "screens/QSelect.h"
#include "screens/QSelectModal.h"
#include "screens/ReAlign.h"
#include "screens/Record.h"
#include "screens/Repeat.h"
#include "screens/ResizeQuilt.h"
#include "screens/Save.h"
#include "screens/SaveQuiltOrPattern.h"
#include "screens/Screen.h"
#include "screens/SelectBackgroundImage.h"
#include "screens/Selector.h"
#include "screens/Sequence.h"
#include "screens/SewQuilt.h"
#include "screens/SewSetup.h"
#include "screens/SmoothPattern.h"
#include "screens/SplitPattern.h"
#include "screens/Synchronize.h"
#include "screens/SynchronizeType.h"
#include "screens/System.h"
#include "screens/USBLoad.h"
#include "screens/USBLoadImage.h"
#include "screens/USBLogCopy.h"
#include "screens/Utilities.h"

namespace {

// The screens the manager can make, by class name, in the order names are
// compared. A screen class that is built replaces the null maker with
// &NewScreen<ItsClass>; until then a placeholder of that name stands in.
struct ScreenKind {
  const char* name;
  Screen::ScreenType type;
  bool clearsContext;
  Screen* (*make)();
};

template <class ScreenClass>
Screen* NewScreen() {
  return new ScreenClass;
}

const Screen::ScreenType W = Screen::Window;
const Screen::ScreenType M = Screen::Modal;

const ScreenKind kScreenKinds[] = {
    {"MainMenu", W, true, &NewScreen<MainMenu>},
    {"DSQuilt", W, false, &NewScreen<DSQuilt>},
    {"QEditMain", W, true, &NewScreen<QEditMain>},
    {"QEditMainPattern", W, true, &NewScreen<QEditMainPattern>},
    {"QEditMainBlock", W, true, &NewScreen<QEditMainBlock>},
    {"QEditAdd", W, false, &NewScreen<QEditAdd>},
    {"Selector", W, false, &NewScreen<Selector>},
    {"BlockInput", W, false, &NewScreen<BlockInput>},
    {"QSelect", W, false, &NewScreen<QSelect>},
    {"BlockDigitize", W, false, &NewScreen<BlockDigitize>},
    {"QScaler", W, false, &NewScreen<QScaler>},
    {"BlockEnterRect", W, false, &NewScreen<BlockEnterRect>},
    {"SewQuilt", W, false, &NewScreen<SewQuilt>},
    {"Repeat", W, false, &NewScreen<Repeat>},
    {"Sequence", W, false, &NewScreen<Sequence>},
    {"AddBlock", W, false, &NewScreen<AddBlock>},
    {"DSPattern", W, false, &NewScreen<DSPattern>},
    {"Save", W, false, &NewScreen<Save>},
    {"SaveQuiltOrPattern", W, false, &NewScreen<SaveQuiltOrPattern>},
    {"ManualMode", W, false, &NewScreen<ManualMode>},
    {"Utilities", W, false, &NewScreen<Utilities>},
    {"USBLoad", W, false, &NewScreen<USBLoad>},
    {"Pantograph", W, false, &NewScreen<Pantograph>},
    {"DirectorySelector", W, false, &NewScreen<DirectorySelector>},
    {"DirectoryCreator", M, false, &NewScreen<DirectoryCreator>},
    {"System", W, false, &NewScreen<System>},
    {"ReAlign", W, false, &NewScreen<ReAlign>},
    {"Record", W, false, &NewScreen<Record>},
    {"SewSetup", W, false, &NewScreen<SewSetup>},
    {"Measure", W, false, &NewScreen<Measure>},
    {"USBLogCopy", W, false, &NewScreen<USBLogCopy>},
    {"ProgramUpdate", M, false, &NewScreen<ProgramUpdate>},
    {"Combine", W, false, &NewScreen<Combine>},
    {"NoSewZone", W, false, &NewScreen<NoSewZone>},
    {"Contour", W, false, &NewScreen<Contour>},
    {"CrossHatching", W, false, &NewScreen<CrossHatching>},
    {"EffectArc", M, false, &NewScreen<EffectArc>},
    {"EffectBaptistFan", M, false, &NewScreen<EffectBaptistFan>},
    {"EffectPolyline", M, false, &NewScreen<EffectPolyline>},
    {"EffectSpiral", M, false, &NewScreen<EffectSpiral>},
    {"CAPSpirograph", M, false, &NewScreen<CAPSpirograph>},
    {"CAPFancyStar", M, false, &NewScreen<CAPFancyStar>},
    {"CAPWarpedMesh", M, false, &NewScreen<CAPWarpedMesh>},
    {"CAPPointySpiral", M, false, &NewScreen<CAPPointySpiral>},
    {"EffectStar", M, false, &NewScreen<EffectStar>},
    {"EffectRays", M, false, &NewScreen<EffectRays>},
    {"EffectDoubleSpiral", M, false, &NewScreen<EffectDoubleSpiral>},
    {"ResizeQuilt", W, false, &NewScreen<ResizeQuilt>},
    {"Designer", W, false, &NewScreen<Designer>},
    {"ClipPattern", W, false, &NewScreen<ClipPattern>},
    {"BlockTypeInput", W, false, &NewScreen<BlockTypeInput>},
    {"ClipBlock", W, false, &NewScreen<ClipBlock>},
    {"BlockPlacement", W, false, &NewScreen<BlockPlacement>},
    {"MoveStartEndPoint", M, false, &NewScreen<MoveStartEndPoint>},
    {"ClippingConfirm", M, false, &NewScreen<ClippingConfirm>},
    {"PathPattern", W, false, &NewScreen<PathPattern>},
    {"SmoothPattern", W, false, &NewScreen<SmoothPattern>},
    {"QSelectModal", M, false, &NewScreen<QSelectModal>},
    {"FanPattern", W, false, &NewScreen<FanPattern>},
    {"Synchronize", W, false, &NewScreen<Synchronize>},
    {"SynchronizeType", W, false, &NewScreen<SynchronizeType>},
    {"LibraryOptimizer", M, false, &NewScreen<LibraryOptimizer>},
    {"FreeHandTrainer", W, false, &NewScreen<FreeHandTrainer>},
    {"Magneto", M, false, &NewScreen<Magneto>},
    {"Morphing", M, false, &NewScreen<Morphing>},
    {"Distort", M, false, &NewScreen<Distort>},
    {"USBLoadImage", M, false, &NewScreen<USBLoadImage>},
    {"PicturePattern", W, false, &NewScreen<PicturePattern>},
    {"ManageBackgroundImage", M, false, &NewScreen<ManageBackgroundImage>},
    {"SelectBackgroundImage", M, false, &NewScreen<SelectBackgroundImage>},
    {"SplitPattern", W, false, &NewScreen<SplitPattern>},
    {"DividePattern", M, false, &NewScreen<DividePattern>},
};

}  // namespace

Screen* MakeScreenByName(const std::string& name) {
  for (const ScreenKind& kind : kScreenKinds) {
    if (name != kind.name) continue;
    if (kind.make) return kind.make();
    return new PlaceholderScreen(kind.name, kind.type, kind.clearsContext);
  }
  return nullptr;
}
