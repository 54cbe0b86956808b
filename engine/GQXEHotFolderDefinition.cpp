// The definition file of GQXEHotFolderData: a preference text file in the Unicode encoding whose
// groups and keys the engine of every earlier version reads, so names, texts and value forms
// stay exactly as they are.
#include <cstdlib>
#include <string>

#include "base/error/GException.h"
#include "base/prefs/GPrefsFile.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/string/GUTF8String.h"
#include "common/log/GQXCLogSupport.h"
#include "common/settings/GQXCEmailConfig.h"
#include "engine/GQXEFolderVariables.h"
#include "engine/GQXEHotFolderData.h"

namespace {

constexpr int32_t kImage = 920151;
constexpr int32_t kOther = 920152;

const char* const kGeneral = "General";
const char* const kVouched = "VouchedPDF";
const char* const kColor = "Color";
const char* const kNotifications = "Notifications";
const char* const kFolders = "Folders";
const char* const kFonts = "Fonts";
const char* const kMutators = "Mutators";
const char* const kReports = "Reports";
const char* const kNaming = "NamingConventions";

GString Text(const std::string& utf8) { return GString::FromUTF8(utf8.data(), static_cast<int>(utf8.size())); }

// Leading blanks, one sign and the digits that follow; 0 without digits.
int32_t ParseInt(const GString& text) {
  const std::string s = GUTF8String(text);
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  long long value = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && value < 0x80000000LL) value = value * 10 + (s[i++] - '0');
  return static_cast<int32_t>(negative ? -value : value);
}

struct EnumText {
  const char* text;
  int32_t value;
};

GString ToText(const EnumText* table, int count, int32_t value, const char* location, const char* parameter,
               const char* otherwise) {
  for (int i = 0; i < count; ++i)
    if (table[i].value == value) return GString(table[i].text);
  GString where("GQXEHotFolderData::");
  where += GString(location);
  GQXCLogSupport::LogIllegalValue(where, GString(parameter), value);
  return GString(otherwise);
}

int32_t ToValue(const EnumText* table, int count, const GString& text, const char* location, const char* parameter,
                int32_t fallback) {
  const std::string s = GUTF8String(text);
  for (int i = 0; i < count; ++i)
    if (s == table[i].text) return table[i].value;
  GString where("GQXEHotFolderData::");
  where += GString(location);
  // The text is the reported value: a data string carries it as its third argument.
  GQXCDataString message(40700018);
  message.AddString(where);
  message.AddString(GString(parameter));
  message.AddString(text);
  GQXCLogSupport::Log(message);
  return fallback;
}

const EnumText kVouchedTexts[] = {
    {"KeepDocumentStatusUnchanged", 0}, {"MakeDocumentVouched", 1}, {"MakeDocumentUnvouched", 2}};
const EnumText kObjectTypeTexts[] = {{"AllObjectsSame", 920101}, {"ImageOtherObjects", 920102}};
const EnumText kIntentTexts[] = {{"ObjectDefined", 90000},
                                 {"RelativeColorimetric", 90001},
                                 {"AbsoluteColorimetric", 90002},
                                 {"Saturation", 90003},
                                 {"Perceptual", 90004}};
const EnumText kEngineTexts[] = {{"DefaultEngine", -1},   {"SimpleEngine", 0},    {"PlatformEngine", 1},
                                 {"AdobeEngine", 2},      {"LittleCMSEngine", 3}, {"CallbackEngine", 4},
                                 {"UnavailableEngine", 5}};
const EnumText kWarningFixTexts[] = {{"UseSuccess", 0}, {"UseCustom", 1}};
const EnumText kErrorTexts[] = {{"UseFailure", 0}, {"UseCustom", 1}};

template <size_t N>
constexpr int Count(const EnumText (&)[N]) {
  return static_cast<int>(N);
}

// The reading and writing of one store.
class Store {
 public:
  explicit Store(GPrefsStore& store) : mStore(store) {}

  GString Get(const char* group, const std::string& key) const {
    return mStore.GetValue(GBuffer(group), GBuffer(key.c_str()));
  }
  bool GetBool(const char* group, const std::string& key) const { return GUTF8String(Get(group, key)) == "true"; }
  int32_t GetInt(const char* group, const std::string& key) const { return ParseInt(Get(group, key)); }
  GPathName GetPath(const char* group, const std::string& key) const {
    return GQXEFolderVariables::Expand(Get(group, key));
  }

  void Set(const char* group, const std::string& key, const GString& value) {
    mStore.SetValue(GBuffer(group), GBuffer(key.c_str()), value);
  }
  void SetBool(const char* group, const std::string& key, bool value) {
    Set(group, key, GString(value ? "true" : "false"));
  }
  void SetInt(const char* group, const std::string& key, int32_t value) {
    Set(group, key, Text(std::to_string(value)));
  }
  void SetPath(const char* group, const std::string& key, const GPathName& path) {
    Set(group, key, GQXEFolderVariables::Substitute(path));
  }

 private:
  GPrefsStore& mStore;
};

// The twenty output folders in the order of the file's keys.
struct FolderKeys {
  const char* name;
  int32_t type;
};
const FolderKeys kOutputFolders[] = {{"SuccessLog", 1},
                                     {"SuccessOutput", 0},
                                     {"SuccessOriginal", 2},
                                     {"ErrorLog", 4},
                                     {"ErrorOutput", 3},
                                     {"ErrorOriginal", 5},
                                     {"FixLog", 10},
                                     {"FixOutput", 9},
                                     {"FixOriginal", 11},
                                     {"FailureLog", 7},
                                     {"FailureOutput", 6},
                                     {"FailureOriginal", 8},
                                     {"NonCriticalFailureLog", 19},
                                     {"NonCriticalFailureOutput", 18},
                                     {"NonCriticalFailureOriginal", 20},
                                     {"WarningLog", 13},
                                     {"WarningOutput", 12},
                                     {"WarningOriginal", 14},
                                     {"NonPDFLog", 16},
                                     {"NonPDFOriginal", 17}};

std::string PathKey(const FolderKeys& folder) { return std::string(folder.name) + "FolderPath"; }
std::string FlagKey(const FolderKeys& folder) { return std::string("IsRelative") + folder.name + "FolderPath"; }

const FolderKeys* FolderByName(const char* name) {
  for (const FolderKeys& folder : kOutputFolders)
    if (std::string(folder.name) == name) return &folder;
  return nullptr;
}

}  // namespace

GString GQXEHotFolderData::ConvertVouchedPDFSettingsEnumToBuffer(int32_t value) {
  return ToText(kVouchedTexts, Count(kVouchedTexts), value, "ConvertVouchedPDFSettingsEnumToBuffer",
                "inVouchedPDFSettings", "VouchedPDFSettings Unknown");
}
int32_t GQXEHotFolderData::ConvertVouchedPDFSettingsBufferToEnum(const GString& text) {
  return ToValue(kVouchedTexts, Count(kVouchedTexts), text, "ConvertVouchedPDFSettingsBufferToEnum",
                 "inVouchedPDFSettings", 0);
}
GString GQXEHotFolderData::ConvertColorManagementObjectTypeEnumToBuffer(int32_t value) {
  return ToText(kObjectTypeTexts, Count(kObjectTypeTexts), value, "ConvertColorManagementObjectTypeEnumToBuffer",
                "inColorManagementObjectType", "AllObjectsSame");
}
int32_t GQXEHotFolderData::ConvertColorManagementObjectTypeBufferToEnum(const GString& text) {
  return ToValue(kObjectTypeTexts, Count(kObjectTypeTexts), text, "ConvertColorManagementObjectTypeBufferToEnum",
                 "inColorManagementObjectType", 920101);
}
GString GQXEHotFolderData::ConvertColorManagementRenderingIntentEnumToBuffer(int32_t value) {
  return ToText(kIntentTexts, Count(kIntentTexts), value, "ConvertColorManagementRenderingIntentEnumToBuffer",
                "inColorManagementRenderingIntent", "ObjectDefined");
}
int32_t GQXEHotFolderData::ConvertColorManagementRenderingIntentBufferToEnum(const GString& text) {
  return ToValue(kIntentTexts, Count(kIntentTexts), text, "ConvertColorManagementRenderingIntentBufferToEnum",
                 "inColorManagementRenderingIntent", 90000);
}
GString GQXEHotFolderData::ConvertEngineTypeFromEnumToBuffer(int32_t value) {
  return ToText(kEngineTexts, Count(kEngineTexts), value, "ConvertEngineTypeFromEnumToBuffer", "inEngine",
                "PlatformEngine");
}
int32_t GQXEHotFolderData::ConvertEngineTypeFromBufferToEnum(const GString& text) {
  return ToValue(kEngineTexts, Count(kEngineTexts), text, "ConvertEngineTypeFromBufferToEnum", "inBuffer", 1);
}
GString GQXEHotFolderData::ConvertWarningFixFoldersBehaviorEnumToBuffer(int32_t value) {
  return ToText(kWarningFixTexts, Count(kWarningFixTexts), value, "ConvertWarningFixFoldersBehaviorEnumToBuffer",
                "inWarningFixFoldersBehavior", "WarningFixFoldersBehavior Unknown");
}
int32_t GQXEHotFolderData::ConvertWarningFixFoldersBehaviorBufferToEnum(const GString& text) {
  return ToValue(kWarningFixTexts, Count(kWarningFixTexts), text, "ConvertWarningFixFoldersBehaviorBufferToEnum",
                 "inWarningFoldersBehavior", 0);
}
GString GQXEHotFolderData::ConvertErrorFoldersBehaviorEnumToBuffer(int32_t value) {
  return ToText(kErrorTexts, Count(kErrorTexts), value, "ConvertErrorFoldersBehaviorEnumToBuffer",
                "inErrorFoldersBehavior", "ErrorFoldersBehavior Unknown");
}
int32_t GQXEHotFolderData::ConvertErrorFoldersBehaviorBufferToEnum(const GString& text) {
  return ToValue(kErrorTexts, Count(kErrorTexts), text, "ConvertErrorFoldersBehaviorBufferToEnum",
                 "inErrorFoldersBehavior", 0);
}

void GQXEHotFolderData::WriteDefinitionFile() {
  Store file(*mDefinitionFile);
  file.SetBool(kGeneral, "PrefID_PreferOSCalls", mPreferOSCalls);

  file.Set(kVouched, "VouchedPDFSettings", ConvertVouchedPDFSettingsEnumToBuffer(GetVouchedPDFSettings()));
  file.SetBool(kVouched, "ChangePdfProfileToHotFolderPdfProfile", GetChangePdfProfileToHotFolderPdfProfile());
  file.SetBool(kVouched, "AllowRollbackToPreviousSession", GetAllowRollbackToPreviousSession());
  file.Set(kVouched, "SessionComment", GetSessionComment());

  file.SetBool(kColor, "OverrideGeneralColorSettings", GetOverrideGeneralColorSettings());
  file.Set(kColor, "CMObjectType", ConvertColorManagementObjectTypeEnumToBuffer(GetColorManagementObjectType()));
  for (int32_t kind : {kImage, kOther}) {
    const std::string p = kind == kImage ? "Image_" : "Other_";
    file.SetBool(kColor, p + "Enabled", GetColorManagementEnabled(kind));
    file.SetBool(kColor, p + "SameAsSource", GetColorManagementSameAsSource(kind));
    file.Set(kColor, p + "RenderingIntent",
             ConvertColorManagementRenderingIntentEnumToBuffer(GetColorManagementRenderingIntent(kind)));
    // The key ends with a blank: the files of every earlier version have it so.
    file.Set(kColor, p + "EngineType ", ConvertEngineTypeFromEnumToBuffer(GetColorManagementEngineType(kind)));
    file.SetBool(kColor, p + "Source_Override", GetColorManagementOverrideSource(kind));
    file.SetBool(kColor, p + "Target_Override", GetColorManagementOverrideTarget(kind));
    file.SetPath(kColor, p + "Source_Gray", GetColorManagementSourceGray(kind));
    file.SetPath(kColor, p + "Target_Gray", GetColorManagementTargetGray(kind));
    file.SetPath(kColor, p + "Source_RGB", GetColorManagementSourceRGB(kind));
    file.SetPath(kColor, p + "Target_RGB", GetColorManagementTargetRGB(kind));
    file.SetPath(kColor, p + "Source_CMYK", GetColorManagementSourceCMYK(kind));
    file.SetPath(kColor, p + "Target_CMYK", GetColorManagementTargetCMYK(kind));
    file.SetPath(kColor, p + "Source_Lab", GetColorManagementSourceLab(kind));
    file.SetPath(kColor, p + "Target_Lab", GetColorManagementTargetLab(kind));
  }

  file.SetBool(kNotifications, "DocumentIsSuccessfullyProcessed", GetDocumentIsSuccessfullyProcessed());
  file.SetBool(kNotifications, "DocumentGeneratedWarning", GetDocumentGeneratedWarning());
  file.SetBool(kNotifications, "DocumentGeneratedError", GetDocumentGeneratedError());
  file.SetBool(kNotifications, "DocumentGeneratedFixes", GetDocumentGeneratedFixes());
  file.SetBool(kNotifications, "DocumentGeneratedCritFail", GetDocumentGeneratedCritFail());
  file.SetBool(kNotifications, "DocumentGeneratedNonCritFail", GetDocumentGeneratedNonCritFail());
  file.SetBool(kNotifications, "DocumentWasNonPDF", GetDocumentWasNonPDF());
  const GQXCEmailConfig& mail = GetEmailConfig();
  file.Set(kNotifications, "EmailConfigSubject", mail.GetSubject());
  file.Set(kNotifications, "EmailConfigMessage", mail.GetMessage());
  file.SetBool(kNotifications, "EmailConfigPdfFile", mail.GetAttachPdfFile());
  file.SetBool(kNotifications, "EmailConfigReport", mail.GetAttachPreflightReport());
  file.SetBool(kNotifications, "EmailConfigNoAttach", mail.GetDoNotAttachIfSize());
  file.SetInt(kNotifications, "EmailConfigNoAttachKB", mail.GetMaxAttachSizeKB());
  file.Set(kNotifications, "NotificationEmailAddress", GetNotificationEmailAddress());
  file.Set(kNotifications, "NotificationEmailName", GetNotificationEmailName());

  file.SetPath(kFolders, "BaseFolderPath", GetBaseFolderPath());
  file.SetPath(kFolders, "InputFolderPath", GetInputFolderPath());
  file.Set(kFolders, "WarningFixFoldersBehavior",
           ConvertWarningFixFoldersBehaviorEnumToBuffer(GetWarningFixFoldersBehavior()));
  file.Set(kFolders, "ErrorFoldersBehavior", ConvertErrorFoldersBehaviorEnumToBuffer(GetErrorFoldersBehavior()));
  file.SetBool(kFolders, "RemoveEmptyFolders", GetRemoveEmptyFolders());
  for (const FolderKeys& folder : kOutputFolders) {
    file.SetPath(kFolders, PathKey(folder), GetFolderPath(folder.type));
    file.SetBool(kFolders, FlagKey(folder), IsFolderPathRelative(folder.type));
  }

  const GTable<GPathName>& fonts = GetFontFolderPaths();
  file.SetInt(kFonts, "FontFolderCount", fonts.Count());
  for (int i = 0; i < fonts.Count(); ++i) file.SetPath(kFonts, "FontFolderPath_" + std::to_string(i), fonts[i]);

  file.Set(kGeneral, "HotFolderName", GetName());
  file.Set(kGeneral, "HotFolderDescription", GetDescription());
  file.SetBool(kGeneral, "HotFolderActive", GetActive());
  file.SetInt(kGeneral, "HotFolderPriority", GetPriority());
  file.SetInt(kGeneral, "OptimiseSettings", GetOptimisation());

  file.SetPath(kMutators, "PdfProfilePath", GetPdfProfile());
  const GTable<GPathName>& lists = GetActionLists();
  file.SetInt(kMutators, "ActionListCount", lists.Count());
  for (int i = 0; i < lists.Count(); ++i) file.SetPath(kMutators, "ActionListPath_" + std::to_string(i), lists[i]);

  file.SetInt(kReports, "ReportOutputFormat", GetReportOutputFormat());
  file.SetPath(kReports, "PdfReportLayoutLocation", GetPdfReportLayoutPath());
  file.Set(kReports, "Language", GetLanguage());

  const GQXCNamingConventions& naming = GetNamingConventions();
  file.Set(kNaming, "NamingConventionOriginal", naming.GetNamingConvention(GQXCNamingConventions::kOriginal));
  file.Set(kNaming, "NamingConventionProcessed", naming.GetNamingConvention(GQXCNamingConventions::kProcessed));
  file.Set(kNaming, "NamingConventionNonPDF", naming.GetNamingConvention(GQXCNamingConventions::kNonPDF));
  file.Set(kNaming, "NamingConventionReportPDF", naming.GetNamingConvention(GQXCNamingConventions::kReportPDF));
  file.Set(kNaming, "NamingConventionReportXML", naming.GetNamingConvention(GQXCNamingConventions::kReportXML));
  file.SetInt(kNaming, "SubFolderHandling", GetSubFolderHandling());

  file.SetInt(kGeneral, "HistoryLogging", GetHistoryLogging());
  file.SetInt(kGeneral, "HistoryLoggingDetailed", GetHistoryLoggingDetailed());

  // The store replaces the file as a whole, so a crash leaves the old file or the new one.
  mDefinitionFile->Flush();
  mDataDidChange &= ~kChangeUnsaved;
}

void GQXEHotFolderData::ReadDefinitionFile() {
  const Store file(*mDefinitionFile);
  try {
    if (!file.Get(kGeneral, "PrefID_PreferOSCalls").IsEmpty())
      mPreferOSCalls = file.GetBool(kGeneral, "PrefID_PreferOSCalls");

    SetVouchedPDFSettings(ConvertVouchedPDFSettingsBufferToEnum(file.Get(kVouched, "VouchedPDFSettings")));
    SetChangePdfProfileToHotFolderPdfProfile(file.GetBool(kVouched, "ChangePdfProfileToHotFolderPdfProfile"));
    SetAllowRollbackToPreviousSession(file.GetBool(kVouched, "AllowRollbackToPreviousSession"));
    SetSessionComment(file.Get(kVouched, "SessionComment"));

    SetOverrideGeneralColorSettings(file.GetBool(kColor, "OverrideGeneralColorSettings"));
    // The object type first: while all objects are the same, every per-kind setter sets both, so
    // the "Other_" values have the last word.
    SetColorManagementObjectType(ConvertColorManagementObjectTypeBufferToEnum(file.Get(kColor, "CMObjectType")));
    for (int32_t kind : {kImage, kOther}) {
      const std::string p = kind == kImage ? "Image_" : "Other_";
      SetColorManagementEnabled(file.GetBool(kColor, p + "Enabled"), kind);
      SetColorManagementSameAsSource(file.GetBool(kColor, p + "SameAsSource"), kind);
      SetColorManagementOverrideSource(file.GetBool(kColor, p + "Source_Override"), kind);
      SetColorManagementOverrideTarget(file.GetBool(kColor, p + "Target_Override"), kind);
      GString engine = file.Get(kColor, p + "EngineType ");
      if (engine.IsEmpty()) engine = GString("PlatformEngine");
      SetColorManagementEngineType(ConvertEngineTypeFromBufferToEnum(engine), kind);
      SetColorManagementRenderingIntent(
          ConvertColorManagementRenderingIntentBufferToEnum(file.Get(kColor, p + "RenderingIntent")), kind);
      SetColorManagementSourceGray(file.GetPath(kColor, p + "Source_Gray"), kind);
      SetColorManagementTargetGray(file.GetPath(kColor, p + "Target_Gray"), kind);
      SetColorManagementSourceRGB(file.GetPath(kColor, p + "Source_RGB"), kind);
      SetColorManagementTargetRGB(file.GetPath(kColor, p + "Target_RGB"), kind);
      SetColorManagementSourceCMYK(file.GetPath(kColor, p + "Source_CMYK"), kind);
      SetColorManagementTargetCMYK(file.GetPath(kColor, p + "Target_CMYK"), kind);
      SetColorManagementSourceLab(file.GetPath(kColor, p + "Source_Lab"), kind);
      SetColorManagementTargetLab(file.GetPath(kColor, p + "Target_Lab"), kind);
    }

    SetDocumentIsSuccessfullyProcessed(file.GetBool(kNotifications, "DocumentIsSuccessfullyProcessed"));
    SetDocumentGeneratedWarning(file.GetBool(kNotifications, "DocumentGeneratedWarning"));
    SetDocumentGeneratedError(file.GetBool(kNotifications, "DocumentGeneratedError"));
    SetDocumentGeneratedFixes(file.GetBool(kNotifications, "DocumentGeneratedFixes"));
    SetDocumentGeneratedCritFail(file.GetBool(kNotifications, "DocumentGeneratedCritFail"));
    SetDocumentGeneratedNonCritFail(file.GetBool(kNotifications, "DocumentGeneratedNonCritFail"));
    SetDocumentWasNonPDF(file.GetBool(kNotifications, "DocumentWasNonPDF"));
    GQXCEmailConfig mail;
    mail.SetSubject(file.Get(kNotifications, "EmailConfigSubject"));
    mail.SetMessage(file.Get(kNotifications, "EmailConfigMessage"));
    mail.SetAttachPdfFile(file.GetBool(kNotifications, "EmailConfigPdfFile"));
    mail.SetAttachPreflightReport(file.GetBool(kNotifications, "EmailConfigReport"));
    mail.SetDoNotAttachIfSize(file.GetBool(kNotifications, "EmailConfigNoAttach"));
    mail.SetMaxAttachSizeKB(file.GetInt(kNotifications, "EmailConfigNoAttachKB"));
    SetEmailConfig(mail);
    SetNotificationEmailAddress(file.Get(kNotifications, "NotificationEmailAddress"));
    SetNotificationEmailName(file.Get(kNotifications, "NotificationEmailName"));

    // In this order because the setters copy dependent folders and flags.
    SetBaseFolderPath(file.GetPath(kFolders, "BaseFolderPath"));
    SetInputFolderPath(file.GetPath(kFolders, "InputFolderPath"));
    auto path = [&](const char* name) { return file.GetPath(kFolders, PathKey(*FolderByName(name))); };
    auto flag = [&](const char* name) { return file.GetBool(kFolders, FlagKey(*FolderByName(name))); };
    SetSuccessLogFolderPath(path("SuccessLog"));
    SetSuccessOutputFolderPath(path("SuccessOutput"));
    SetSuccessOriginalFolderPath(path("SuccessOriginal"));
    // The behaviour before the failure and error paths: while it is 0 the error paths lead the
    // failure paths, and read after them it would overwrite custom failure folders at every start.
    GQXCDataExtended::SetErrorFoldersBehavior(
        ConvertErrorFoldersBehaviorBufferToEnum(file.Get(kFolders, "ErrorFoldersBehavior")));
    SetFailureLogFolderPath(path("FailureLog"));
    SetFailureOutputFolderPath(path("FailureOutput"));
    SetFailureOriginalFolderPath(path("FailureOriginal"));
    SetNonCritFailureLogFolderPath(path("NonCriticalFailureLog"));
    SetNonCritFailureOutputFolderPath(path("NonCriticalFailureOutput"));
    SetNonCritFailureOriginalFolderPath(path("NonCriticalFailureOriginal"));
    SetErrorLogFolderPath(path("ErrorLog"));
    SetErrorOutputFolderPath(path("ErrorOutput"));
    SetErrorOriginalFolderPath(path("ErrorOriginal"));
    SetFixLogFolderPath(path("FixLog"));
    SetFixOutputFolderPath(path("FixOutput"));
    SetFixOriginalFolderPath(path("FixOriginal"));
    SetWarningLogFolderPath(path("WarningLog"));
    SetWarningOutputFolderPath(path("WarningOutput"));
    SetWarningOriginalFolderPath(path("WarningOriginal"));
    GQXCDataExtended::SetWarningFixFoldersBehavior(
        ConvertWarningFixFoldersBehaviorBufferToEnum(file.Get(kFolders, "WarningFixFoldersBehavior")));
    SetNonPDFLogFolderPath(path("NonPDFLog"));
    SetNonPDFOriginalFolderPath(path("NonPDFOriginal"));
    SetIsRelativeSuccessLogFolderPath(flag("SuccessLog"));
    SetIsRelativeSuccessOutputFolderPath(flag("SuccessOutput"));
    SetIsRelativeSuccessOriginalFolderPath(flag("SuccessOriginal"));
    SetIsRelativeFailureLogFolderPath(flag("FailureLog"));
    SetIsRelativeFailureOutputFolderPath(flag("FailureOutput"));
    SetIsRelativeFailureOriginalFolderPath(flag("FailureOriginal"));
    SetIsRelativeNonCritFailureLogFolderPath(flag("NonCriticalFailureLog"));
    SetIsRelativeNonCritFailureOutputFolderPath(flag("NonCriticalFailureOutput"));
    SetIsRelativeNonCritFailureOriginalFolderPath(flag("NonCriticalFailureOriginal"));
    SetIsRelativeErrorLogFolderPath(flag("ErrorLog"));
    SetIsRelativeErrorOutputFolderPath(flag("ErrorOutput"));
    SetIsRelativeErrorOriginalFolderPath(flag("ErrorOriginal"));
    SetIsRelativeFixLogFolderPath(flag("FixLog"));
    SetIsRelativeFixOutputFolderPath(flag("FixOutput"));
    SetIsRelativeFixOriginalFolderPath(flag("FixOriginal"));
    SetIsRelativeWarningLogFolderPath(flag("WarningLog"));
    SetIsRelativeWarningOutputFolderPath(flag("WarningOutput"));
    SetIsRelativeWarningOriginalFolderPath(flag("WarningOriginal"));
    SetIsRelativeNonPDFLogFolderPath(flag("NonPDFLog"));
    SetIsRelativeNonPDFOriginalFolderPath(flag("NonPDFOriginal"));
    SetRemoveEmptyFolders(file.GetBool(kFolders, "RemoveEmptyFolders"));

    GTable<GPathName> fonts;
    const int32_t fontCount = file.GetInt(kFonts, "FontFolderCount");
    for (int32_t i = 0; i < fontCount; ++i) fonts.Append(file.GetPath(kFonts, "FontFolderPath_" + std::to_string(i)));
    SetFontFolderPaths(fonts);

    SetName(file.Get(kGeneral, "HotFolderName"));
    SetDescription(file.Get(kGeneral, "HotFolderDescription"));
    SetActive(file.GetBool(kGeneral, "HotFolderActive"));
    SetPriority(file.GetInt(kGeneral, "HotFolderPriority"));
    SetOptimisation(file.GetInt(kGeneral, "OptimiseSettings"));

    SetPdfProfile(file.GetPath(kMutators, "PdfProfilePath"));
    GTable<GPathName> lists;
    const int32_t listCount = file.GetInt(kMutators, "ActionListCount");
    for (int32_t i = 0; i < listCount; ++i)
      lists.Append(file.GetPath(kMutators, "ActionListPath_" + std::to_string(i)));
    SetActionLists(lists);

    SetReportOutputFormat(file.GetInt(kReports, "ReportOutputFormat"));
    SetPdfReportLayoutPath(file.GetPath(kReports, "PdfReportLayoutLocation"));
    SetLanguage(file.Get(kReports, "Language"));

    SetNamingConvention(GQXCNamingConventions::kOriginal, file.Get(kNaming, "NamingConventionOriginal"));
    SetNamingConvention(GQXCNamingConventions::kProcessed, file.Get(kNaming, "NamingConventionProcessed"));
    SetNamingConvention(GQXCNamingConventions::kNonPDF, file.Get(kNaming, "NamingConventionNonPDF"));
    SetNamingConvention(GQXCNamingConventions::kReportPDF, file.Get(kNaming, "NamingConventionReportPDF"));
    SetNamingConvention(GQXCNamingConventions::kReportXML, file.Get(kNaming, "NamingConventionReportXML"));
    SetSubFolderHandling(file.GetInt(kNaming, "SubFolderHandling"));

    SetHistoryLogging(file.GetInt(kGeneral, "HistoryLogging"));
    SetHistoryLoggingDetailed(file.GetInt(kGeneral, "HistoryLoggingDetailed"));
  } catch (const GException&) {
    // What was read so far stays.
  }
  // The file is what was read: nothing to write; the check and the effective settings are due.
  mDataDidChange = kChangeAfterLoad;
}
