/*
 * Prepares and clears the surroundings of a cleaner test, builds the statuses, file data and rules
 * handed to the cleaner, and gives access to its records. Ageing works through the cleaner's
 * dictionaries in memory, so a file must be recorded before it can be aged. The two clean-data
 * functions work on the bytes on disk instead, and for ASCII text one reads back what the other
 * writes.
 */
#include "CleanerTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/net/GNetServices.h"
#include "base/prefs/GMemoryPrefsStore.h"
#include "base/prefs/GPrefs.h"
#include "base/startup/GLibraryStartup.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "cleaner/GQXCLCleanDataDict.h"
#include "common/init/GQXCHotFolderStringTableInit.h"

void CleanerTest::SetUp() {
  GLibraryStartup();
  ServerRootTest::SetUp();
  GQXCRegisterHotFolderStringTable();
  // Both levels are held in memory, so preferences set by a test do not end up in real settings.
  GPrefs::RegisterLevel(GPrefs::kUserLevel, new GMemoryPrefsStore, true);
  GPrefs::RegisterLevel(GPrefs::kDefaultsLevel, new GMemoryPrefsStore, true);
  mLog = std::make_unique<qxctest::ScopedTransport>();
}

void CleanerTest::TearDown() {
  // The cleaner goes first, while the log, the preferences and the folders it works with still
  // exist; the library goes last, as it was started first.
  SetCleaner(nullptr);
  mLog.reset();
  GPrefs::Shutdown();
  ServerRootTest::TearDown();
  GLibraryShutdown();
}

void CleanerTest::MakeFileOfSize(const std::string& relative, size_t bytes) const {
  WriteFile(relative, std::string(bytes, 'x'));
}

GQXCHotFolderStatus CleanerTest::Status(const std::string& id, const GPathName& processed, const GPathName& reports,
                                        bool enabled) {
  GQXCHotFolderStatus status;
  status.SetHotFolderID(GString(id.c_str()));
  status.SetFolderPath(0, processed);
  status.SetFolderPath(1, reports);
  status.SetEnabled(enabled);
  return status;
}

GQXCCleanHotFolderData CleanerTest::Processed(const GPathName& folder, const std::string& relative) {
  GQXCCleanHotFolderData data;
  data.mProcessedPdfFolderParent = folder;
  data.mProcessedPdfFileRelative = GPathName(relative.c_str());
  return data;
}

GQXCCleanUpData CleanerTest::Rules(int kinds) {
  GQXCCleanUpData rules;
  rules.SetDeleteFileTypes(kinds);
  return rules;
}

std::vector<std::string> CleanerTest::CleanDataEntries() const {
  std::vector<std::string> names;
  const std::string folder = Utf8(GQXCLCleanDataDict::GetCleanDataFolder().GetInternalString());
  // With an error code the iterator does not throw for a missing folder but starts at its end, so
  // the result is an empty list.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no defined order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

void CleanerTest::Age(GQXCLCleaner& cleaner, int kind, const GPathName& folder, const GPathName& file,
                      long long seconds) {
  GQXCLCleanData* record = cleaner.GetDictionary(kind).Find(folder);
  // A failed assertion leaves only this helper, and the calling test runs on.
  ASSERT_NE(nullptr, record);
  const GQXCLFileEntry* entry = record->FindEntry(file);
  ASSERT_NE(nullptr, entry);
  GDateTime date = GQXCLFileEntry::Now();
  // The seconds may leave the range 0 to 59 and SetFields has to carry them: 12:00:30 aged by 100
  // gives second -70, which is 11:58:50. A negative age moves the date ahead.
  date.SetFields(date.GetDay(), date.GetMonth(), date.GetYear(), date.GetHour(), date.GetMinute(),
                 date.GetSecond() - static_cast<int>(seconds), true);
  // Size and kind are kept, so ageing does not alter the folder's total.
  record->SetEntry(file, GQXCLFileEntry(entry->GetSize(), date, entry->GetKind()));
}

std::string DecodeCleanDataFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE') return std::string();
  std::u16string units;
  // Starts after the mark, and an odd last byte is dropped.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    // Without the unsigned casts a signed char would spill into the high byte: E9 00 would give
    // FFE9 instead of 00E9.
    units.push_back(
        static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  return Utf8(GString::FromUnits(units.data(), static_cast<int>(units.size())));
}

void WriteCleanDataFile(const std::string& path, const std::string& ascii) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "\xFF\xFE";
  // A zero high byte is right only for ASCII; "A" becomes 41 00.
  for (char c : ascii) out << c << '\0';
}
