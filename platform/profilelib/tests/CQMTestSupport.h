// Test support of the profile library's tests: blocks made from UTF-8 texts and a fixture that
// starts the library with the build's resource folder and a folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/profilelib/CQMLibrary.h"
#include "platform/profilelib/CQMLibraryTest.h"
#include "testing/TempFolder.h"

namespace cqmtest {

template <class Block>
Block Sized() {
  Block block{};
  block.size = static_cast<int32_t>(sizeof(Block));
  return block;
}

// A path block over a UTF-8 text that the block does not own: the text must outlive it.
inline CQM_PathIn Path(const std::string& path) {
  auto block = Sized<CQM_PathIn>();
  block.text = path.c_str();
  block.encoding = CQM_ENC_UTF8;
  return block;
}

inline void Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string ShippedProfile(const std::string& name) {
  return std::string(QX_RESOURCES_DIR) + "/PDF Profiles/" + name + ".qxprofile";
}
inline std::string ShippedActionList(const std::string& name) {
  return std::string(QX_RESOURCES_DIR) + "/Action Lists/" + name + ".qxactions";
}

class ProfileLibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(mFolder.Path().empty());
    const std::string resources = QX_RESOURCES_DIR;
    CQM_PathIn resourceBlock = Path(resources);
    auto folders = Sized<CQM_InitFolders>();
    folders.resourceFolder = &resourceBlock;
    auto params = Sized<CQM_InitParams>();
    params.folders = &folders;
    ASSERT_EQ(CQM_OK, CQM_Initialize(&params));
    CQM_Test_SetForcedResult(nullptr, 0, 0);
  }
  void TearDown() override {
    CQM_Test_SetForcedResult(nullptr, 0, 0);
    CQM_Finalize();
  }

  std::string File(const std::string& name) const { return mFolder.File(name); }

  // Adds a folder; the code of the call.
  static CQM_Result AddFolder(int32_t kind, int32_t mode, const std::string& folder) {
    CQM_PathIn block = Path(folder);
    auto params = Sized<CQM_FolderParams>();
    params.kind = kind;
    params.mode = mode;
    params.folder = &block;
    return CQM_AddFolder(&params);
  }

  static CQM_Result Open(const std::string& file, CQM_Handle& handle) {
    CQM_PathIn block = Path(file);
    auto params = Sized<CQM_MutatorParams>();
    params.file = &block;
    const CQM_Result result = CQM_CreateMutatorHandle(&params);
    handle = params.handle;
    return result;
  }

  TempFolder mFolder{"cqmtest"};
};

}  // namespace cqmtest
