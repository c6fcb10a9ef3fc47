#pragma once
#include <SDL/SDL.h>

#include <string>

#include "gui/widgets/ListBox.h"
#include "gui/widgets/ScrollBar.h"
#include "screens/base/Screen.h"
#include "sdl/sdl.h"

// The picture folder as the screens that choose a picture from it show it:
// a list of its files beside a scroll bar, a preview of the chosen one over
// the View, and deleting one after asking.
namespace picturefolder {

// The folder pictures are imported into and chosen from.
std::string Folder();
// Lists the folder afresh in `list`, in the folder's order ("<No Images>"
// and the two buttons disabled when it is empty), sets the scroll bar's
// range and selects the first picture; the number of files.
size_t Fill(Screen& screen, gui::widgets::ListBox* list, gui::widgets::ScrollBar<int>* bar,
            const std::string& deletebutton, const std::string& usebutton);
// The picture scaled to 0.9 of what fits the View above its lowest strip.
sdl::SurfacePtr Preview(SDL_Surface* picture);
// Draws the preview centred over the View above its lowest strip, or the
// picture itself at the top left without one; where the preview went.
gui::core::Rect Draw(SDL_Surface* preview, SDL_Surface* picture);
// Logs the preview's colour under display pixel (x, y), for checking a
// picture's colours.
void LogColourUnder(SDL_Surface* preview, const gui::core::Rect& at, int x, int y);
// Asks "MBConfirmDeleteImage" and deletes the file on "Yes"; true then.
bool ConfirmAndDelete(const std::string& file, const char* caller);

}  // namespace picturefolder
