#pragma once
#include <string>

#include "screens/base/Screen.h"

// Asks what kind of block is to be made: a standard block, a clipping block
// or a no-sew zone. The kind goes into the visit's context as "blocktype";
// for the two kinds that act on patterns the operator first picks those
// patterns. Then the block input screen chooses how the outline is made.
class BlockTypeInput : public Screen {
 public:
  BlockTypeInput();
  ~BlockTypeInput() override;

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnShow(bool back) override;
  void OnHide(bool back) override;

  bool StandardBlockClick(gui::widgets::Button* but);
  virtual bool ClippingBlockClick(gui::widgets::Button* but);
  bool NoSewZoneBlockClick(gui::widgets::Button* but);

 protected:
  // What a block kind that acts on patterns sets and passes on.
  struct PatternBlockKind {
    const char* blocktype;  // the context value
    const char* title;      // of the pattern selection
    const char* purpose;    // the word the block input screen is given
  };
  static const PatternBlockKind kClipping, kNoSew;

  explicit BlockTypeInput(const std::string& screenname);
  // The back, help, title and instruction widgets both layouts share.
  void CreateHeading();
  // False, logged, unless the screen has exactly one argument.
  bool HasOneArgument() const;
  // Lets the operator pick the patterns the block acts on and goes on to
  // the block input screen; false when the screen stays.
  virtual bool PickPatterns(const PatternBlockKind& kind);

 private:
  bool ChooseKind(const PatternBlockKind& kind);
};

// The same question in another layout: blank buttons beside plain labels,
// and the patterns picked on the touch selector screen instead of a modal
// one.
class BlockPlacement : public BlockTypeInput {
 public:
  BlockPlacement();

  void CreateScreen() override;
  bool OnBlit() override { return false; }
  bool OnShow(bool back) override;
  void OnHide(bool) override {}
  bool ClippingBlockClick(gui::widgets::Button* but) override;

 protected:
  bool PickPatterns(const PatternBlockKind& kind) override;
};
