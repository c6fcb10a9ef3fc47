#include <vector>

#include "model/PatternReshape.h"
#include "model/QuiltManager.h"

using entities::Point;

namespace {

// The machine leaves the target's last stitch line as `how`; what follows
// starts a line of its own.
void StartNewLine(PatternManager& target, TransitionType::TransitionType how) {
  if (!target.points.empty()) target.points.back().SetTransType(how);
  target.points.emplace_back();
}

// Appends one drawn stitch line of a member in the target's own frame; a
// stitch on the line's last point is not doubled.
void AppendDrawn(PatternManager& target, const PointList& line) {
  for (const Point& q : line) {
    const Point r = q - target.offset;
    if (target.points.empty()) target.points.emplace_back();
    PointList& last = target.points.back();
    if (last.size() > 0 && last.back() == r) continue;
    last.push_back(r);
  }
}

}  // namespace

void JoinChainedPatterns(QuiltManager& quilt, std::vector<PatternManagerPtr>& chain,
                         std::vector<TransitionType::TransitionType>& joints) {
  if (chain.size() < 2) return;
  quilt.notsaved = true;
  quilt.curpats.clear();
  for (const PatternManagerPtr& member : chain) quilt.Remove(member);

  PatternManagerPtr target = chain.front();
  target->CalcTrans(0);
  target->CommitTrans();
  for (size_t k = 1; k < chain.size(); k++) {
    const TransitionType::TransitionType joint = k - 1 < joints.size() ? joints[k - 1] : TransitionType::Continuous;
    if (joint == TransitionType::TieOff || joint == TransitionType::JumpStitch) StartNewLine(*target, joint);
    PatternManager& member = *chain[k];
    member.CalcTrans(0);
    for (size_t e = 0; e < member.pointstran.size(); e++) {
      if (e > 0) StartNewLine(*target, member.pointstran[e - 1].TransType());
      AppendDrawn(*target, member.pointstran[e]);
    }
  }
  target->SetTainted();
  target->CommitTrans();
  target->CalcTrans(0);
  quilt.Add(target);
  joints.clear();
  chain.clear();
}
