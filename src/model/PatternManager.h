#pragma once
#include <iosfwd>

#include <boost/shared_ptr.hpp>

#include "model/PointManager.h"

// A stitch pattern as it lies in a quilt. Its placement is stored after its
// pattern stream as the placement stream, whose version always equals the
// version of the pattern stream before it.
class PatternManager : public PointManager {
 public:
  bool copy;
  bool locked;

  PatternManager();
  // A duplicate of `source` moved by (dx, dy), with an identity of its own.
  PatternManager(PointManager* source, float dx, float dy);
  ~PatternManager() override;

  int Init();
  int SetCopy(bool newcopy) {
    copy = newcopy;
    return 0;
  }
  bool GetCopy() const { return copy; }

  int WriteStreamExtendedV2(std::ostream& outstream);
  int ReadStreamExtended(std::istream& instream);
  int ReadStreamExtendedV1(std::istream& instream);
  int ReadStreamExtendedV2(std::istream& instream);
};

typedef boost::shared_ptr<PatternManager> PatternManagerPtr;
