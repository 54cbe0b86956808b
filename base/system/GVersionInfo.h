#pragma once

#include "base/string/GBuffer.h"
#include "base/string/GString.h"

struct GProgramIdentity;

// Which program is running and which version of the product it belongs to: its names for logs,
// crash reports and the support report, its version numbers for the update check, and the module
// code that begins the names of the string files it dumps. One record per process, made by the
// program's start-up; its texts are also stored under fixed ids in the "Neutral" string table.
class GVersionInfo {
 public:
  // Build types; any other value is a release.
  enum : int { kAlpha = 1, kBeta = 2, kReleaseCandidate = 3, kRelease = 4 };
  // Ids of the "Neutral" table under which the record stores its texts.
  enum : int {
    kApplicationNameId = 2000000,
    kCrypticNameId = 2000001,
    kProductCodeId = 2000002,
    kVersionTextId = 2000003,
    kExtraTextId = 2000008,
    kApplicationNameId2 = 2000009,
    kVersionTextId2 = 2000010,
  };

  // minorVersion is the update number times 100 plus the patch level.
  GVersionInfo(const char* longName, const char* applicationName, const char* programName, const char* crypticName,
               const char* moduleCode, const char* productCode, int majorVersion, int minorVersion, int buildType,
               int prereleaseNumber, int buildNumber, int extraFlag, const GString& extraText);
  // Dumps the strings the run used (when the translators' switch file asks for it).
  virtual ~GVersionInfo();
  GVersionInfo(const GVersionInfo&) = delete;
  GVersionInfo& operator=(const GVersionInfo&) = delete;

  // The record of the program the calling code was linked into, from the build's settings.
  static GVersionInfo* CreateFromBuild(const GProgramIdentity& identity);

  // The process's record, or null before the start-up has set one. Set deletes the one before.
  static GVersionInfo* Get();
  static void Set(GVersionInfo* info);

  virtual int GetMajorVersion() const { return mMajorVersion; }
  virtual int GetMinorVersion() const { return mMinorVersion; }
  virtual int GetBuildType() const { return mBuildType; }
  virtual int GetBuildNumber() const { return mBuildNumber; }
  virtual int GetPrereleaseNumber() const { return mPrereleaseNumber; }
  // "Mon DD YYYY HH:MM:SS", fixed when the program was built.
  virtual void GetBuildDate(GString& out) const;
  virtual int GetExtraFlag() const { return mExtraFlag; }
  virtual void GetApplicationName(GString& out) const;
  virtual void GetLongName(GString& out) const;
  virtual void GetFullName(GString& out) const;
  virtual void GetCrypticName(GBuffer& out) const { out = mCrypticName; }
  virtual void GetCrypticName(GString& out) const;
  virtual void GetProgramName(GBuffer& out) const { out = mProgramName; }
  virtual void GetProgramName(GString& out) const;
  virtual void GetProductCode(GString& out) const;
  // The texts stored before keep their first value.
  virtual void SetProductCode(const GBuffer& productCode);
  virtual void GetModuleCode(GString& out) const;

  // The product's version as every place shows it (the about box, the splash screen, the support
  // reports, the library's reports): "1.2.5 (build 321)", "12.2.0 Beta 3 (build 100)".
  // minorVersion is the update number times 100 plus the patch level; build types outside alpha,
  // beta and release candidate are releases.
  static void FormatVersionText(GString& out, int majorVersion, int minorVersion, int buildType, int prereleaseNumber,
                                int buildNumber);
  // The version text of the build this code is part of, for a process that has no record.
  static void GetBuildVersionText(GString& out);
  // The version text of the record's numbers.
  void GetVersionText(GString& out) const;
  const GString& GetExtraText() const { return mExtraText; }

 private:
  void RegisterTexts();

  GBuffer mLongName;
  GBuffer mLongName2;
  GBuffer mApplicationName;
  GBuffer mProgramName;
  GBuffer mCrypticName;
  GBuffer mModuleCode;
  GBuffer mProductCode;
  int mMajorVersion;
  int mMinorVersion;
  int mBuildType;
  int mPrereleaseNumber;
  int mBuildNumber;
  GString mExtraText;
  int mExtraFlag;
};
