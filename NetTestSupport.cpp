/*
 * Brings up what network tests need and records progress for later checks. TMPDIR is set before
 * the network services start; teardown begins with those services and ends with localization.
 * Recorded values and texts share one mutex and leave as copies.
 */
#include "NetTestSupport.h"

#include <cstdlib>
#include <filesystem>

#include "base/file/GFileKind.h"
#include "base/locale/GBaseStringTables.h"
#include "base/locale/GLocalization.h"
#include "base/net/GNetServices.h"

void NetServicesTest::SetUp() {
  GLocalization::Init();
  GRegisterBaseStringTables();
  GRegisterFileKinds();
  mMailFolder = mDir.File("MailTemp");
  setenv("TMPDIR", mMailFolder.c_str(), 1);
  ASSERT_TRUE(GNetInitialize());
}

void NetServicesTest::TearDown() {
  GNetTerminate();
  GClearFileKinds();
  GLocalization::Shutdown();
}

std::vector<std::string> NetServicesTest::MailFolderEntries() const {
  std::vector<std::string> names;
  std::error_code ignored;
  // With the error code given, a folder that cannot be opened yields an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(mMailFolder, ignored)) {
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
  // Runs with the mutex released, so the callback may call Texts() or Values() without deadlock.
  if (onText) onText();
}

std::string Utf8Of(const GString& text) { return Bytes(text.ToUTF8()); }

std::string MessageOf(int code) { return Utf8Of(GGetString(code)); }
