#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/system/GBuildInfo.h"

TEST(BuildInfoTest, VersionTextMatchesNumbers) {
  std::string expected =
      std::to_string(GBuildInfo::VersionMajor()) + "." + std::to_string(GBuildInfo::VersionMinor()) + ".";
  EXPECT_EQ(0, std::strncmp(GBuildInfo::VersionText(), expected.c_str(), expected.size()));
}
