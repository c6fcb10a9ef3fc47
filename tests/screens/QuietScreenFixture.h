#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "support/AppFixture.h"

namespace screentest {

// The running program over an empty open quilt, its log held back and shown
// only with a failure; scripted answers left over are dropped.
class QuietScreenFixture : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    testing::internal::CaptureStdout();
  }
  void TearDown() override {
    const std::string out = testing::internal::GetCapturedStdout();
    if (HasFailure()) fputs(out.c_str(), stderr);
    gui::widgets::ScriptedAnswers::Clear();
    GuiAppFixture::TearDown();
  }
  QuiltManager& quilt() { return *Glob::qmgr; }
};

}  // namespace screentest
