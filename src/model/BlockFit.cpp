#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/core/ConfigStore.h"
#include "app/core/Glob.h"
#include "app/core/ProgressControl.h"
#include "model/BlockManager.h"
#include "model/ProgressKeepAlive.h"
#include "mrlib/Timer.h"
#include "mrlib/mrlib.h"

using entities::Point;

namespace {

const double Pi = 3.141592653589793;
// Wall-clock limits of the search, in milliseconds.
const uint64_t CoarseStageMs = 5000;
const uint64_t LocalSearchMs = 10000;
const uint64_t LocalSearchStopMs = 5000;
const unsigned CoarseCandidatesKept = 128;
const unsigned LocalCandidatesKept = 8;
const float RightAngleBonus = 1.05f;
const float SmallestFit = 0.01f;
const int LocalSteps = 20;
const int MostMoves = 50;

typedef BlockManager::_fitresults FitResult;

// A switch of the configuration; -1 (full search) without a configuration store.
int ReadSwitch(const char* key) { return Glob::config ? Glob::config->ReadInt(key) : -1; }

// Sides below an inch count as an inch, so thin shapes get a sensible size.
float StandardArea(const PointManager& pm) { return std::max(pm.width, 1.0f) * std::max(pm.height, 1.0f); }

float StandardScale(const PointManager& block, const PointManager& pattern) {
  return std::sqrt(StandardArea(block) / StandardArea(pattern));
}

void ApplyFit(const FitResult& fit, PointManager& pm) {
  pm.SetRotation(float(fit.rot * Pi / 180), false);
  pm.SetScale(fit.scale, false);
  pm.SetOffset(fit.offsetx, fit.offsety, false);
  pm.SetFlipX(fit.flipx, false);
  pm.CalcTrans(0);
}

void Truncate(std::vector<FitResult>& fits, unsigned count) {
  if (fits.size() > count) fits.erase(fits.begin() + count, fits.end());
}

// The working pattern's origin is the centre of the hull; the pattern's own
// origin lies `ownorigin` from it before any placement. The same placement
// (and the mirror image in y that both keep) carries it along.
FitResult ForOwnOrigin(FitResult fit, Point ownorigin, bool flipy) {
  Point shift = ownorigin * fit.scale;
  mrlib::rotatearoundpointr(shift.x, shift.y, float(fit.rot * Pi / 180), 0, 0);
  if (fit.flipx) shift.x = -shift.x;
  if (flipy) shift.y = -shift.y;
  fit.offsetx += shift.x;
  fit.offsety += shift.y;
  return fit;
}

// The moves of the local search, in the order Right, Up, Left, Down.
Point DirectionStep(int direction, float step) {
  static const float dx[4] = {1, 0, -1, 0};
  static const float dy[4] = {0, 1, 0, -1};
  return Point(dx[direction] * step, dy[direction] * step);
}

// The direction whose trial gave the largest scale; ties settle as the search
// always settled them. NoDirection when none wins.
int BestDirection(const float s[4]) {
  if (s[0] >= s[1] && s[0] > s[2] && s[0] >= s[3]) return BlockManager::Right;
  if (s[1] >= s[0] && s[1] >= s[2] && s[1] > s[3]) return BlockManager::Up;
  if (s[2] > s[0] && s[2] >= s[1] && s[2] >= s[3]) return BlockManager::Left;
  if (s[3] >= s[0] && s[3] > s[1] && s[3] >= s[2]) return BlockManager::Down;
  return BlockManager::NoDirection;
}

bool Reverses(int direction, int lastdir) {
  return lastdir != BlockManager::NoDirection && direction == (lastdir + 2) % 4;
}

// The hull outlines, thinned, one after the other in one list of a new
// pattern whose raw points are its transformed ones.
void BuildFromHulls(const std::vector<PointList>& hulls, PatternManager& pmgr) {
  for (unsigned k = 0; k < hulls.size(); k++) {
    PointList hull = hulls[k];
    printf("BMGR::FitPatOnBlock() before optimizer hulls[%d].size(): %d", int(k), int(hull.size()));
    hull.Optimize(15, 1);
    printf("    after: %d\n", int(hull.size()));
    for (const Point& p : hull) {
      if (pmgr.points.empty()) pmgr.AddNewPointList(TransitionType::Continuous);
      pmgr.AddPoint(p);
    }
  }
  pmgr.CommitTrans();
}

// From the scale given (already set): shrink in `modsize` steps until the
// pattern lies inside, grow while it does, then bisect. The largest scale
// seen wholly inside is left set and returned; the bisection may end on a
// scale just outside, which must not become the result. Without any scale
// inside, the one tried last.
float LargestScaleInside(BlockManager& block, PatternManager* pmgr, float modsize) {
  float fitted = -1;
  auto inside = [&block, pmgr, &fitted]() {
    if (block.PercentInside(pmgr) != 100) return false;
    fitted = std::max(fitted, pmgr->scale);
    return true;
  };
  for (int k = 0; k < LocalSteps && !inside(); k++) pmgr->SetScale(pmgr->scale - modsize, true);
  float lowbase = pmgr->scale, highbase = 0;
  for (int k = 0; k < LocalSteps && inside(); k++) {
    lowbase = pmgr->scale;
    pmgr->SetScale(pmgr->scale + modsize, true);
    highbase = pmgr->scale;
  }
  for (int k = 0; k < LocalSteps && std::fabs(highbase - lowbase) >= 0.001f; k++) {
    const float mid = (highbase + lowbase) * 0.5f;
    pmgr->SetScale(mid, true);
    if (inside())
      lowbase = mid;
    else
      highbase = mid;
  }
  if (fitted > 0 && pmgr->scale != fitted) pmgr->SetScale(fitted, true);
  return pmgr->scale;
}

// The placement when nothing fits: unturned, unmirrored, at the block's
// centre and at the size that gives it the block's area.
void PlaceAtStandardSize(BlockManager& block, PatternManager& pm) {
  pm.SetRotation(0, false);
  pm.SetScale(1, false);
  pm.SetOffset(block.center, false);
  pm.SetFlipX(false, false);
  pm.tainted = true;
  pm.CalcTrans(0);
  printf("center: %f %f\n", block.center.x, block.center.y);
  printf("Block area: %f\n", block.height * block.width);
  printf("Pattern area: %f  (Width: %f  Height: %f)\n", pm.width * pm.height, pm.width, pm.height);
  pm.SetScale(StandardScale(block, pm), false);
  pm.CalcTrans(0);
  std::cout << "\n***BMGR::FitPatOnBlock() Pattern fit was to small, falling back to standard size\n";
}

}  // namespace

bool BlockManager::fitresultssort(_fitresults lhs, _fitresults rhs) {
  for (_fitresults* side : {&lhs, &rhs})
    if (side->rot == 0 || side->rot == 90 || side->rot == 180 || side->rot == 270) side->scale *= RightAngleBonus;
  if (lhs.percentinside != rhs.percentinside) return lhs.percentinside > rhs.percentinside;
  return lhs.scale > rhs.scale;
}

int BlockManager::FitPatOnGrid(PatternManager* pmgr, float areaminx, float areaminy, float areamaxx,
                               float areamaxy, int gridsize, int scalesize) {
  printf("BMGR::FitPatOnGrid() minx: %f miny: %f maxy: %f maxy: %f gridsize: %d scalesize: %d\n", areaminx,
         areaminy, areamaxx, areamaxy, gridsize, scalesize);
  mrlib::Timer timer;
  if (scalesize < 2) return -1;
  CalcTrans(0);

  pmgr->SetRotation(0, false);
  pmgr->SetScale(1, false);
  pmgr->offset = center;
  pmgr->flipx = false;
  pmgr->tainted = true;
  pmgr->CalcTrans(0.1f);
  pmgr->SetScale(StandardScale(*this, *pmgr), false);
  pmgr->CalcTrans(0.1f);
  const float basescale = pmgr->scale;
  const float scalestep = 0.85f / (scalesize - 1);

  const int flips = fitkeepsorientation || ReadSwitch("blockfit.noflip") >= 1 ? 1 : 2;
  const float stepx = gridsize > 1 ? (areamaxx - areaminx) / (gridsize - 1) : 0;
  const float stepy = gridsize > 1 ? (areamaxy - areaminy) / (gridsize - 1) : 0;
  for (int f = 0; f < flips; f++) {
    pmgr->SetFlipX(f == 1, false);
    pmgr->CalcTrans(0.1f);
    for (int xi = 0; xi < gridsize; xi++) {
      for (int yi = 0; yi < gridsize; yi++) {
        KeepProgressBoxAlive();
        if (timer.curms() > CoarseStageMs) break;
        pmgr->SetOffset(areaminx + xi * stepx, areaminy + yi * stepy, true);
        const int maxrot = fitkeepsorientation || ReadSwitch("blockfit.norotation") >= 1 ? 1 : 360;
        for (int currot = 0; currot < maxrot; currot += 5) {
          if (timer.curms() > CoarseStageMs) break;
          pmgr->SetRotation(float(currot * Pi / 180), true);
          // Counted rather than summed, so the steps always advance.
          for (int k = 0;; k++) {
            const float curscale = 0.15f * basescale + k * scalestep;
            if (!(curscale < basescale)) break;
            pmgr->SetScale(curscale, true);
            if (PercentInside(pmgr) == 100)
              fitresults.push_back(FitResult(float(currot), pmgr->scale, 100, pmgr->offset.x, pmgr->offset.y, f == 1));
          }
        }
      }
    }
  }
  if (Glob::progress) Glob::progress->HideProgress(false);
  return 0;
}

int BlockManager::FitPatOnBlock(PatternManagerPtr pmgrin, bool keeporientation) {
  fitkeepsorientation = keeporientation;
  const int result = FitPatOnBlock(pmgrin);
  fitkeepsorientation = false;
  return result;
}

int BlockManager::FitPatOnBlock(PatternManagerPtr pmgrin) {
  mrlib::Timer timer;
  if (Glob::progress) Glob::progress->ShowProgress("Fitting pattern,", 250, 2500, "Cancel", true);
  CalcTrans(0);
  // The candidates turn, mirror and scale the hull as it lies now, so the
  // pattern's own placement must not already be in it. Its mirror image in
  // y is its own to keep: the working pattern takes it over instead.
  const bool flipy = pmgrin->GetFlipY();
  pmgrin->SetRotation(0, false);
  pmgrin->SetScale(1, false);
  pmgrin->SetFlipX(false, false);
  pmgrin->SetFlipY(false);

  std::vector<PointList> hulls =
      pmgrin->GenerateConcaveHullGrid(0.5f, HullType::MultiHull, Point(-10000, -10000), 10000000);
  pmgrin->SetFlipY(flipy);
  boost::shared_ptr<PatternManager> pmgr;
  if (hulls.empty() || hulls[0].size() < 2) {
    std::cout << "\n***BMGR::FitPatOnBlock() Unable to generate concave hull\n";
    pmgr.reset(new PatternManager(pmgrin.get(), 0, 0));
    for (PointList& list : pmgr->pointstran) list.Optimize(15, 1);
    pmgr->CommitTrans();
  } else {
    pmgr.reset(new PatternManager());
    BuildFromHulls(hulls, *pmgr);
  }

  KeepProgressBoxAlive();
  CalcTrans(0);
  pmgr->CalcTrans(0);
  const Point ownorigin = pmgrin->offset - pmgr->offset;
  pmgr->SetFlipY(flipy);
  fitresults.clear();
  FitPatOnGrid(pmgr.get(), minx + 0.2f * width, miny + 0.2f * height, maxx - 0.2f * width, maxy - 0.2f * height,
               3, 11);
  std::sort(fitresults.begin(), fitresults.end(), fitresultssort);
  Truncate(fitresults, CoarseCandidatesKept);

  // The coarse stage measured with quick transforms; a full one may differ a little.
  for (unsigned k = 0; k < fitresults.size();) {
    FitResult& fit = fitresults[k];
    ApplyFit(fit, *pmgr);
    if (PercentInside(pmgr.get()) != 100) {
      fit.scale *= 0.95f;
      pmgr->SetScale(fit.scale, false);
      pmgr->CalcTrans(0);
      if (PercentInside(pmgr.get()) != 100) {
        fitresults.erase(fitresults.begin() + k);
        continue;
      }
    }
    k++;
  }
  std::sort(fitresults.begin(), fitresults.end(), fitresultssort);
  Truncate(fitresults, LocalCandidatesKept);

  timer.start();
  for (FitResult& fit : fitresults) {
    if (timer.curms() > LocalSearchMs) break;
    KeepProgressBoxAlive();
    ApplyFit(fit, *pmgr);
    const float step = (pmgr->width + pmgr->height) / 50;
    int lastdir = NoDirection;
    for (int moves = 1;; moves++) {
      const Point base = pmgr->offset;
      const float basescale = pmgr->scale;
      float scales[4];
      for (int d = Right; d <= Down; d++) {
        pmgr->SetOffset(base + DirectionStep(d, step), true);
        pmgr->SetScale(basescale, true);
        scales[d] = LargestScaleInside(*this, pmgr.get(), basescale / 100);
      }
      const int direction = BestDirection(scales);
      if (direction == NoDirection) {
        pmgr->SetOffset(base, true);
        break;
      }
      pmgr->SetOffset(base + DirectionStep(direction, step), true);
      pmgr->SetScale(scales[direction], true);
      if (Reverses(direction, lastdir) || moves >= MostMoves) break;
      lastdir = direction;
    }
    fit.scale = pmgr->scale;
    fit.offsetx = pmgr->offset.x;
    fit.offsety = pmgr->offset.y;
    if (timer.curms() > LocalSearchStopMs) break;
  }

  KeepProgressBoxAlive();
  std::sort(fitresults.begin(), fitresults.end(), fitresultssort);
  KeepProgressBoxAlive();

  if (!fitresults.empty()) ApplyFit(ForOwnOrigin(fitresults[0], ownorigin, flipy), *pmgrin);
  const int result = !fitresults.empty() && fitresults[0].scale >= SmallestFit ? 0 : 1;
  if (result == 1) PlaceAtStandardSize(*this, *pmgrin);
  std::cout << "BMGR::FitPatOnBlock(): final scale: " << pmgrin->scale << " rotation: " << pmgrin->rotation
            << " PercentInside: " << PercentInside(pmgrin.get()) << "\n";
  std::cout << "BMGR::FitPatOnBlock(): time: " << timer.curms() << "ms\n";
  return result;
}
