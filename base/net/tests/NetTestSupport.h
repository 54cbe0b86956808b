#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/text/GProgressReport.h"
#include "platform/netkit/testing/TestFiles.h"
#include "testing/TempFolder.h"

// A folder of the test's own, which also takes the inter-process objects of the library start.
// The network services are stopped again at the end, however often a test started them.
class NetIsolatedTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TempFolder mDir;
};

// The network services (and with them the base library) started for one test, with a mail folder
// inside the test's folder.
class NetServicesTest : public NetIsolatedTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  GPathName Path(const std::string& name) const { return GPathName(mDir.File(name).c_str()); }
  // The names in the test's mail folder.
  std::vector<std::string> MailFolderEntries() const;

  std::string mMailFolder;
};

// The special folder that the common layer registers as the server's mail folder.
constexpr int kMailFolderNumber = 40700005;
std::vector<std::string> FolderEntries(const std::string& folder);

// Records every value and text a wrapper reports; a hook can look around when the text changes
// (the mail sender sets it just before the kit sends).
class RecordingProgress : public GProgressReport {
 public:
  std::vector<int> Values() const;
  std::vector<std::string> Texts() const;
  std::function<void()> onText;

 protected:
  void ValueChanged() override;
  void TextChanged() override;

 private:
  mutable std::mutex mMutex;
  std::vector<int> mValues;
  std::vector<std::string> mTexts;
};

inline std::string Bytes(const GBuffer& buffer) {
  return std::string(buffer.Data() != nullptr ? buffer.Data() : "", static_cast<size_t>(buffer.Length()));
}
inline GBuffer Buf(const std::string& text) { return GBuffer(text.data(), static_cast<int>(text.size())); }
std::string Utf8Of(const GString& text);
// The text of a network error code.
std::string MessageOf(int code);
// The code of the GException that the operation throws; 0 when it throws none.
int CodeOf(const std::function<void()>& operation);
