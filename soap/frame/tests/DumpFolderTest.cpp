// The folder a DumpDebugInfo call names: the servers that want it given in full refuse any other
// with one sender fault, before anything is queued.
#include <stdsoap2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCDumpFolder.h"

namespace {

class DumpFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qx-dumpfolder-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(pattern));
    mRoot = pattern;
    FILE* file = std::fopen((mRoot + "/file").c_str(), "w");
    ASSERT_NE(nullptr, file);
    std::fclose(file);
    mContext = soap_new();
    ASSERT_NE(nullptr, mContext);
  }
  void TearDown() override {
    if (mContext != nullptr) {
      // The fault the checks raise is a managed object of the context: it goes with soap_destroy.
      soap_destroy(mContext);
      soap_end(mContext);
      soap_free(mContext);
    }
    if (!mRoot.empty()) std::system(("rm -rf '" + mRoot + "'").c_str());
  }

  std::string FaultString() {
    const char* text = *soap_faultstring(mContext);
    return text != nullptr ? text : "";
  }

  std::string mRoot;
  soap* mContext = nullptr;
};

TEST_F(DumpFolderTest, OnlyAnExistingFolderGivenInFullIsTaken) {
  const struct {
    const char* what;
    std::string path;
  } refused[] = {
      {"empty", ""},
      {"relative", "tmp"},
      {"missing", mRoot + "/missing"},
      {"a file", mRoot + "/file"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    GString folder;
    EXPECT_NE(SOAP_OK, GQXCCheckDumpFolder(mContext, c.path, folder));
    EXPECT_EQ("DumpDebugInfo: the log folder must be an absolute path of an existing folder", FaultString());
  }
  GString folder;
  EXPECT_EQ(SOAP_OK, GQXCCheckDumpFolder(mContext, mRoot, folder));
  const GBuffer bytes = folder.ToUTF8();
  EXPECT_EQ(mRoot, std::string(bytes.CStr(), static_cast<size_t>(bytes.Length())));
}

void NeverRuns(const GString&, int) { ADD_FAILURE() << "no dump is wanted into a missing folder"; }

// The library processes answer a folder that does not exist as done instead of with a fault.
TEST_F(DumpFolderTest, AMissingFolderIsAnsweredAsDoneWhereThatIsTheRule) {
  EXPECT_EQ(SOAP_OK, GQXCQueueDumpIntoExistingFolder(mContext, mRoot + "/missing", 2, &NeverRuns));
  EXPECT_EQ(SOAP_OK, mContext->error);
}

}  // namespace
