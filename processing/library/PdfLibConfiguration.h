#pragma once

#include <cstdint>

#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "platform/pdflib/CQLibrary.h"

class GQXCUserInformation;
template <class T>
class GTable;

// The PDF library's start and its configurations. Every wrapper returns the library's code
// unchanged and never throws; a missing handle or address gives CQL_ERR_INVALID_ARGUMENT before any
// library call. A configuration is passed as the address of the variable that holds its handle.

// What the library is started with; empty members are left out.
struct PdfLibInitSettings {
  // The library's own temporary folder.
  GPathName mTempFolder;
  // The resource folder, which holds the shipped profiles, action lists and report templates;
  // passed only when it exists. Without one the library looks where its environment tells it.
  GPathName mResourceFolder;
  // Passed only when they exist.
  GPathName mSettingsFile;
  GPathName mDefaultReportTemplate;
  // The name holds the processor id; the other three come from the program's version information
  // when they are empty.
  GString mApplicationName;
  GString mProductVersion;
  GString mFileVersion;
  GString mCompanyName;
  GPathName mIPWorksFolder;
};

int32_t PdfLibInitialize(const PdfLibInitSettings& settings);
// CQL_ERR_NOT_INITIALISED when the library was not started.
int32_t PdfLibFinalize();

int32_t PdfLibCreateConfiguration(CQL_Handle* configuration);
int32_t PdfLibCloseConfiguration(CQL_Handle* configuration);
int32_t PdfLibSetLongToSetting(CQL_Handle* configuration, int32_t setting, int32_t value);
int32_t PdfLibSetMeasurementUnit(CQL_Handle* configuration, int32_t unit);
int32_t PdfLibSetBoolToSetting(CQL_Handle* configuration, int32_t setting, bool value);
int32_t PdfLibSetStringToSetting(CQL_Handle* configuration, int32_t setting, const GString& value);
int32_t PdfLibSetLanguage(CQL_Handle* configuration, const GString& languageCode);
// Settings 3007 to 3017 in turn: the first non-zero code of 3007 to 3016, else the code of 3017.
int32_t PdfLibSetUserInformation(CQL_Handle* configuration, const GQXCUserInformation& information);
int32_t PdfLibSetFilePathToSetting(CQL_Handle* configuration, int32_t setting, const GPathName& path);

// Colour management of one kind of object, in the library's values.
struct PdfLibColorSettings {
  int32_t mObjectKind = CQL_CM_ALL_OBJECTS;
  bool mEnabled = false;
  int32_t mRenderingIntent = 0;
  // Gray, RGB, CMYK and Lab, each sent only while enabled; the targets not when same-as-source.
  GPathName mSourceProfiles[4];
  GPathName mTargetProfiles[4];
  bool mOverrideSource = false;
  bool mSameAsSource = false;
  bool mOverrideTarget = false;
  int32_t mEngine = -1;
};
int32_t PdfLibConfigureColorManagement(CQL_Handle* configuration, const PdfLibColorSettings& settings);

// Appends the codes of the configuration's problems to codes; the code of the last call.
int32_t PdfLibCheckConfiguration(CQL_Handle* configuration, GTable<int32_t>& codes);
