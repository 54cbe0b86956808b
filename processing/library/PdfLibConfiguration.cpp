/*
 * Wraps the PDF library's setup calls: start and end of the library, and creating, filling,
 * checking and closing a configuration. Each wrapper turns the program's strings, paths and flags
 * into the library's parameter blocks and calls the library inside PdfLibGuarded, returning an
 * int32_t result code. The blocks hold bare pointers to locals, so these are declared in the same
 * scope as the call that reads them. A configuration comes from PdfLibCreateConfiguration and is
 * passed to the setters and the check until PdfLibCloseConfiguration.
 */
#include "processing/library/PdfLibConfiguration.h"

#include "base/container/GTable.h"
#include "base/file/GFileSystem.h"
#include "base/string/GBuffer.h"
#include "base/system/GVersionInfo.h"
#include "common/settings/GQXCUserInformation.h"
#include "processing/library/PdfLibGuard.h"
#include "processing/library/PdfLibStrings.h"

namespace {
// A path block with the bytes behind it.
struct PathArg {
  GBuffer storage;
  CQL_PathIn block{};
  // The returned pointer leads into this object, so the object must outlive the library call, and
  // a second Set overwrites what the first one returned. Use one PathArg for each path.
  const CQL_PathIn* Set(const GPathName& path) {
    MakeLibraryPath(path, storage, block);
    return &block;
  }
};

// A string block with the bytes behind it.
struct TextArg {
  // As with PathArg, one object serves one text and must live until the library call returns.
  GBuffer storage;
  CQL_StringIn block{};
  const CQL_StringIn* Set(const GString& text, int32_t encodingId) {
    MakeLibraryStringIn(text, encodingId, storage, block);
    return &block;
  }
};

// An empty or missing path makes the caller leave the pointer null instead of passing the path on.
bool ExistsAsFolder(const GPathName& path) { return !path.IsEmpty() && IsExistingFolder(path); }
bool ExistsAsFile(const GPathName& path) { return !path.IsEmpty() && GSafeFileExists(path); }

// The version texts the library shows in its reports, where the caller gives none.
void FillFromVersionInfo(const PdfLibInitSettings& settings, GString& productVersion, GString& fileVersion,
                         GString& companyName) {
  productVersion = settings.mProductVersion;
  fileVersion = settings.mFileVersion;
  companyName = settings.mCompanyName;
  const GVersionInfo* info = GVersionInfo::Get();
  // The caller's own texts win; with no version information, empty ones stay empty.
  if (info != nullptr) {
    if (productVersion.IsEmpty()) info->GetVersionText(productVersion);
    if (fileVersion.IsEmpty()) info->GetVersionText(fileVersion);
  }
  // The version information has no maker's name; the product's maker is the one to show.
  if (companyName.IsEmpty()) companyName = GString("Corvane");
}
}  // namespace

int32_t PdfLibInitialize(const PdfLibInitSettings& settings) {
  return PdfLibGuarded([&]() -> int32_t {
    // Zeroed first, so whatever is not set below reaches the library as null.
    CQL_InitParams params{};
    params.size = static_cast<int32_t>(sizeof params);

    PathArg temp;
    // Passed whenever it is given, without the existence test the folders below get.
    if (!settings.mTempFolder.IsEmpty()) params.tempFolder = temp.Set(settings.mTempFolder);

    // Declared outside the tests below because the folders block keeps pointers into them until
    // CQL_Initialize.
    PathArg resources, settingsFile, reportTemplate;
    CQL_InitFolders folders{};
    folders.size = static_cast<int32_t>(sizeof folders);
    if (ExistsAsFolder(settings.mResourceFolder)) folders.resourceFolder = resources.Set(settings.mResourceFolder);
    if (ExistsAsFile(settings.mSettingsFile)) folders.settingsFile = settingsFile.Set(settings.mSettingsFile);
    if (ExistsAsFile(settings.mDefaultReportTemplate))
      folders.defaultReportTemplate = reportTemplate.Set(settings.mDefaultReportTemplate);
    // The block is attached when at least one entry was found. With only a settings file present,
    // it goes along with the other two pointers null; with none, params.folders itself stays null.
    if (folders.resourceFolder != nullptr || folders.settingsFile != nullptr ||
        folders.defaultReportTemplate != nullptr)
      params.folders = &folders;

    GString productVersion, fileVersion, companyName;
    FillFromVersionInfo(settings, productVersion, fileVersion, companyName);
    TextArg name, product, file, company;
    CQL_ApplicationInfo application{};
    application.size = static_cast<int32_t>(sizeof application);
    // Stated once for all four texts, which are bare pointers without an encoding of their own, so
    // each Set below must use the same encoding.
    application.encoding = CQL_ENC_UTF16;
    application.applicationName = name.Set(settings.mApplicationName, CQL_ENC_UTF16)->text;
    application.productVersion = product.Set(productVersion, CQL_ENC_UTF16)->text;
    application.fileVersion = file.Set(fileVersion, CQL_ENC_UTF16)->text;
    application.companyName = company.Set(companyName, CQL_ENC_UTF16)->text;
    params.application = &application;

    PathArg ipworks;
    if (!settings.mIPWorksFolder.IsEmpty()) params.networkKitFolder = ipworks.Set(settings.mIPWorksFolder);
    return CQL_Initialize(&params);
  });
}

int32_t PdfLibFinalize() {
  return PdfLibGuarded([]() -> int32_t { return CQL_Finalize(); });
}

int32_t PdfLibCreateConfiguration(CQL_Handle* configuration) {
  // Only the pointer is tested, since the handle behind it is yet to be made; the wrappers below
  // use PdfLibMissing on an existing one.
  if (configuration == nullptr) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t { return CQL_CreateConfiguration(configuration); });
}

int32_t PdfLibCloseConfiguration(CQL_Handle* configuration) {
  if (PdfLibMissing(configuration)) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t { return CQL_CloseConfiguration(configuration); });
}

int32_t PdfLibSetLongToSetting(CQL_Handle* configuration, int32_t setting, int32_t value) {
  if (PdfLibMissing(configuration)) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t { return CQL_SetLongToSetting(configuration, setting, value); });
}

int32_t PdfLibSetMeasurementUnit(CQL_Handle* configuration, int32_t unit) {
  return PdfLibSetLongToSetting(configuration, CQL_SETTING_MEASUREMENT_UNIT, unit);
}

int32_t PdfLibSetBoolToSetting(CQL_Handle* configuration, int32_t setting, bool value) {
  if (PdfLibMissing(configuration)) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t { return CQL_SetBoolToSetting(configuration, setting, value ? 1 : 0); });
}

int32_t PdfLibSetStringToSetting(CQL_Handle* configuration, int32_t setting, const GString& value) {
  if (PdfLibMissing(configuration)) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t {
    TextArg text;
    return CQL_SetStringToSetting(configuration, setting, text.Set(value, CQL_ENC_UTF16));
  });
}

int32_t PdfLibSetLanguage(CQL_Handle* configuration, const GString& languageCode) {
  return PdfLibSetStringToSetting(configuration, CQL_SETTING_LANGUAGE, languageCode);
}

int32_t PdfLibSetUserInformation(CQL_Handle* configuration, const GQXCUserInformation& information) {
  if (PdfLibMissing(configuration)) return CQL_ERR_INVALID_ARGUMENT;
  // The order is fixed by the loop below, which adds the index to CQL_SETTING_USER_NAME: the name
  // goes to +0, the city to +3, the message to +10. A text added or moved here must match the
  // library's consecutive setting numbers, and the loop's bound must match the table's length.
  const GString* const texts[] = {
      &information.GetUserInfoName(),       &information.GetUserInfoCompany(), &information.GetUserInfoStreet(),
      &information.GetUserInfoCity(),       &information.GetUserInfoState(),   &information.GetUserInfoCountry(),
      &information.GetUserInfoPostalCode(), &information.GetUserInfoPhone(),   &information.GetUserInfoFax(),
      &information.GetUserInfoEmail(),      &information.GetUserInfoMessage()};
  int32_t result = CQL_OK;
  for (int i = 0; i < 11; ++i) {
    const int32_t code = PdfLibSetStringToSetting(configuration, CQL_SETTING_USER_NAME + i, *texts[i]);
    // Every text is sent even after a failure; the last one's code counts only when all before
    // it succeeded.
    result = PdfLibFirstNonZero(result, code);
  }
  return result;
}

int32_t PdfLibSetFilePathToSetting(CQL_Handle* configuration, int32_t setting, const GPathName& path) {
  if (PdfLibMissing(configuration)) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t {
    PathArg target;
    return CQL_SetFilePathToSetting(configuration, setting, target.Set(path));
  });
}

int32_t PdfLibConfigureColorManagement(CQL_Handle* configuration, const PdfLibColorSettings& settings) {
  if (PdfLibMissing(configuration)) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t {
    // One holder for each profile, all alive until the call at the end.
    PathArg sourcePaths[4], targetPaths[4];
    CQL_ProfileSet source{}, target{};
    source.size = target.size = static_cast<int32_t>(sizeof(CQL_ProfileSet));
    // Slot order gives the profile arrays their meaning: index 0 is gray, 1 RGB, 2 CMYK and 3 Lab,
    // for source and target alike. An empty profile path still yields a block here, not a null
    // pointer.
    const CQL_PathIn** sourceSlots[] = {&source.gray, &source.rgb, &source.cmyk, &source.lab};
    const CQL_PathIn** targetSlots[] = {&target.gray, &target.rgb, &target.cmyk, &target.lab};
    for (int i = 0; i < 4; ++i) {
      *sourceSlots[i] = sourcePaths[i].Set(settings.mSourceProfiles[i]);
      *targetSlots[i] = targetPaths[i].Set(settings.mTargetProfiles[i]);
    }
    CQL_ColorManagement block{};
    block.size = static_cast<int32_t>(sizeof block);
    block.objectKind = settings.mObjectKind;
    block.enabled = settings.mEnabled ? 1 : 0;
    block.renderingIntent = settings.mRenderingIntent;
    // When disabled, both sets stay null. When enabled, the source is always passed, and the
    // target only if it differs: with mSameAsSource on, block.target is null and the flag below
    // tells the library why.
    if (settings.mEnabled) {
      block.source = &source;
      if (!settings.mSameAsSource) block.target = &target;
    }
    block.overrideSource = settings.mOverrideSource ? 1 : 0;
    block.sameAsSource = settings.mSameAsSource ? 1 : 0;
    block.overrideTarget = settings.mOverrideTarget ? 1 : 0;
    block.engine = settings.mEngine;
    block.reserved = 0;
    return CQL_ConfigureColorManagement(configuration, &block);
  });
}

// Asks twice: first for the number of codes, then for the codes themselves. Found codes are
// appended, so entries already in the caller's table stay.
int32_t PdfLibCheckConfiguration(CQL_Handle* configuration, GTable<int32_t>& codes) {
  if (PdfLibMissing(configuration)) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t {
    CQL_CheckConfigurationParams params{};
    params.size = static_cast<int32_t>(sizeof params);
    params.configuration = configuration;
    int32_t result = CQL_CheckConfiguration(&params);
    // Results from 2000 up count as failures here; a lower one, even if not zero, goes on to fetch
    // the codes. With nothing to fetch, the first result is the answer and the table is untouched.
    if (result >= 2000 || params.count <= 0) return result;
    const int32_t count = params.count;
    GTable<int32_t> found;
    found.Reserve(count);
    // The elements must exist before the library writes through Data(), so they are appended as
    // zeros; Reserve is only there to make room.
    for (int32_t i = 0; i < count; ++i) found.Append(0);
    // On the second call the count states the room offered, and afterwards it is read again as
    // what the library reported.
    params.count = count;
    params.codes = found.Data();
    result = CQL_CheckConfiguration(&params);
    // A failed call filled nothing, except when the list outgrew the room between the calls: then
    // the room is full.
    if (result >= 2000 && result != CQL_ERR_BUFFER_TOO_SMALL) return result;
    // Never reads past the room. With room for 5, a reported 3 gives 3 codes, and a reported 7
    // gives the 5 that fitted; in that case the caller gets a partial list together with
    // CQL_ERR_BUFFER_TOO_SMALL.
    const int32_t filled = params.count < count ? params.count : count;
    for (int32_t i = 0; i < filled; ++i) codes.Append(found[i]);
    return result;
  });
}
