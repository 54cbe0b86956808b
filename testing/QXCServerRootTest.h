#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file/GSpecialFolders.h"
#include "base/process/GProcessServices.h"
#include "base/process/PPosixProcessServicesImp.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/log/GQXCLogBackupFiles.h"
#include "testing/FileTest.h"
#include "testing/QXCTestSupport.h"

namespace qxctest {

// A test whose machine-wide and per-user folders all lie in its own fresh root folder, with the
// server folders registered (and created) there.
class ServerRootTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    setenv("QX_ROOT", mRoot.c_str(), 1);
    GClearSpecialFolderPaths();
    if (GGetProcessServices() == nullptr) GSetProcessServices(new PPosixProcessServicesImp);
    UseEnglishTexts();
    GQXCRegisterServerFolders(kQXCCreateServerFolders);
  }
  void TearDown() override {
    GClearSpecialFolderPaths();
    unsetenv("QX_ROOT");
    FileTest::TearDown();
  }

  static std::string BackupFolder() { return Utf8(GQXCLogBackupFiles::GetFolder().GetInternalString()); }
  // The names in the back-up folder, hidden ones too, sorted.
  static std::vector<std::string> BackupFolderEntries() {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(BackupFolder(), ignored)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace qxctest
