#pragma once

// Where the sewing screen's next sewing starts, as the screens that put a
// work in progress aside or open a new one set it. They find the sewing
// screen by name ("SewQuilt") and reach it through this alone, so they need
// not know the sewing screen itself.
class SewingStart {
 public:
  // No pause mark holds for the next sewing.
  virtual void ClearPauseMark() = 0;
  // The next sewing starts at the path's beginning, without a pause mark.
  virtual void SewFromBeginning() = 0;

 protected:
  ~SewingStart() = default;
};
