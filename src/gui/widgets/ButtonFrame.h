#pragma once
#include "sdl/sdl.h"

namespace gui {
namespace widgets {

// Draws the yellow face and the eight-piece border of a text button, pressed
// or released, onto the screen. The pieces are loaded once and shared by every
// button and editor; false (nothing drawn) while any piece is missing.
bool DrawButtonFrame(const core::Rect& frame, bool pressed);

// Whether every piece of the pressed or released frame could be loaded.
bool ButtonFrameLoaded(bool pressed);

}  // namespace widgets
}  // namespace gui
