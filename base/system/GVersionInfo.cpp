/*
 * Holds the process's version record and publishes its texts. Constructing a record already writes
 * its names and version text to the string table, before Set makes it the one Get returns. The
 * names are kept as bytes and turned into strings when asked for. The record's numbers and the
 * build's own numbers go through the same formatter, so the two texts agree whenever the numbers
 * do.
 */
#include "base/system/GVersionInfo.h"

#include "base/encoding/GEncoding.h"
#include "base/locale/GLocalization.h"
#include "base/locale/GStringTable.h"
#include "base/system/GBuildInfo.h"
#include "base/system/GProgramIdentity.h"

namespace {
// Owned here: Set deletes the record it replaces, so pointers from an earlier Get end with that
// call.
GVersionInfo* gVersionInfo = nullptr;

GString Ascii(const GBuffer& bytes) { return GString(bytes, GEncoding::GetASCII()); }
}  // namespace

GVersionInfo::GVersionInfo(const char* longName, const char* applicationName, const char* programName,
                           const char* crypticName, const char* moduleCode, const char* productCode,
                           int majorVersion, int minorVersion, int buildType, int prereleaseNumber, int buildNumber,
                           int extraFlag, const GString& extraText)
    : mLongName(longName),
      mLongName2(longName),
      mApplicationName(applicationName),
      mProgramName(programName),
      mCrypticName(crypticName),
      mModuleCode(moduleCode),
      mProductCode(productCode),
      mMajorVersion(majorVersion),
      mMinorVersion(minorVersion),
      mBuildType(buildType),
      mPrereleaseNumber(prereleaseNumber),
      mBuildNumber(buildNumber),
      mExtraText(extraText),
      mExtraFlag(extraFlag) {
  // Runs last because it reads the names, numbers and extra text set above.
  RegisterTexts();
}

GVersionInfo::~GVersionInfo() {
  GLocalization::DumpUsedStrings(Ascii(mLongName));
}

GVersionInfo* GVersionInfo::CreateFromBuild(const GProgramIdentity& identity) {
  // Names come from the identity, numbers from the build settings. The caller owns the result
  // until it is handed to Set.
  return new GVersionInfo(identity.longName, identity.applicationName, identity.programName, identity.crypticName,
                          identity.moduleCode, identity.productCode, GBuildInfo::VersionMajor(),
                          GBuildInfo::ProductMinorVersion(), GBuildInfo::BuildType(), GBuildInfo::PrereleaseNumber(),
                          GBuildInfo::BuildNumber(), 1, GString());
}

GVersionInfo* GVersionInfo::Get() { return gVersionInfo; }

void GVersionInfo::Set(GVersionInfo* info) {
  // Without this check, setting the current record again would delete it and leave the pointer
  // dangling.
  if (info == gVersionInfo) return;
  GVersionInfo* old = gVersionInfo;
  // The new record is in place before the old one's destructor runs, so Get never returns a record
  // that is being destroyed.
  gVersionInfo = info;
  delete old;
}

void GVersionInfo::GetBuildDate(GString& out) const { out = GString(GBuildInfo::BuildDate()); }

void GVersionInfo::GetApplicationName(GString& out) const { out = Ascii(mApplicationName); }

void GVersionInfo::GetLongName(GString& out) const { out = Ascii(mLongName2); }

// Gives the same text as GetLongName, since both fields are filled from one constructor argument.
void GVersionInfo::GetFullName(GString& out) const { out = Ascii(mLongName); }

void GVersionInfo::GetCrypticName(GString& out) const { out = Ascii(mCrypticName); }

void GVersionInfo::GetProgramName(GString& out) const { out = Ascii(mProgramName); }

void GVersionInfo::GetProductCode(GString& out) const { out = Ascii(mProductCode); }

// The getter returns the new code afterwards, but the string table keeps the code it was first
// given.
void GVersionInfo::SetProductCode(const GBuffer& productCode) {
  mProductCode = productCode;
  RegisterTexts();
}

void GVersionInfo::GetModuleCode(GString& out) const { out = Ascii(mModuleCode); }

void GVersionInfo::FormatVersionText(GString& out, int majorVersion, int minorVersion, int buildType,
                                     int prereleaseNumber, int buildNumber) {
  out = GString(majorVersion);
  out += GString(".");
  // The minor number carries two parts: 250 gives 2 here and 50 below. Neither is padded, so 601
  // reads "6.1".
  out += GString(minorVersion / 100);
  out += GString(".");
  out += GString(minorVersion % 100);
  const char* prerelease = nullptr;
  switch (buildType) {
    case kReleaseCandidate:
      prerelease = " RC ";
      break;
    case kBeta:
      prerelease = " Beta ";
      break;
    case kAlpha:
      prerelease = " Alpha ";
      break;
    default:
      break;
  }
  // For a release the prerelease number is dropped, even when it is not zero.
  if (prerelease != nullptr) {
    out += GString(prerelease);
    out += GString(prereleaseNumber);
  }
  out += GString(" (build ");
  out += GString(buildNumber);
  out += GString(")");
}

void GVersionInfo::GetBuildVersionText(GString& out) {
  FormatVersionText(out, GBuildInfo::VersionMajor(), GBuildInfo::ProductMinorVersion(), GBuildInfo::BuildType(),
                    GBuildInfo::PrereleaseNumber(), GBuildInfo::BuildNumber());
}

void GVersionInfo::GetVersionText(GString& out) const {
  FormatVersionText(out, mMajorVersion, mMinorVersion, mBuildType, mPrereleaseNumber, mBuildNumber);
}

void GVersionInfo::RegisterTexts() {
  GStringTable* table = GLocalization::GetOrCreateTable(GString(GLocalization::kNeutral));
  GString version;
  GetVersionText(version);
  const struct {
    int id;
    GString text;
  } texts[] = {
      {kApplicationNameId, Ascii(mApplicationName)}, {kApplicationNameId2, Ascii(mApplicationName)},
      {kCrypticNameId, Ascii(mCrypticName)},         {kProductCodeId, Ascii(mProductCode)},
      {kVersionTextId, version},                     {kVersionTextId2, version},
      {kExtraTextId, mExtraText},
  };
  // The first text under an id wins, so repeated calls and later records leave the earlier entries
  // alone.
  for (const auto& entry : texts) table->AddIfAbsent(entry.id, entry.text, nullptr);
  // Unlike the table entries, the prefix is handed over on every call.
  GLocalization::SetStringFilePrefix(Ascii(mModuleCode));
}
