/*
 * Turns a screen class name into a new screen object. A fixed table gives each name its screen
 * type, whether it clears the context, and a maker function. MakeScreenByName walks the table from
 * the top and calls the maker of the first row whose name matches. A row without a maker yields a
 * PlaceholderScreen built from that row's values, and a name found in no row yields null. Adding a
 * screen means including its header here and adding its row to the table.
 */
#include "screens/ScreenTable.h"

#include "screens/blocks/AddBlock.h"
#include "screens/blocks/BlockDigitize.h"
#include "screens/blocks/BlockEnterRect.h"
#include "screens/blocks/BlockInput.h"
#include "screens/blocks/BlockTypeInput.h"
#include "screens/generators/CAPFancyStar.h"
#include "screens/generators/CAPPointySpiral.h"
#include "screens/generators/CAPSpirograph.h"
#include "screens/generators/CAPWarpedMesh.h"
#include "screens/blocks/ClipBlock.h"
#include "screens/blocks/ClipPattern.h"
#include "screens/blocks/ClippingConfirm.h"
#include "screens/designer/Combine.h"
#include "screens/designer/Contour.h"
#include "screens/designer/CrossHatching.h"
#include "screens/designer/DSPattern.h"
#include "screens/editing/DSQuilt.h"
#include "screens/designer/Designer.h"
#include "screens/library/DirectoryCreator.h"
#include "screens/library/DirectorySelector.h"
#include "screens/designer/Distort.h"
#include "screens/designer/DividePattern.h"
#include "screens/generators/EffectArc.h"
#include "screens/generators/EffectBaptistFan.h"
#include "screens/generators/EffectDoubleSpiral.h"
#include "screens/generators/EffectPolyline.h"
#include "screens/generators/EffectRays.h"
#include "screens/generators/EffectSpiral.h"
#include "screens/generators/EffectStar.h"
#include "screens/generators/FanPattern.h"
#include "screens/needle/FreeHandTrainer.h"
#include "screens/library/LibraryOptimizer.h"
#include "screens/designer/Magneto.h"
#include "screens/base/MainMenu.h"
#include "screens/transfer/ManageBackgroundImage.h"
#include "screens/base/ManualMode.h"
#include "screens/setup/Measure.h"
#include "screens/designer/Morphing.h"
#include "screens/editing/MoveStartEndPoint.h"
#include "screens/blocks/NoSewZone.h"
#include "screens/editing/Pantograph.h"
#include "screens/generators/PathPattern.h"
#include "screens/generators/PicturePattern.h"
#include "screens/base/Placeholder.h"
#include "screens/transfer/ProgramUpdate.h"
#include "screens/editing/QEditAdd.h"
#include "screens/editing/QEditMain.h"
#include "screens/editing/QEditMainBlock.h"
#include "screens/editing/QEditMainPattern.h"
#include "screens/editing/QScaler.h"
#include "screens/editing/QSelect.h"
#include "screens/editing/QSelectModal.h"
#include "screens/needle/ReAlign.h"
#include "screens/needle/Record.h"
#include "screens/editing/Repeat.h"
#include "screens/editing/ResizeQuilt.h"
#include "screens/library/Save.h"
#include "screens/library/SaveQuiltOrPattern.h"
#include "screens/base/Screen.h"
#include "screens/transfer/SelectBackgroundImage.h"
#include "screens/library/Selector.h"
#include "screens/sewing/Sequence.h"
#include "screens/sewing/SewQuilt.h"
#include "screens/setup/SewSetup.h"
#include "screens/designer/SmoothPattern.h"
#include "screens/designer/SplitPattern.h"
#include "screens/transfer/Synchronize.h"
#include "screens/transfer/SynchronizeType.h"
#include "screens/transfer/System.h"
#include "screens/transfer/USBLoad.h"
#include "screens/transfer/USBLoadImage.h"
#include "screens/transfer/USBLogCopy.h"
#include "screens/transfer/Utilities.h"

namespace {

// The screens the manager can make, by class name, in the order names are
// compared. A screen class that is built replaces the null maker with
// &NewScreen<ItsClass>; until then a placeholder of that name stands in.
struct ScreenKind {
  // MakeScreenByName matches this name exactly, case included. The first row with a given name
  // wins, so a repeated name would hide every later row with that name.
  const char* name;
  // Window or Modal. In the lookup below it is read only when making a placeholder.
  // SelectBackgroundImage, for one, passes Modal to Screen itself, which matches its row.
  Screen::ScreenType type;
  // Passed to a placeholder as its clear-context flag. It is true only for MainMenu, QEditMain,
  // QEditMainPattern and QEditMainBlock.
  bool clearsContext;
  // Returns a new screen of the row's class; when this is null, a placeholder is made instead.
  Screen* (*make)();
};

// There is one instantiation per screen class. ScreenClass must be default-constructible and
// derive from Screen, so that the result converts to Screen* and the function's address fits the
// make field.
template <class ScreenClass>
Screen* NewScreen() {
  return new ScreenClass;
}

// Short aliases that keep each table row on one line: W is an ordinary window screen and M a modal
// one run under RunModal.
const Screen::ScreenType W = Screen::Window;
const Screen::ScreenType M = Screen::Modal;

// Searched top to bottom on every call, so a lookup costs one string compare per row before the
// match. A new screen needs its header included above and a row here.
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

// For "DirectoryCreator" the loop stops at that row and calls NewScreen<DirectoryCreator>, which
// returns a fresh DirectoryCreator. For "directorycreator" or an empty string no row matches, so
// the result is null.
Screen* MakeScreenByName(const std::string& name) {
  for (const ScreenKind& kind : kScreenKinds) {
    // A std::string compared against a C string, so the test is exact and case-sensitive.
    if (name != kind.name) continue;
    if (kind.make) return kind.make();
    // The placeholder gets the row's own name, type and flag, so the manager sees the same name,
    // type and clear-context setting that the row lists.
    return new PlaceholderScreen(kind.name, kind.type, kind.clearsContext);
  }
  // An unknown name gives null rather than throwing, so the caller has to check the result.
  return nullptr;
}
