/*
 * Builds the "New Block" chooser and routes each choice onward. Both layouts build their rows from
 * one table of widget name, label and click handler, so a row's button and its handler always
 * share an index. A standard block goes straight to the block input screen with the screen's
 * single argument. The clipping and no-sew kinds first require at least one pattern in the quilt,
 * store their context value under "blocktype", then hand pattern selection to PickPatterns, which
 * BlockPlacement overrides. OnShow refuses to show unless exactly one argument was given.
 */
#include "screens/blocks/BlockTypeInput.h"

#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "model/QuiltManager.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

// True when the quilt holds at least one pattern; only the clipping and no-sew choices depend on
// it.
bool QuiltHasPatterns() { return !Glob::qmgr->patterns.empty(); }

typedef bool (BlockTypeInput::*Choice)(Button*);

// Both CreateScreen loops read exactly the first three entries, in this order, and build each
// button name as name plus ".but".
const struct {
  const char* name;
  const char* label;
  Choice click;
} kChoices[] = {
    {"standardblock", "Standard Block", &BlockTypeInput::StandardBlockClick},
    {"clippingblock", "Clipping Block", &BlockTypeInput::ClippingBlockClick},
    {"nosewzone", "No-Sew Zone", &BlockTypeInput::NoSewZoneBlockClick},
};

// Top of row i, 70 pixels apart from 122: rows 0, 1 and 2 sit at 122, 192 and 262.
Sint16 ChoiceRow(int i) { return Sint16(122 + 70 * i); }

}  // namespace

// The context value ("clipping" or "nosewzone") is what ClipBlock and ClippingConfirm test for;
// the purpose word ("ClipBlock" or "NoSewZoneBlock") is the argument the block input screen is
// shown with.
const BlockTypeInput::PatternBlockKind BlockTypeInput::kClipping = {"clipping", "Clipping Block", "ClipBlock"};
const BlockTypeInput::PatternBlockKind BlockTypeInput::kNoSew = {"nosewzone", "No Sew Zone", "NoSewZoneBlock"};

BlockTypeInput::BlockTypeInput() : Screen("BlockTypeInput", Window) {}

BlockTypeInput::BlockTypeInput(const std::string& screenname) : Screen(screenname, Window) {}

BlockTypeInput::~BlockTypeInput() {}

void BlockTypeInput::CreateHeading() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);
  AddBackAndHelpButtons(win.get())->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "New Block", gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(win.get(), "instructions.label", Rect(80, 50, 608, 30),
                              "Please Select the Type of Block", gui::widgets::Label::Center);
}

void BlockTypeInput::CreateScreen() {
  CreateHeading();
  for (int i = 0; i < 3; ++i)
    (new Button(win.get(), std::string(kChoices[i].name) + ".but", Rect(22, ChoiceRow(i), 354, 57),
                kChoices[i].label, mbtype, 20, true, 0))
        ->sigClick.connect(this, kChoices[i].click);
}

bool BlockTypeInput::HasOneArgument() const {
  if (screenargs.size() == 1) return true;
  printf("%s::OnShow() screenargs.size(): %zu  Expecting 1 argument\n", name.c_str(), screenargs.size());
  return false;
}

bool BlockTypeInput::OnShow(bool) {
  if (!HasOneArgument()) return false;
  // Full widget names are the screen name plus the widget name. The check is made again on every
  // show, so the two pattern-acting buttons are greyed with "Pattern is required." while the quilt
  // has no patterns and enabled again once it has some.
  for (const char* choice : {"BlockTypeInput.clippingblock.but", "BlockTypeInput.nosewzone.but"}) {
    if (QuiltHasPatterns())
      EnableButton(choice, false);
    else
      DisableButton(choice, "Pattern is required.", "", false);
  }
  // The zoom button is offered only while zoom is locked.
  showzoombut = Screen::ZoomLocked();
  return true;
}

bool BlockTypeInput::OnBlit() {
  // Returns false, drawing nothing, when zoom is unlocked or there is no view.
  if (!Screen::ZoomLocked() || !Glob::view) return false;
  Glob::view->DrawQuilt(Color(0x005AA0FFu), false);
  return true;
}

void BlockTypeInput::OnHide(bool) {
  if (Glob::view) Glob::view->SaveZoom();
}

bool BlockTypeInput::StandardBlockClick(Button*) {
  // Clears any "blocktype" left by an earlier choice before moving on; screenargs[0] is the one
  // argument HasOneArgument checks for in OnShow.
  Glob::ifmgr->RemoveAll("blocktype");
  Glob::ifmgr->ShowScreen("BlockInput", screenargs[0]);
  return true;
}

bool BlockTypeInput::ClippingBlockClick(Button*) { return ChooseKind(kClipping); }

bool BlockTypeInput::NoSewZoneBlockClick(Button*) { return ChooseKind(kNoSew); }

// Without patterns this only flashes a message and returns true, leaving the context unchanged.
bool BlockTypeInput::ChooseKind(const PatternBlockKind& kind) {
  if (!QuiltHasPatterns()) {
    if (Glob::view) Glob::view->FlashMessage("PATTERN REQUIRED!", 500, 32);
    return true;
  }
  Glob::ifmgr->curContext->Set("blocktype", kind.blocktype);
  return PickPatterns(kind);
}

// The modal runs to completion before this returns; a "back" result returns false with "blocktype"
// already set by ChooseKind.
bool BlockTypeInput::PickPatterns(const PatternBlockKind& kind) {
  std::string result;
  Glob::ifmgr->RunModalArgs("QSelectModal", &result, "PatternMultiSA", kind.title,
                            "Please select the patterns to be affected", "by touching one of their points");
  if (result == "back") return false;
  Glob::ifmgr->ShowScreen("BlockInput", kind.purpose);
  return true;
}

// --- the other layout ---

BlockPlacement::BlockPlacement() : BlockTypeInput("BlockPlacement") {}

// Blank 60-pixel buttons at x 22 with each label beside them at x 92, on the same rows as the
// other layout.
void BlockPlacement::CreateScreen() {
  CreateHeading();
  for (int i = 0; i < 3; ++i) {
    (new Button(win.get(), std::string(kChoices[i].name) + ".but", Rect(22, ChoiceRow(i), 60, 60), "",
                Button::Standard, 20, true, 0))
        ->sigClick.connect(this, kChoices[i].click);
    new gui::widgets::Label(win.get(), std::string(kChoices[i].name) + ".label", Rect(92, ChoiceRow(i), 300, 60),
                            kChoices[i].label, gui::widgets::Label::Left);
  }
}

bool BlockPlacement::OnShow(bool) { return HasOneArgument(); }

// Writes the quilt's pattern count into the view's debug string and redraws before the shared
// handling runs.
bool BlockPlacement::ClippingBlockClick(Button* but) {
  if (Glob::view) {
    snprintf(Glob::view->debugstr, sizeof Glob::view->debugstr, "Patterns.size: %d",
             int(Glob::qmgr->patterns.size()));
    RedrawView();
  }
  return BlockTypeInput::ClippingBlockClick(but);
}

// Opens the touch selector with the purpose word and "Pattern" and returns false at once, without
// waiting for a selection.
bool BlockPlacement::PickPatterns(const PatternBlockKind& kind) {
  Glob::ifmgr->ShowScreen("QSelect", kind.purpose, "Pattern");
  return false;
}
