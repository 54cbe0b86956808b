/*
 * Holds the process's log and assert settings and fills them in two layers: built-in defaults,
 * then a preference file. Both constructors run SetDefaults and then Read, which passes the parsed
 * file to Apply. Apply takes the "Defaults" group first and then treats each other group as a
 * trace category that starts from those values. One instance is shared through Get and Set, which
 * take no lock.
 */
#include "base/debug/GLogSettings.h"

#include "base/debug/GQXCDebugAssertReporter.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/prefs/GDictionary.h"
#include "base/prefs/GPrefsFile.h"
#include "base/process/GProcess.h"

namespace {
// Owned by Set; null until the first call, so users of Get must check for it.
GLogSettings* gSettings = nullptr;
}  // namespace

GLogSettings::GLogSettings() : mAssertSink(nullptr), mOwnsAssertSink(false) {
  // Must come before Read: the file changes only what it names, and ReadFlag compares with the
  // words set here.
  SetDefaults();
  Read(GetDefaultSettingsPath());
}

GLogSettings::GLogSettings(const GPathName& settingsFile) : mAssertSink(nullptr), mOwnsAssertSink(false) {
  SetDefaults();
  Read(settingsFile);
}

GLogSettings::~GLogSettings() {
  if (mOwnsAssertSink) delete mAssertSink;
}

GLogSettings* GLogSettings::Get() { return gSettings; }

void GLogSettings::Set(GLogSettings* settings) {
  // Passing the present instance again must not delete it. Passing null deletes it and leaves Get
  // returning null.
  if (settings == gSettings) return;
  delete gSettings;
  gSettings = settings;
}

void GLogSettings::SetDefaults() {
  mTrueDigit = GString("1");
  mFalseDigit = GString("0");
  // Kept in upper case because ReadFlag converts the value to upper case before comparing.
  mTrueWord = GString("TRUE");
  mFalseWord = GString("FALSE");
  mLog = mLogAssert = mLogDetail = false;
  mAssertOnLog = mAssertOnAssert = mAssertOnDetail = false;
  mAlwaysUseNewFile = false;
  mIndent = " ";
  mPrefix = " *** ";
  mLogLocation = true;
  mLogTime = true;
}

int GLogSettings::GetCategoryFlags(const GBuffer& category) const {
  const int* flags = mCategories.Find(category);
  // Test for -1 before masking, since all its bits are set. 0 means a category that was named with
  // both flags off.
  return flags == nullptr ? -1 : *flags;
}

void GLogSettings::SetAssertSink(GQXCDebugAssertReporter* sink) {
  // Setting the sink already held keeps it alive; any other value, null included, replaces and
  // deletes it.
  if (mOwnsAssertSink && mAssertSink != sink) delete mAssertSink;
  mAssertSink = sink;
  mOwnsAssertSink = true;
}

GPathName GLogSettings::GetDefaultSettingsPath() {
  GPathName path;
  try {
    GGetDebugFolder(path);
  } catch (const GException&) {
    // Settings in a folder that others could have written are not this user's: none are read.
    return GPathName();
  }
  if (path.IsEmpty()) return path;
  GPathName module;
  GGetModulePath(module);
  if (module.IsEmpty()) return GPathName();
  GString name = module.GetBaseName();
  name += GString(".tpr");
  path.AppendString(name);
  return path;
}

void GLogSettings::Read(const GPathName& path) {
  // An empty path is how GetDefaultSettingsPath reports that there is no file to read, so the
  // defaults stay.
  if (path.IsEmpty()) return;
  GPrefsFile file(path, nullptr);
  Apply(file);
}

void GLogSettings::ReadFlag(const GString* value, bool& flag) const {
  if (value == nullptr || value->IsEmpty()) return;
  GString upper(*value);
  upper.ToUpper();
  // "true", "True" and "1" switch the flag on; a text such as "yes" matches neither pair and
  // leaves it as it was.
  if (upper == mTrueWord || upper == mTrueDigit) {
    flag = true;
  } else if (upper == mFalseWord || upper == mFalseDigit) {
    flag = false;
  }
}

void GLogSettings::Apply(const GPrefsStore& store) {
  const GPrefsStore::Groups& groups = store.GetGroups();
  auto value = [](const GDictionary* group, const char* key) { return group->Find(GBuffer(key)); };
  auto text = [&value](const GDictionary* group, const char* key, GBuffer& setting) {
    const GString* found = value(group, key);
    // An empty value keeps the present text, so a file cannot blank the indent or prefix.
    if (found != nullptr && !found->IsEmpty()) found->ConvertTo(setting, GEncoding::GetSystem());
  };
  GBuffer defaultsName("Defaults");
  // Looked up by name before the loop, so the place of the group in the table does not matter to
  // the categories that build on it.
  const GDictionary* defaults = groups.Find(defaultsName);
  if (defaults != nullptr) {
    ReadFlag(value(defaults, "Log"), mLog);
    ReadFlag(value(defaults, "LogAssert"), mLogAssert);
    ReadFlag(value(defaults, "LogDetail"), mLogDetail);
    ReadFlag(value(defaults, "AssertOnLog"), mAssertOnLog);
    ReadFlag(value(defaults, "AssertOnAssert"), mAssertOnAssert);
    ReadFlag(value(defaults, "AssertOnDetail"), mAssertOnDetail);
    text(defaults, "Indent", mIndent);
    text(defaults, "Prefix", mPrefix);
    ReadFlag(value(defaults, "LogLocation"), mLogLocation);
    ReadFlag(value(defaults, "LogTime"), mLogTime);
    ReadFlag(value(defaults, "AlwaysUseNewFile"), mAlwaysUseNewFile);
  }
  GHashTableIterator<GBuffer, GDictionary> it(groups);
  while (it.Next()) {
    const GBuffer& name = it.Key();
    if (name == defaultsName) continue;
    // The last two letters of a category's name say which defaults it takes.
    int n = name.Length();
    // The test is case-sensitive: "NETAS" takes the assert defaults, "NETDE" the detail ones, and
    // "NETas" or a one-letter name the plain log ones.
    bool assertCategory = n >= 2 && name.Data()[n - 2] == 'A' && name.Data()[n - 1] == 'S';
    bool detailCategory = n >= 2 && name.Data()[n - 2] == 'D' && name.Data()[n - 1] == 'E';
    bool log = assertCategory ? mLogAssert : detailCategory ? mLogDetail : mLog;
    bool assert = assertCategory ? mAssertOnAssert : detailCategory ? mAssertOnDetail : mAssertOnLog;
    ReadFlag(value(&it.Value(), "Log"), log);
    ReadFlag(value(&it.Value(), "Assert"), assert);
    // Both flags on give 1 | 2 = 3. A category with both off is still stored, as 0, which keeps it
    // apart from an unnamed one.
    mCategories.Insert(name, (log ? kCategoryLog : 0) | (assert ? kCategoryAssert : 0));
  }
}
