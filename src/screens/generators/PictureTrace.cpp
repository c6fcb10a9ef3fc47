/*
 * Traces `imgsurf` into `newpat`. `cursurf` is set to the picture, or to its edge image when the
 * filter is on. All pixels are scanned for the lowest and highest darkness, so samples normalise
 * to 0..1. Then `totallines` rows are walked, alternating left-to-right and right-to-left,
 * sampling blended darkness and moving each point by mode; Grid adds vertical columns. Each row is
 * thinned and appended to one continuous point list, which becomes `newpat`'s only list, spanning
 * 0..10 high and 0..10 times the aspect ratio wide. `GetPixel`, `GetPixelPerc` and
 * `MakeEdgeSurface` share `cursurf` and `invert` with the screen.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/SettingsWidget.h"
#include "screens/generators/PicturePattern.h"

using entities::Point;

namespace {

enum Mode { Up = 0, Down = 1, Grid = 2, Height = 3, Wave = 4, Density = 5 };

Mode ModeOf(const std::string& text) {
  if (text == "Up") return Up;
  if (text == "Down") return Down;
  if (text == "Grid") return Grid;
  if (text == "Height") return Height;
  if (text == "Wave") return Wave;
  // Any text not matched above, "Density" included, selects Density.
  return Density;
}

void ReadRGB(SDL_Surface* s, int x, int y, Uint8* r, Uint8* g, Uint8* b) {
  // Outside the picture every channel reads 0, so the pixel counts as black and fully dark.
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) {
    *r = *g = *b = 0;
    return;
  }
  Uint8 a;
  SDL_GetRGBA(sdl::getpixel(s, x, y), s->format, r, g, b, &a);
}

// 768, not 765: white is not quite without darkness.
float Lightness(SDL_Surface* s, int x, int y) {
  Uint8 r, g, b;
  ReadRGB(s, x, y, &r, &g, &b);
  // White gives 765 / 768, about 0.996.
  return (r + g + b) / 768.0f;
}

// The samples of one line or column: from 0 to 1 in steps, counted, so that
// the last one lands on the far edge however small the step is.
long SampleCount(double step) { return long(std::floor(1.0 / step * (1 + 1e-6))) + 1; }

// The k-th sample's place from 0 (or from 1 backwards), never past the edge.
float Along(long k, double step, int direction) {
  // The last k times step may pass 1 by the rounding factor, so it is clamped; backwards, k = 0
  // starts at 1.
  const double travelled = std::min(1.0, k * step);
  return float(direction > 0 ? travelled : 1 - travelled);
}

}  // namespace

float PicturePattern::GetPixel(int x, int y) {
  if (!cursurf) return 0;
  // Rows are flipped so y = 0 reads the bottom row of the surface.
  const float light = Lightness(cursurf.get(), x, (cursurf->h - 1) - y);
  return invert ? light : 1 - light;
}

float PicturePattern::GetPixelPerc(float xperc, float yperc) {
  if (!cursurf) return 0;
  SDL_Surface* s = cursurf.get();
  // With a width of 5, xperc 0.5 gives px 2 and weights 1 and 0; xperc 1 gives x0 4, and its right
  // neighbour 5 is clamped back to 4.
  const float px = (s->w - 1) * xperc, py = (s->h - 1) * yperc;
  const int x0 = int(std::floor(px)), y0 = int(std::floor(py));
  const float fx = px - x0, fy = py - y0;
  const float wx[2] = {1 - fx, fx}, wy[2] = {1 - fy, fy};
  float sum = 0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      const int column = std::clamp(x0 + i, 0, s->w - 1), row = std::clamp(y0 + j, 0, s->h - 1);
      sum += Lightness(s, column, (s->h - 1) - row) * wx[i] * wy[j];
    }
  return invert ? sum : 1 - sum;
}

// Expects `cursurf` to hold the picture; on success `cursurf` points at the new edge image, and
// the only failure is a surface that cannot be made.
bool PicturePattern::MakeEdgeSurface() {
  SDL_Surface* source = cursurf.get();
  const int w = source->w, h = source->h;
  SDL_Surface* edges =
      SDL_CreateRGBSurface(SDL_SRCALPHA, w, h, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
  if (!edges) {
    printf("PicturePattern::GeneratePicturePattern() no edge surface of %d x %d: %s\n", w, h, SDL_GetError());
    return false;
  }
  std::vector<int> grey(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Uint8 r, g, b;
      ReadRGB(source, x, y, &r, &g, &b);
      // Grey is the mean of the three channels, kept in the surface's own row order because the
      // output uses the same positions.
      grey[size_t(y) * w + x] = (r + g + b) / 3;
    }
  auto at = [&](int x, int y) { return grey[size_t(y) * w + x]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int magnitude = 0;
      if (x > 0 && y > 0 && x < w - 1 && y < h - 1) {
        // Sobel kernels in x and y; pixels on the border keep magnitude 0.
        const int gx = -at(x - 1, y - 1) + at(x + 1, y - 1) - 2 * at(x - 1, y) + 2 * at(x + 1, y) -
                       at(x - 1, y + 1) + at(x + 1, y + 1);
        const int gy = at(x - 1, y - 1) + 2 * at(x, y - 1) + at(x + 1, y - 1) - at(x - 1, y + 1) -
                       2 * at(x, y + 1) - at(x + 1, y + 1);
        // A sharp step from 0 on the left to 255 on the right gives gx 1020 and gy 0, capped to
        // 255, so the edge pixel turns black.
        magnitude = std::min(std::abs(gx) + std::abs(gy), 255);
      }
      // Edges become dark and plain areas white, so the trace follows edges as dark lines.
      const Uint8 v = Uint8(255 - magnitude);
      sdl::putpixel(edges, x, y, SDL_MapRGBA(edges->format, v, v, v, 255));
    }
  edgesurf.reset(edges, SDL_FreeSurface);
  cursurf = edgesurf;
  return true;
}

// The samples are counted from the start of each line, the whole tracing
// takes at most MaxSamples of them, and every line is thinned as it ends, so
// a large picture at a fine resolution neither stalls nor fills the memory.
// A picture of one darkness gives flat lines.
void PicturePattern::GeneratePicturePattern() {
  // Both are static: Density's turning-point state carries over from one trace to the next and
  // across every instance.
  static bool increasing = true;
  static float lastf = 0.0f;
  // Returns before `newpat` is cleared, so the earlier line stays.
  if (!imgsurf) {
    printf("PicturePattern::GeneratePicturePattern() imgsurf is NULL\n");
    return;
  }
  printf("PicturePattern::GeneratePicturePattern()\n");
  printf("imgsurf width: %d  height: %d\n", imgsurf->w, imgsurf->h);
  edgesurf.reset();
  cursurf.reset();
  const Mode mode = ModeOf(directionsw->GetValString());
  // Every exit below hides the progress again: edge failure, cancel and the normal end.
  Glob::ifmgr->ShowProgress("Creating Picture Pattern", 50, 5000, "Cancel", true);
  // Cleared early, so a failed or cancelled trace leaves no line and `OnBlit` draws nothing.
  newpat.reset();
  const float aspectratio = float(imgsurf->w) / float(imgsurf->h);
  printf("Aspect Ratio: %f\n", aspectratio);
  cursurf = imgsurf;
  printf("cursurf width: %d  height: %d\n", cursurf->w, cursurf->h);
  if (filtersw->GetValString() == "On" && !MakeEdgeSurface()) {
    Glob::ifmgr->HideProgress(false);
    return;
  }
  PointList points;
  points.SetTransType(TransitionType::Continuous);
  Glob::ifmgr->UpdateProgress();

  float min = 10000, max = -1;
  for (int y = 0; y < cursurf->h; ++y)
    for (int x = 0; x < cursurf->w; ++x) {
      const float v = GetPixel(x, y);
      min = std::min(min, v);
      max = std::max(max, v);
    }
  printf("cursurf GetPixel min: %f  max: %f\n", min, max);
  const float range = max - min;

  const int totallines = sizesw->GetValInt();
  const float contrast = contrastsw->GetValFloat();
  const float resolution = resolutionsw->GetValFloat();
  const float dimensional = dimensionalsw->GetValFloat();
  // The clip percent becomes a fraction; Density always clips at least 0.02.
  float clipf = clipsw->GetValInt() / 100.0f;
  if (mode == Density && clipf < 0.02f) clipf = 0.02f;
  float wavef = 0;
  printf("totallines: %d  contrast: %f  resolution: %f\n", totallines, contrast, resolution);
  // For a width of 1000 and resolution 2, Height steps 0.0005 (2001 samples per row) and other
  // modes 0.00005 (20001).
  double stepf = (mode == Height ? 1.0 : 0.1) / cursurf->w / resolution;
  // With 50 lines and aspect 1.5, Grid adds floor(75.0) = 75 columns.
  const int columns = mode == Grid ? int(std::floor(totallines * aspectratio)) : 0;
  const long runs = long(totallines) + columns;
  if (runs > 0 && runs * SampleCount(stepf) > MaxSamples) {
    // For 1000 runs, the step becomes 1 / 49999, giving 50000 samples per run and exactly
    // MaxSamples in all.
    stepf = 1.0 / double(std::max(MaxSamples / runs - 1, 1L));
    printf("PicturePattern::GeneratePicturePattern() step widened to %f for %ld lines\n", stepf, runs);
  }
  printf("stepf: %f\n", stepf);
  const long count = SampleCount(stepf);

  auto darkness = [&](float xperc, float yperc) {
    return range > 0 ? (GetPixelPerc(xperc, yperc) - min) / range : 0.0f;
  };
  auto cancelled = [&]() {
    // Counts as cancelled only while the progress display is active and its update returns
    // non-zero.
    if (!Glob::ifmgr->progactive || Glob::ifmgr->UpdateProgressImpl() == 0) return false;
    Glob::ifmgr->HideProgress(false);
    return true;
  };
  auto finishline = [&](PointList& line) {
    // Each row is thinned as it ends, so at most one row's raw samples are held at a time.
    line.Optimize(2.5f, 1.0f);
    points.ps.insert(points.ps.end(), line.ps.begin(), line.ps.end());
    line.ps.clear();
  };

  PointList line;
  // Alternating directions make each row start where the one before ended.
  int scandir = 1;
  for (int curline = 0; curline < totallines; ++curline) {
    // Rows sit at curline / totallines, so 50 lines give 0, 0.02, … 0.98 and never reach 1.
    const float yperc = float(curline) / float(totallines);
    for (long k = 0; k < count; ++k) {
      const float xperc = Along(k, stepf, scandir);
      const float p = darkness(xperc, yperc);
      // With contrast 1, a fully dark sample moves 0.1, half the 0.2 spacing of 50 rows over the
      // height of 10.
      const float u = 0.1f * contrast * p;
      float d = 0;
      bool made = true;
      // When clipping is above 0.5%, samples lighter than the clip keep `d` at 0 and stay on the
      // rest line.
      if (!(clipf > 0.005f && clipf > p)) {
        switch (mode) {
          case Up:
          case Grid:
            d = u;
            break;
          case Down:
            d = -u;
            break;
          case Height:
            // Alternates sign sample by sample, a zigzag whose height follows the darkness.
            d = k % 2 == 0 ? -u : u;
            break;
          case Wave:
            // The phase advances with darkness and carries on across rows; dark areas give tighter
            // waves of fixed height.
            wavef += p;
            d = 0.1f * contrast * std::sin(wavef / 5);
            break;
          // Adds a point only where the sine turns, at the fixed height of either crest, so dark
          // areas get more crests per row.
          case Density: {
            wavef += p;
            const float f = float(0.1f * contrast * std::sin(wavef / 5));
            made = false;
            if (increasing && f - lastf < 0) {
              increasing = false;
              made = true;
            } else if (!increasing && f - lastf > 0) {
              increasing = true;
              made = true;
            }
            lastf = f;
            if (made) {
              const float g = increasing ? 1.0f : -1.0f;
              const float e = dimensional > 0 ? g * dimensional : 0;
              line.push_back(Point((10 * xperc + e) * aspectratio, 10 * yperc + 0.1f * contrast * g));
              made = false;
            }
            break;
          }
        }
      }
      if (made) {
        const float e = dimensional > 0 ? dimensional * d : 0;
        // With aspect 1.5 and no shift, xperc 1 lands at x = 15.
        line.push_back(Point((10 * xperc + e) * aspectratio, 10 * yperc + d));
      }
    }
    finishline(line);
    scandir = -scandir;
    if (cancelled()) return;
  }
  // After an even Grid row count the last row ends at the left, and the first column starts at the
  // top of x = 0 and runs down.
  scandir = -1;
  for (int col = 0; col < columns; ++col) {
    const float xperc = float(col) / float(columns);
    for (long k = 0; k < count; ++k) {
      const float yperc = Along(k, stepf, scandir);
      const float u = 0.1f * contrast * darkness(xperc, yperc);
      const float e = dimensional > 0 ? u * dimensional : 0;
      // Columns are pushed sideways by the darkness, not up or down.
      line.push_back(Point((10 * xperc + u + e) * aspectratio, 10 * yperc));
    }
    finishline(line);
    scandir = -scandir;
    if (cancelled()) return;
  }

  points.CalcDimensions();
  printf("points width: %f  height: %f\n", points.GetWidth(), points.GetHeight());
  printf("points.length(): %f  points.size(): %u\n", points.Length(), points.size());
  points.Optimize(2.5f, 1.0f);
  printf("points.length(): %f  points.size(): %u\n", points.Length(), points.size());
  const int smooth = smoothsw->GetValInt();
  // A Smooth value of 20 gives a tolerance of 20 × 0.05 / 100 = 0.01.
  if (smooth > 0) points.Smooth(smooth * 0.05f / 100, 0.001f, 0.5f);
  newpat.reset(new PatternManager);
  newpat->Init();
  newpat->points.push_back(points);
  newpat->SetTainted();
  newpat->CenterPoints(false);
  newpat->CommitTrans();
  newpat->SetName("PicturePattern");
  Glob::ifmgr->HideProgress(true);
}
