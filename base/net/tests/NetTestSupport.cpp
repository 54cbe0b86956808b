/*
 * Gives the network tests their surroundings and small helpers. Set-up goes from the outside in:
 * first a private folder for inter-process objects, then the service start, then the mail folder,
 * and tear-down runs the other way. RecordingProgress guards its lists with one mutex, so a test
 * can read them while another thread reports.
 */
#include "NetTestSupport.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "base/error/GException.h"
#include "base/file/GSpecialFolders.h"
#include "base/ipc/GIPCFolder.h"
#include "base/locale/GLocalization.h"
#include "base/net/GNetComponentFactory.h"
#include "base/net/GNetServices.h"

// The variable has to name the folder before the first start, since the library start places its
// inter-process objects there.
void NetIsolatedTest::SetUp() {
  const std::string folder = mDir.File("ipc");
  mkdir(folder.c_str(), 0700);
  setenv(GIPCFolder::kEnvironmentVariable, folder.c_str(), 1);
}

// Starts are counted, so one stop may not be enough: after two starts the loop runs twice, until
// the factory is gone. The variable is removed only after that.
void NetIsolatedTest::TearDown() {
  while (GNetComponentFactory::Get() != nullptr) GNetTerminate();
  unsetenv(GIPCFolder::kEnvironmentVariable);
}

void NetServicesTest::SetUp() {
  NetIsolatedTest::SetUp();
  ASSERT_TRUE(GNetInitialize());
  mMailFolder = mDir.File("MailTemp");
  // Only the path is registered; the folder itself is not created here.
  GSetSpecialFolderPath(kMailFolderNumber, GPathName(mMailFolder.c_str()));
}

void NetServicesTest::TearDown() {
  GNetTerminate();
  NetIsolatedTest::TearDown();
}

std::vector<std::string> NetServicesTest::MailFolderEntries() const { return FolderEntries(mMailFolder); }

// A folder that does not exist gives an empty list and no exception. The names come in no
// particular order.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

std::vector<int> RecordingProgress::Values() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mValues;
}

std::vector<std::string> RecordingProgress::Texts() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mTexts;
}

void RecordingProgress::ValueChanged() {
  std::lock_guard<std::mutex> lock(mMutex);
  mValues.push_back(GetValue());
}

void RecordingProgress::TextChanged() {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mTexts.push_back(Utf8Of(GetText()));
  }
  // Runs after the lock is released, because the mutex is not recursive and a hook that calls
  // Texts() or Values() would otherwise block itself.
  if (onText) onText();
}

std::string Utf8Of(const GString& text) { return Bytes(text.ToUTF8()); }

std::string MessageOf(int code) { return Utf8Of(GGetString(code)); }

// Exceptions of other types pass through and fail the calling test.
int CodeOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const GException& e) {
    return e.GetCode();
  }
  return 0;
}
