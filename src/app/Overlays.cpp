// The start-up picture and the small images drawn over the View: logo,
// camera, charger and snapshot button.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <SDL/SDL_rotozoom.h>
#include <unistd.h>

#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Window.h"
#include "mrlib/Timer.h"
#include "sdl/sdl.h"
#include "view/View.h"

namespace {

// The start-up picture is drawn for the display of each tablet model.
const char* LogoFile(int hwver) {
  // Model numbers not listed here, Unknown included, get the default picture.
  switch (hwver) {
    case 6:
    case 7:
    case 10:
    case 13:
    case 15:
    case 19:
      return "data/images/logo.800by1280.png";
    case 17:
    case 18:
      return "data/images/logo.768by1365.png";
    default:
      return "data/images/logo.png";
  }
}

// Without an open display (tools, tests) the image stays as loaded.
SDL_Surface* ToDisplayFormat(SDL_Surface* loaded) {
  if (!SDL_GetVideoSurface()) return loaded;
  // The loaded image is freed whether or not the conversion succeeds, so a failed conversion
  // returns null.
  SDL_Surface* converted = SDL_DisplayFormat(loaded);
  SDL_FreeSurface(loaded);
  return converted;
}

// The image in display format, or null with "Unable to load the <what>".
SDL_Surface* LoadOverlay(const char* file, const char* what) {
  SDL_Surface* loaded = IMG_Load(file);
  SDL_Surface* image = loaded ? ToDisplayFormat(loaded) : nullptr;
  if (!image) printf("Screen::Screen(): Unable to load the %s\n", what);
  return image;
}

SDL_Surface* LoadLogo() {
  printf("Loading logo...\n");
  // Reads DideveRid::hwver as it stands when the manager is built.
  SDL_Surface* loaded = IMG_Load(LogoFile(DideveRid::hwver));
  if (!loaded) {
    printf("Screen::Screen(): Unable to load the logo\n");
    return nullptr;
  }
  printf("\n\n\nlogo surface BEFORE conversion:\n");
  sdl::printsurfacedetails(loaded);
  SDL_Surface* logo = ToDisplayFormat(loaded);
  if (!logo) {
    printf("Screen::Screen(): Unable to load the logo\n");
    return nullptr;
  }
  printf("logo surface details:\n");
  sdl::printsurfacedetails(logo);
  // A 10×10 screen surface is made only to log its format beside the logo's, and is then freed.
  SDL_Surface* test = gui::core::createscreensurface(10, 10);
  printf("sdl::createsurface() details:\n");
  sdl::printsurfacedetails(test);
  if (test) SDL_FreeSurface(test);
  return logo;
}

void BlitWhole(SDL_Surface* image, int x, int y) {
  SDL_Rect at;
  at.x = Sint16(x);
  at.y = Sint16(y);
  // A null source rectangle copies the whole image; SDL uses only x and y of the destination.
  SDL_BlitSurface(image, nullptr, gui::core::App::screen, &at);
}

// The camera image's background, left out when it is drawn.
const Uint8 kCameraKey[3] = {0xFF, 0xFF, 0xF0};
// Per-surface alpha out of 255, which is about 78 percent opaque.
const Uint8 kCameraAlpha = 200;

}  // namespace

void InterfaceManager::LoadOverlayImages() {
  // Runs from the constructor. Each image is null if its file is missing or cannot be converted,
  // and the Show methods then skip that image.
  logo = LoadLogo();
  printf("Loading snap button...\n");
  snapbut = LoadOverlay("data/images/snapbut.png", "snap button icon");
  printf("Loading camera...\n");
  camera = LoadOverlay("data/images/camera.png", "camera icon");
  printf("Loading charger...\n");
  charger = LoadOverlay("data/images/charger.png", "charger icon");
  printf("Loading nocharger...\n");
  nocharger = LoadOverlay("data/images/nocharger.png", "nocharger icon");
}

void InterfaceManager::FreeOverlayImages() {
  for (SDL_Surface** image : {&logo, &snapbut, &camera, &charger, &nocharger}) {
    // Each pointer is nulled, so a second call frees nothing.
    if (*image) SDL_FreeSurface(*image);
    *image = nullptr;
  }
}

void InterfaceManager::InitScreens() {
  const mrlib::Timer timer;
  // The View is shown and updated first so the logo is drawn on top of it.
  if (Glob::view) {
    Glob::view->SetVisible(true, false);
    Glob::view->Update();
  }
  ShowLogo();
  msgwin->SetVisible(true, false);
  if (gui::core::App::app) gui::core::App::app->UpdateRect(0, 0, 0, 0);
  ShowMessage("Loading data, please wait...");
  // Long enough for the start-up picture to be seen.
  usleep(1000000);
  // Makes the main menu screen without showing it.
  GetScreen("MainMenu");
  printf("IFMGR::InitScreens() time: %f\n", timer.curseconds());
}

void InterfaceManager::ShowLogo() {
  if (!logo) {
    printf("IFMGR::ShowLogo() the logo is null, nothing to show on screen\n");
    return;
  }
  if (!Glob::view) return;
  const int width = Glob::view->Width();
  const int height = Glob::view->Height();
  // A logo exactly as wide as the View is copied unscaled at the View's x. Any other logo is
  // scaled to the View's size and drawn at the origin: 800 wide into 1024 gives a factor of 1.28.
  if (width == logo->w) {
    BlitWhole(logo, Glob::view->GetDstRect().x, 0);
  } else {
    SDL_Surface* scaled =
        zoomSurface(logo, double(width) / logo->w, double(height) / logo->h, SMOOTHING_ON);
    if (scaled) {
      BlitWhole(scaled, 0, 0);
      SDL_FreeSurface(scaled);
    }
  }
  // A light strip along the top edge for the status texts.
  sdl::box(gui::core::App::screen, 0, 0, width, 27, Color(0xFFFFFFB4));
  sdl::box(gui::core::App::screen, 0, 0, width, 27, Color(0x64646432));
}

void InterfaceManager::ShowCamera() {
  if (!showcamera || !camera || !Glob::view) return;
  // The key and alpha are set before every draw, then the image is centred: a 128×128 camera in a
  // 1024×768 View lands at (448, 320).
  SDL_SetColorKey(camera, SDL_SRCCOLORKEY, SDL_MapRGB(camera->format, kCameraKey[0], kCameraKey[1], kCameraKey[2]));
  SDL_SetAlpha(camera, SDL_SRCALPHA, kCameraAlpha);
  BlitWhole(camera, (Glob::view->Width() - camera->w) / 2, (Glob::view->Height() - camera->h) / 2);
  PurgeEvents();
}

void InterfaceManager::ShowCharger() {
  // Without an application object the no-charger icon is drawn.
  SDL_Surface* icon = Glob::app && Glob::app->chargeron ? charger : nocharger;
  // 20 px in from the View's right edge and 5 from the top.
  if (icon && Glob::view) BlitWhole(icon, Glob::view->Width() - 20, 5);
}

void InterfaceManager::ShowSnapButton() {
  // 190 px in from the View's right edge and 3 from the top.
  if (snapbut && Glob::view) BlitWhole(snapbut, Glob::view->Width() - 190, 3);
}
