#pragma once

#include "base/container/GHashTable.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

class GPathName;
class GPrefsStore;
class GQXCDebugAssertReporter;

// The trace and assert settings of the process: whether log, assert and detail messages are
// reported and whether each also stops as an assertion, how report lines look, and per trace
// category a log and an assert flag. A developer changes them without rebuilding by placing
// "<program>.tpr" (a preference file) in the debug folder.
class GLogSettings {
 public:
  enum : int { kCategoryLog = 1, kCategoryAssert = 2 };

  // The defaults, then the program's settings file in the debug folder when there is one.
  GLogSettings();
  // The defaults, then the given settings file when it exists.
  explicit GLogSettings(const GPathName& settingsFile);
  ~GLogSettings();
  GLogSettings(const GLogSettings&) = delete;
  GLogSettings& operator=(const GLogSettings&) = delete;

  // The process's instance; Set deletes the one it replaces.
  static GLogSettings* Get();
  static void Set(GLogSettings* settings);

  // "<debug folder>/<program base name>.tpr"; empty when the debug folder is missing or refused.
  static GPathName GetDefaultSettingsPath();

  // Reads a settings file over the present settings; a missing file changes nothing, a malformed
  // one counts up to its fault.
  void Read(const GPathName& path);

  bool GetLog() const { return mLog; }
  bool GetLogAssert() const { return mLogAssert; }
  bool GetLogDetail() const { return mLogDetail; }
  bool GetAssertOnLog() const { return mAssertOnLog; }
  bool GetAssertOnAssert() const { return mAssertOnAssert; }
  bool GetAssertOnDetail() const { return mAssertOnDetail; }
  bool GetAlwaysUseNewFile() const { return mAlwaysUseNewFile; }
  const GBuffer& GetIndent() const { return mIndent; }
  const GBuffer& GetPrefix() const { return mPrefix; }
  bool GetLogLocation() const { return mLogLocation; }
  bool GetLogTime() const { return mLogTime; }

  // The category's flags (kCategoryLog, kCategoryAssert); -1 for a category the file did not name.
  int GetCategoryFlags(const GBuffer& category) const;
  const GHashTable<GBuffer, int>& GetCategories() const { return mCategories; }

  // Takes ownership of the sink; the one held before is deleted.
  void SetAssertSink(GQXCDebugAssertReporter* sink);
  GQXCDebugAssertReporter* GetAssertSink() const { return mAssertSink; }

 private:
  void SetDefaults();
  void Apply(const GPrefsStore& store);
  // A flag changes only for a present, non-empty value that is one of the true or false words.
  void ReadFlag(const GString* value, bool& flag) const;

  GHashTable<GBuffer, int> mCategories;
  GString mTrueDigit;
  GString mFalseDigit;
  GString mTrueWord;
  GString mFalseWord;
  bool mLog;
  bool mLogAssert;
  bool mLogDetail;
  bool mAssertOnLog;
  bool mAssertOnAssert;
  bool mAssertOnDetail;
  bool mAlwaysUseNewFile;
  GBuffer mIndent;
  GBuffer mPrefix;
  bool mLogLocation;
  bool mLogTime;
  GQXCDebugAssertReporter* mAssertSink;
  bool mOwnsAssertSink;
};
