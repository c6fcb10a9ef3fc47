/*
 * Checks that the fixture starts the application on the delivered configuration, that the
 * configuration template is well formed, and that stopping the application empties the global
 * objects.
 */
#include "support/AppFixture.h"

#include <fstream>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"

namespace {

using AppFixtureTest = testsupport::AppFixture;

TEST_F(AppFixtureTest, DeliveredConfigurationLoadsWithoutRepair) {
  ASSERT_TRUE(Glob::app);
  ASSERT_TRUE(Glob::ifmgr);
  // confreset stays false, so the delivered configuration was loaded without being reset.
  EXPECT_FALSE(Glob::app->confreset);
  EXPECT_EQ(Glob::app->ReadInt("machine.model"), 0);
  EXPECT_EQ(Glob::app->ReadInt("machine.stitchcontrol"), 0);
  EXPECT_FLOAT_EQ(Glob::app->ReadFloat("Xres"), 238);
  EXPECT_FLOAT_EQ(Glob::app->ReadFloat("Yres"), 238);
  EXPECT_FALSE(Glob::ifmgr->progactive);
}

// The template's critical lines must stay short and clean, and it must end
// its critical part with the marker.
TEST(DeliveredTemplateTest, HasTheMarkerAndOnlyCleanLines) {
  std::ifstream lines(testsupport::SourceDir() + "data/conf/stitch.conf.bak");
  ASSERT_TRUE(lines);
  bool marker = false;
  for (std::string line; std::getline(lines, line);) {
    SCOPED_TRACE(line);
    EXPECT_LT(line.size(), 128u);
    EXPECT_NE(line.find('='), std::string::npos);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    // rfind from position 0 matches only at the start of a line, so the marker must begin a line.
    marker = marker || line.rfind("ENDOFCRITICAL=", 0) == 0;
  }
  EXPECT_TRUE(marker);
}

TEST(AppLifecycleTest, StopAppEmptiesEveryObject) {
  testsupport::TempRoot root;
  testsupport::StartApp(root);
  // StopApp right after StartApp must leave both Glob::app and Glob::ifmgr empty.
  testsupport::StopApp();
  EXPECT_FALSE(Glob::app);
  EXPECT_FALSE(Glob::ifmgr);
}

}  // namespace
