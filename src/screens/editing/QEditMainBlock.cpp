/*
 * Builds the block menu's buttons from one table. Each time the menu is shown, it drops an empty
 * trailing block, disables the block actions when the quilt has no block, disables Pattern To
 * Block when it has no pattern, and shows the whole quilt. The actions on existing blocks check
 * their need again through Require, then hand over to QSelect with an action word and "Block". Add
 * opens the block type chooser, and Finished returns to QEditMain.
 */
#include "screens/editing/QEditMainBlock.h"

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "view/View.h"

using gui::widgets::Button;

QEditMainBlock::QEditMainBlock() : QuiltEditMenu("QEditMainBlock") {}

void QEditMainBlock::CreateScreen() {
  // The object returned by CreateMenuWindow sends its click to FinishedClick, the same handler the
  // Finished button uses.
  CreateMenuWindow("Add/Edit Block")->sigClick.connect(this, &QEditMainBlock::FinishedClick);
  const struct {
    const char* child;
    int x, y;
    const char* text;
    bool (QEditMainBlock::*click)(Button*);
  } buttons[] = {
      {"add.but", 22, 122, "Add Block", &QEditMainBlock::AddClick},
      {"modify.but", 22, 192, "Modify Block", &QEditMainBlock::ModifyClick},
      {"copy.but", 22, 262, "Copy Block", &QEditMainBlock::CopyClick},
      {"repeat.but", 264, 192, "Repeat Block(s)", &QEditMainBlock::RepeatClick},
      {"convertblock.but", 264, 262, "Block To Pattern", &QEditMainBlock::ConvertBlockClick},
      {"convertpattern.but", 506, 122, "Pattern To Block", &QEditMainBlock::ConvertPatternClick},
      {"deleteblock.but", 264, 122, "Delete Block(s)", &QEditMainBlock::DeleteClick},
  };
  for (const auto& b : buttons) AddMenuButton(b.child, b.x, b.y, b.text, b.click);
  AddFinishedButton(&QEditMainBlock::FinishedClick);
}

bool QEditMainBlock::OnShow(bool) {
  QuiltManager& quilt = *Glob::qmgr;
  UpdateView();
  // This runs before `blocks` is read, so the emptiness test sees the quilt after the clean-up.
  DropEmptyLastBlock(quilt);
  const bool blocks = !quilt.blocks.empty();
  const struct {
    const char* child;
    const char* why;
  } needablock[] = {
      {"modify.but", "No block to modify."},      {"copy.but", "No block to copy."},
      {"repeat.but", "No block to repeat."},      {"deleteblock.but", "No block to delete."},
      {"convertblock.but", "No block to convert."},
  };
  // Each row pairs a button with the reason shown while it is disabled. All five buttons need at
  // least one block.
  for (const auto& b : needablock) EnableWhen(blocks, b.child, b.why);
  EnableWhen(!quilt.patterns.empty(), "convertpattern.but", "No pattern to convert.");
  ShowWholeQuilt(quilt);
  RedrawView();
  return true;
}

void QEditMainBlock::UpdateView() {
  ResetTools();
  win->Update();
}

bool QEditMainBlock::SelectBlocksFor(const char* action) {
  // The need is checked again at click time instead of relying on the enabled state set in OnShow.
  // On failure the handler returns false and no screen opens.
  if (!Require(!Glob::qmgr->blocks.empty(), "BLOCK REQUIRED!")) return false;
  Glob::ifmgr->ShowScreen("QSelect", action, "Block");
  return true;
}

bool QEditMainBlock::AddClick(Button*) {
  Glob::ifmgr->ShowScreen("BlockTypeInput", "Block");
  return true;
}

bool QEditMainBlock::ModifyClick(Button*) { return SelectBlocksFor("Modify"); }

bool QEditMainBlock::CopyClick(Button*) { return SelectBlocksFor("Copy"); }

bool QEditMainBlock::DeleteClick(Button*) { return SelectBlocksFor("Delete"); }

bool QEditMainBlock::RepeatClick(Button*) { return SelectBlocksFor("Repeat"); }

bool QEditMainBlock::ConvertBlockClick(Button*) { return SelectBlocksFor("Convert"); }

bool QEditMainBlock::ConvertPatternClick(Button*) {
  if (!Require(!Glob::qmgr->patterns.empty(), "PATTERN REQUIRED!")) return false;
  Glob::ifmgr->ShowScreen("QSelect", "ConvertPattern", "Block");
  return true;
}

bool QEditMainBlock::FinishedClick(Button*) {
  Glob::ifmgr->ShowScreen("QEditMain");
  return true;
}
