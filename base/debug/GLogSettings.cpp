#include "base/debug/GLogSettings.h"

#include "base/debug/GQXCDebugAssertReporter.h"
#include "base/path/GPathName.h"

namespace {
GLogSettings* gSettings = nullptr;
}  // namespace

GLogSettings::GLogSettings() : mAssertSink(nullptr), mOwnsAssertSink(false) {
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
  if (settings == gSettings) return;
  delete gSettings;
  gSettings = settings;
}

void GLogSettings::SetDefaults() {
  mTrueDigit = GString("1");
  mFalseDigit = GString("0");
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
  return flags == nullptr ? -1 : *flags;
}

void GLogSettings::SetAssertSink(GQXCDebugAssertReporter* sink) {
  if (mOwnsAssertSink && mAssertSink != sink) delete mAssertSink;
  mAssertSink = sink;
  mOwnsAssertSink = true;
}

GPathName GLogSettings::GetDefaultSettingsPath() {
  // NOTE: completed once the debug folder and the module path are merged.
  return GPathName();
}

void GLogSettings::Read(const GPathName&) {
  // NOTE: completed once the preference files are merged.
}

void GLogSettings::Read(GTextReader&) {}
