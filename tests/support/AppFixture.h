#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "TempRoot.h"

namespace testsupport {

// The process-wide objects as a test needs them, on a throw-away program
// root: the delivered configuration template installed as the store's
// template and as machine slot 1, Glob::app with that configuration loaded
// and Glob::ifmgr. StopApp empties them again, in shut-down order.
void StartApp(const TempRoot& root);
void StopApp();

// A gtest fixture around StartApp and StopApp. Tests that need more of the
// program extend it.
class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root.reset(new TempRoot);
    StartApp(*root);
  }
  void TearDown() override {
    StopApp();
    root.reset();
  }

  std::unique_ptr<TempRoot> root;
};

}  // namespace testsupport
