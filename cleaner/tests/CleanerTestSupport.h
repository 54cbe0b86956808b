#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/path/GPathName.h"
#include "cleaner/GQXCLCleaner.h"
#include "common/hotfolder/GQXCCleanHotFolderData.h"
#include "common/hotfolder/GQXCHotFolderStatus.h"
#include "testing/QXCServerRootTest.h"

// A cleaner test: its own root folder with the server folders (CleanData among them), the
// cleaner's in-memory preference levels, the base library started, and a recorder standing in
// for the logger. Output folders lie in the test's folder.
class CleanerTest : public qxctest::ServerRootTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The absolute path of a file or folder below the test's folder.
  GPathName At(const std::string& relative) const { return GPathName(Native(relative).c_str()); }
  // Writes a file of that many bytes.
  void MakeFileOfSize(const std::string& relative, size_t bytes) const;
  // An enabled hot folder whose processed-file folders (type 0) and report folders (type 1) are
  // the given folders.
  static GQXCHotFolderStatus Status(const std::string& id, const GPathName& processed,
                                    const GPathName& reports = GPathName(), bool enabled = true);
  // A job's processed file, named relative to its folder.
  static GQXCCleanHotFolderData Processed(const GPathName& folder, const std::string& relative);
  // Rules with everything off but the given kinds.
  static GQXCCleanUpData Rules(int kinds);

  // The names in the CleanData folder, sorted.
  std::vector<std::string> CleanDataEntries() const;
  // Ages the recorded file by the seconds (its record's date moves back).
  static void Age(GQXCLCleaner& cleaner, int kind, const GPathName& folder, const GPathName& file, long long seconds);

  std::unique_ptr<qxctest::ScopedTransport> mLog;
};

// The text of a clean-data file: UTF-16LE after its byte-order mark, as UTF-8, with its line
// ends as they stand. Empty when the file lacks the mark.
std::string DecodeCleanDataFile(const std::string& path);
// Writes ASCII text as a clean-data file does: the byte-order mark, then UTF-16LE.
void WriteCleanDataFile(const std::string& path, const std::string& ascii);
