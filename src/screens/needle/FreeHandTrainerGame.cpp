// The trainer's game: one pass per idle loop, the worm, the score and the
// drawing over the View.
#include <SDL/SDL_gfxPrimitives.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <iostream>

#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "model/QuiltManager.h"
#include "model/SequenceManager.h"
#include "motion/MicroComm.h"
#include "screens/needle/FreeHandTrainer.h"
#include "view/View.h"

namespace {

// Points of the worm per inch of its length.
const int kWormPointsPerInch = 50;
// The needle this close to the start of the path makes the game ready.
const float kStartReach = 0.125f;
// Track shorter than this between two needle readings is not added to the trail.
const float kTrailStep = 0.01f;
// Only the last inch of the needle's track is kept for drawing.
const float kTrailLength = 1.0f;
// Push the worm: how much a point's place along the worm weighs against its
// distance from the needle, so the tail is preferred.
const float kTailBias = 0.25f;

// Assumes a quilt manager with a sequence manager exists. Every game function goes through this.
SequenceManager& Path() { return *Glob::qmgr->seqmgr; }

// The path point at the game's position. CalcWorm makes it the worm's first point.
entities::Point Target() { return Path().PointAtDistance(Path().curdistance); }

const Color kWorm(0, 0, 255, 255);

}  // namespace

// One pass per idle loop. It reads the needle, re-centres the View on it with a square window of
// zoommod × `panwidth`, then advances the game.
bool FreeHandTrainer::OnThreadLoop() {
  if (Glob::micro) Glob::micro->GetXY(&curpos.x, &curpos.y);
  View& view = *Glob::view;
  view.CalcDisplayCenter(curpos.x, curpos.y, zoommod * panwidth, zoommod * panwidth, false, 10);
  Play();
  view.Update();
  return true;
}

void FreeHandTrainer::Play() {
  SequenceManager& path = Path();
  const float dist = Target().DistanceTo(curpos);
  View* view = Glob::view.get();
  if (view) snprintf(view->debugstr, sizeof view->debugstr, "Error: %f", dist);
  // The first reading always starts the trail. Later ones are added only after moving more than
  // kTrailStep, and CalcDistanceData must run before Length can be read.
  if (trail.size() == 0) {
    trail.push_back(curpos);
  } else if (trail.back().DistanceTo(curpos) > kTrailStep) {
    trail.push_back(curpos);
    trail.CalcDistanceData();
    const float length = trail.Length();
    // Example: a trail of 1.03 keeps the part from 0.03 to its end. The value 100000 stands for
    // "to the end".
    if (length > kTrailLength) trail = trail.SubPL(length - kTrailLength, 100000);
  }
  switch (mode) {
    case FHTMode::MoveToStartPoint:
      std::cout << "dist: " << dist << "\n";
      // After OnShow the target is the path's start (distance 0), so the needle must come within
      // 1/8 of it before Start appears.
      if (dist < kStartReach) {
        mode = FHTMode::Paused;
        CalcWorm();
        UpdateView();
      }
      break;
    case FHTMode::Paused:
      if (view) view->debugstr[0] = '\0';
      break;
    case FHTMode::ChaseTheWorm: {
      // Every chase pass adds one error sample, whatever the time since the last pass, so the
      // score is a mean per pass, not per second.
      errortrace.push_back(dist);
      errorsum += dist;
      CalcScore();
      const double now = clock();
      const double elapsed = now - lastlooptimer;
      lastlooptimer = now;
      const float speed = speedsw->GetValFloat();
      path.curdistance += float(speed * elapsed);
      // With an empty sequence the end is 0, so the first chase pass ends the round at once.
      const float end = path.sequence.empty() ? 0 : path.sequence.back().distance;
      if (path.curdistance >= end) {
        path.curdistance = end;
        mode = FHTMode::Paused;
        UpdateView();
      }
      CalcWorm();
      std::cout << "wormspeed: " << speed << "  lastloopcurseconds: " << elapsed
                << "  sequence->curdistance: " << path.curdistance << "\n";
      break;
    }
    case FHTMode::PushTheWorm: {
      unsigned closest = 0;
      float least = 100000;
      // The search starts at index 1, so point 0 (the target) is never chosen. With fewer than two
      // points, `least` stays 100000 and the worm does not move. Example: the needle 0.1 from a
      // point 0.2 along the worm costs 0.1 + 0.25 × 0.2 = 0.15. That is below the default limit of
      // 0.25, so the worm advances 0.2.
      for (unsigned i = 1; i < worm.size(); ++i) {
        const float cost = curpos.DistanceTo(worm[i]) + kTailBias * (worm.dd[i] - worm.dd[0]);
        if (cost < least) {
          least = cost;
          closest = i;
        }
      }
      if (errorlimit > least) {
        path.curdistance += worm.dd[closest];
        CalcWorm();
      }
      std::cout << "closesti: " << closest << "\tclosedist: " << least << "\terrorlimit: " << errorlimit
                << "\tcurdistance: " << path.curdistance << "\n";
      break;
    }
  }
}

// Puts n = 50 × length points, spaced length/n apart, starting at the game's position. Example:
// length 1 gives 50 points every 0.02, the last at 0.98. Length 0 gives an empty worm.
void FreeHandTrainer::CalcWorm() {
  worm.clear();
  const float length = wormlengthsw ? wormlengthsw->GetValFloat() : 1.0f;
  const int n = int(kWormPointsPerInch * length);
  const float start = Path().curdistance;
  for (int i = 0; i < n; ++i) worm.push_back(Path().PointAtDistance(start + (length / n) * i));
  worm.CalcDistanceData();
}

void FreeHandTrainer::CalcScore() {
  // Mean error per pass. `errorsum` avoids re-adding `errortrace` on every pass. An empty history
  // scores 0.
  score = errortrace.empty() ? 0 : float(errorsum / errortrace.size());
  std::cout << "FHT::CalcScore() errortrace.size(): " << errortrace.size() << "  \tscore: " << score << "\n";
}

int FreeHandTrainer::ShownScore() const {
  // Example: a mean deviation of 0.25 shows 75. Anything above 1, or below 0, shows 0.
  if (score < 0 || score > 1) return 0;
  return int((1 - score) * 100);
}

// The faded path is drawn over the View's kept picture: a setting changed
// at rest redraws only the game over it. The View follows the needle, so a
// move draws everything afresh.
bool FreeHandTrainer::OnBlit() {
  View& view = *Glob::view;
  const SequenceManager& path = Path();
  // The kept picture is keyed by the path's identity, size, update time, game position and
  // opacity. It is redrawn whenever any of these changes, including every time the worm advances.
  static const uint64_t kPathItem = std::hash<std::string>()("Trainer path");
  const int alpha = sequencealpha;
  view.DrawKept({{{kPathItem, KeyWord(&path), path.sequence.size(), uint64_t(path.updatetimer.tv.tv_sec),
                   uint64_t(path.updatetimer.tv.tv_usec), KeyWord(path.curdistance), uint64_t(alpha)},
                  PixelBox{0, 0, view.Width() - 1L, view.Height() - 1L},
                  [&view, alpha] { view.DrawSequence(false, true, alpha); }}});
  const bool playing = mode == FHTMode::ChaseTheWorm || mode == FHTMode::PushTheWorm;
  if (playing && displaytrail) {
    const unsigned count = trail.size();
    for (unsigned i = 1; i < count; ++i) {
      // Unsigned integer fade: with 10 points, the first segment gets alpha 0 and the ninth gets
      // 255 - 51 = 204, so older track fades out.
      const int alpha = 255 - int(255 * (count - i + 1) / count);
      view.DrawLine(entities::Line(trail[i - 1], trail[i]), Color(192, 0, 0, Uint8(alpha)), 3);
    }
  }
  if (mode == FHTMode::ChaseTheWorm)
    snprintf(view.debugstr, sizeof view.debugstr, "Score: %d%%    Average Deviation: %0.2f", ShownScore(), score);
  const entities::Point target = Target();
  if (SDL_Surface* screen = gui::core::App::screen) {
    const Sint16 x = Sint16(view.ScreenX(target.x)), y = Sint16(view.ScreenY(target.y));
    // Stacks ever smaller circles, each at alpha 64, so the dot is more opaque towards its centre.
    for (int r = dotsizesw ? dotsizesw->GetValInt() : 10; r >= 1; --r)
      filledCircleRGBA(screen, x, y, Sint16(r), 0, 0, 255, 64);
  }
  DrawWorm();
  view.DrawTarget(curpos, Color(255, 0, 0, 255));
  return true;
}

void FreeHandTrainer::DrawWorm() {
  View& view = *Glob::view;
  const unsigned count = worm.size();
  // Too few points for a worm, for example length 0 (0 points) or length 0.15 (7 points). Only the
  // optional arrow, a quarter ahead of the game's position, is drawn.
  if (count < 10) {
    if (arrowon) {
      const float at = Path().curdistance;
      view.DrawDirection(Path().PointAtDistance(at), Path().PointAtDistance(at + 0.25f), Color(0, 255, 0, 255), false);
    }
    return;
  }
  const float fade = (wormfadesw ? wormfadesw->GetValInt() : 50) / 100.0f;
  // Runs from the last segment back to the first. The unsigned `i` stops at 0, which is safe
  // because `count` is at least 10 here.
  for (unsigned i = count - 1; i >= 1; --i) {
    const float place = float(i - 1) / count;
    // Segments in the first 1 - fade of the worm get e = 0 and width 9, and e rises towards the
    // far end, thinning the line. Example: fade 0.5, count 50, i = 45 gives place 0.88, e 0.76,
    // width 3. With fade 0 the first test always holds, so there is no division by zero.
    const float e = 1 - place > fade ? 0 : (place - (1 - fade)) / fade;
    const Uint8 width = e >= 0.8f ? 1 : e >= 0.6f ? 3 : e >= 0.4f ? 5 : e >= 0.2f ? 7 : 9;
    view.DrawLine(entities::Line(worm[i - 1], worm[i]), kWorm, width);
  }
  if (arrowon) view.DrawDirection(worm[count - 2], worm[count - 1], Color(0, 255, 0, 255), false);
}
