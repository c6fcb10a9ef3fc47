#pragma once

// The path screen ("PathPattern") sends the operator to the library browser
// to pick its motif; the browser, which does not know the path screen, tells
// it through this when the operator came back without one.
class PathMotif {
 public:
  // The next visit takes the quilt's last pattern as its path again.
  virtual void ForgetPath() = 0;

 protected:
  ~PathMotif() = default;
};
