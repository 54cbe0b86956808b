// The wrappers' tests start the profile library with the build's resource folder and a folder of
// the test's own, and clear its test hooks afterwards.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "platform/profilelib/CQMLibraryTest.h"
#include "processing/profile/ProfileLibrary.h"
#include "testing/TempFolder.h"
#include "testing/Utf8Text.h"

namespace pltest {

inline GPathName Path(const std::string& utf8) { return GPathName(GString::FromUTF8(utf8.c_str())); }

inline void Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

class ProfileWrapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(mFolder.Path().empty());
    ProfileLibInitSettings settings;
    settings.mResourceFolder = Path(QX_RESOURCES_DIR);
    settings.mLanguage = GString("enUS");
    settings.mApplicationName = GString("pltest");
    ASSERT_EQ(0, ProfileLibInitialize(settings));
    CQM_Test_SetForcedResult(nullptr, 0, 0);
  }
  void TearDown() override {
    CQM_Test_SetForcedResult(nullptr, 0, 0);
    ProfileLibFinalize();
  }

  std::string File(const std::string& name) const { return mFolder.File(name); }
  static std::string Shipped(const std::string& name) {
    return std::string(QX_RESOURCES_DIR) + "/PDF Profiles/" + name + ".qxprofile";
  }

  TempFolder mFolder{"pltest"};
};

}  // namespace pltest
