/*
 * Checks that the build's version text starts with its major and minor numbers and ends with its
 * build number. What stands between them, the patch level and any prerelease mark, is left open.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/system/GBuildInfo.h"
#include "base/system/GVersionInfo.h"

// The version settings of the build's cache read as one text: "1.2.0 (build 7)".
TEST(BuildInfoTest, TheBuildsVersionTextNamesItsVersionAndBuild) {
  GString version;
  GVersionInfo::GetBuildVersionText(version);
  const GBuffer bytes = version.ToUTF8();
  const std::string text(bytes.CStr());
  const std::string numbers =
      std::to_string(GBuildInfo::VersionMajor()) + "." + std::to_string(GBuildInfo::VersionMinor()) + ".";
  EXPECT_EQ(0u, text.find(numbers)) << text;
  const std::string build = " (build " + std::to_string(GBuildInfo::BuildNumber()) + ")";
  // Stops here on a shorter text, since the subtraction below would wrap around.
  ASSERT_GT(text.size(), build.size());
  EXPECT_EQ(build, text.substr(text.size() - build.size())) << text;
}
