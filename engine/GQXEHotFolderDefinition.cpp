// Names, texts and value forms stay exactly as they are: the engine of every earlier version
// reads these files.
#include "engine/GQXEHotFolderDefinition.h"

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

// The two kinds of object that carry their own colour settings. The numbers are passed to the
// colour getters and setters of the data, while the file shows only the key prefixes "Image_" and
// "Other_".
constexpr int32_t kImage = 920151;
constexpr int32_t kOther = 920152;

// Write and Read both take their group names from these constants, so a group cannot differ
// between the two directions. The keys inside a group are spelled out in both methods and have to
// be kept equal by hand.
const char* const kGeneral = "General";
const char* const kVouched = "VouchedPDF";
const char* const kColor = "Color";
const char* const kNotifications = "Notifications";
const char* const kFolders = "Folders";
const char* const kFonts = "Fonts";
const char* const kMutators = "Mutators";
const char* const kReports = "Reports";
const char* const kNaming = "NamingConventions";

// The length is passed along, so the conversion does not depend on a closing zero.
GString Text(const std::string& utf8) { return GString::FromUTF8(utf8.data(), static_cast<int>(utf8.size())); }

// Leading blanks, one sign and the digits that follow; 0 without digits.
int32_t ParseInt(const GString& text) {
  // The text is parsed as UTF-8 bytes. Blanks, signs and digits are single bytes there, so any
  // other character simply ends the number.
  const std::string s = GUTF8String(text);
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  // Either sign is consumed, but only a minus sets the flag. "  -12abc" gives -12, "+7" gives 7,
  // and "--5" gives 0 because the second sign is not a digit.
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  // Wider than the result on purpose. The loop takes another digit only while the value is below
  // 2147483648, so the largest value it can reach is 21474836479, and a long row of digits cannot
  // overflow the accumulator.
  long long value = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && value < 0x80000000LL) value = value * 10 + (s[i++] - '0');
  // The sign is applied before narrowing, so the smallest int32_t survives: "-2147483648" collects
  // 2147483648, is negated in the wide type and then fits.
  return static_cast<int32_t>(negative ? -value : value);
}

// One row ties a text of the file to the number used in memory. The same table serves both
// directions, so a new row is at once known to writing and reading. Texts and numbers must each
// stay unique within a table, because the first match wins.
struct EnumText {
  const char* text;
  int32_t value;
};

// Finds the text for a number by searching the rows in turn. A number without a row is logged
// under the name of the calling method, and the caller's substitute text is returned, so writing
// goes on with the remaining values.
GString ToText(const EnumText* table, int count, int32_t value, const char* location, const char* parameter,
               const char* otherwise) {
  for (int i = 0; i < count; ++i)
    if (table[i].value == value) return GString(table[i].text);
  // Reached only when no row matched. The method name is completed here so that the log entry
  // names the public converter and not this shared helper.
  GString where("GQXEHotFolderDefinition::");
  where += GString(location);
  GQXCLogSupport::LogIllegalValue(where, GString(parameter), value);
  return GString(otherwise);
}

// The reverse of ToText. The comparison is exact: case counts and blanks are not trimmed, so
// "usecustom" or "UseCustom " does not match. An empty text matches no row either, so it is logged
// and becomes the fallback.
int32_t ToValue(const EnumText* table, int count, const GString& text, const char* location, const char* parameter,
                int32_t fallback) {
  // Converted once before the loop, so that each row needs only a plain string comparison.
  const std::string s = GUTF8String(text);
  for (int i = 0; i < count; ++i)
    if (s == table[i].text) return table[i].value;
  GString where("GQXEHotFolderDefinition::");
  where += GString(location);
  // The text is the reported value: a data string carries it as its third argument.
  GQXCDataString message(40700018);
  // The arguments are positional: place, parameter, then the rejected text. Changing the order of
  // these calls would put the values in the wrong places of the message.
  message.AddString(where);
  message.AddString(GString(parameter));
  message.AddString(text);
  GQXCLogSupport::Log(message);
  return fallback;
}

// The number 0, which leaves the status unchanged, is also what an unknown text is read as.
const EnumText kVouchedTexts[] = {
    {"KeepDocumentStatusUnchanged", 0}, {"MakeDocumentVouched", 1}, {"MakeDocumentUnvouched", 2}};
// The choice made here decides how the per-kind colour values behave in Read: with the first
// entry, setting one kind sets both.
const EnumText kObjectTypeTexts[] = {{"AllObjectsSame", 920101}, {"ImageOtherObjects", 920102}};
const EnumText kIntentTexts[] = {{"ObjectDefined", 90000},
                                 {"RelativeColorimetric", 90001},
                                 {"AbsoluteColorimetric", 90002},
                                 {"Saturation", 90003},
                                 {"Perceptual", 90004}};
// The numbers start at -1, so they cannot serve as an index into the table; the lookup compares
// the value column instead.
const EnumText kEngineTexts[] = {{"DefaultEngine", -1},   {"SimpleEngine", 0},    {"PlatformEngine", 1},
                                 {"AdobeEngine", 2},      {"LittleCMSEngine", 3}, {"CallbackEngine", 4},
                                 {"UnavailableEngine", 5}};
// This table and the next share the text "UseCustom" for 1 but differ in the text for 0, so the
// two behaviours cannot share one table.
const EnumText kWarningFixTexts[] = {{"UseSuccess", 0}, {"UseCustom", 1}};
const EnumText kErrorTexts[] = {{"UseFailure", 0}, {"UseCustom", 1}};

// Takes the array by reference, so the count follows the table when a row is added, and passing a
// mere pointer does not compile.
template <size_t N>
constexpr int Count(const EnumText (&)[N]) {
  return static_cast<int>(N);
}

// The reading and writing of one store.
class Store {
 public:
  // Keeps only a reference, so the prefs store must outlive this object. Write and Read create it
  // on the stack around the file they were given.
  explicit Store(GPrefsStore& store) : mStore(store) {}

  GString Get(const char* group, const std::string& key) const {
    return mStore.GetValue(GBuffer(group), GBuffer(key.c_str()));
  }
  // Only the exact text "true" counts as true. "false", "TRUE", "1" and an empty value all give
  // false, so a caller that must tell an unset value from false has to look at the text itself.
  bool GetBool(const char* group, const std::string& key) const { return GUTF8String(Get(group, key)) == "true"; }
  // An empty or non-numeric value gives 0 and is not logged, unlike an unknown text in the
  // converters.
  int32_t GetInt(const char* group, const std::string& key) const { return ParseInt(Get(group, key)); }
  // The counterpart of SetPath: the stored text may contain folder variables, which are expanded
  // here, so the data receives the resulting path and not the stored form.
  GPathName GetPath(const char* group, const std::string& key) const {
    return GQXEFolderVariables::Expand(Get(group, key));
  }

  void Set(const char* group, const std::string& key, const GString& value) {
    mStore.SetValue(GBuffer(group), GBuffer(key.c_str()), value);
  }
  // Writes the very text that GetBool compares with; any other spelling of true would be read back
  // as false.
  void SetBool(const char* group, const std::string& key, bool value) {
    Set(group, key, GString(value ? "true" : "false"));
  }
  // The decimal form with an optional minus is what ParseInt accepts, so each int32_t comes back
  // unchanged: -1 is stored as "-1" and read as -1.
  void SetInt(const char* group, const std::string& key, int32_t value) {
    Set(group, key, Text(std::to_string(value)));
  }
  // Paths go through the variable substitution before they are stored. Writing a path with plain
  // Set would skip this step, although GetPath would still try to expand it.
  void SetPath(const char* group, const std::string& key, const GPathName& path) {
    Set(group, key, GQXEFolderVariables::Substitute(path));
  }

 private:
  GPrefsStore& mStore;
};

// The twenty output folders in the order of the file's keys.
struct FolderKeys {
  // The stem from which both keys of the folder are built, and the name by which Read looks up the
  // row.
  const char* name;
  // The number by which the data identifies the folder in GetFolderPath and IsFolderPathRelative.
  // It is not the position of the row.
  int32_t type;
};
// The order of rows is the order of writing, while the numbers follow another scheme: in each full
// group the output folder has the lowest number, the log the next and the original the one after,
// as 3, 4 and 5 for the error folders. The non-PDF group has no output row, and 15 does not occur.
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

// "SuccessLog" becomes "SuccessLogFolderPath". Write and Read both build the key here, so the two
// cannot drift apart.
std::string PathKey(const FolderKeys& folder) { return std::string(folder.name) + "FolderPath"; }
// Here the stem stands in the middle: "SuccessLog" becomes "IsRelativeSuccessLogFolderPath".
std::string FlagKey(const FolderKeys& folder) { return std::string("IsRelative") + folder.name + "FolderPath"; }

// Returns a pointer into the static table, so nothing has to be released. An unknown name gives
// null, and the lambdas in Read dereference the result at once, so a name used there must be
// spelled as in the table.
const FolderKeys* FolderByName(const char* name) {
  // One side is made a std::string so that the characters are compared and not the two pointers.
  for (const FolderKeys& folder : kOutputFolders)
    if (std::string(folder.name) == name) return &folder;
  return nullptr;
}

}  // namespace

// The substitute for an unknown number is deliberately no row of the table: when it is read back
// it matches nothing, is logged again and becomes 0. The two folder behaviours work the same way.
GString GQXEHotFolderDefinition::ConvertVouchedPDFSettingsEnumToBuffer(int32_t value) {
  return ToText(kVouchedTexts, Count(kVouchedTexts), value, "ConvertVouchedPDFSettingsEnumToBuffer",
                "inVouchedPDFSettings", "VouchedPDFSettings Unknown");
}
int32_t GQXEHotFolderDefinition::ConvertVouchedPDFSettingsBufferToEnum(const GString& text) {
  return ToValue(kVouchedTexts, Count(kVouchedTexts), text, "ConvertVouchedPDFSettingsBufferToEnum",
                 "inVouchedPDFSettings", 0);
}
// Here the substitute is itself a valid entry, so an unknown number is logged once on writing and
// afterwards reads back as 920101 without a further entry.
GString GQXEHotFolderDefinition::ConvertColorManagementObjectTypeEnumToBuffer(int32_t value) {
  return ToText(kObjectTypeTexts, Count(kObjectTypeTexts), value, "ConvertColorManagementObjectTypeEnumToBuffer",
                "inColorManagementObjectType", "AllObjectsSame");
}
int32_t GQXEHotFolderDefinition::ConvertColorManagementObjectTypeBufferToEnum(const GString& text) {
  return ToValue(kObjectTypeTexts, Count(kObjectTypeTexts), text, "ConvertColorManagementObjectTypeBufferToEnum",
                 "inColorManagementObjectType", 920101);
}
GString GQXEHotFolderDefinition::ConvertColorManagementRenderingIntentEnumToBuffer(int32_t value) {
  return ToText(kIntentTexts, Count(kIntentTexts), value, "ConvertColorManagementRenderingIntentEnumToBuffer",
                "inColorManagementRenderingIntent", "ObjectDefined");
}
// The fallback 90000 is the number of "ObjectDefined", the text that the opposite direction
// substitutes, so both directions agree on the default. The two must be changed together.
int32_t GQXEHotFolderDefinition::ConvertColorManagementRenderingIntentBufferToEnum(const GString& text) {
  return ToValue(kIntentTexts, Count(kIntentTexts), text, "ConvertColorManagementRenderingIntentBufferToEnum",
                 "inColorManagementRenderingIntent", 90000);
}
GString GQXEHotFolderDefinition::ConvertEngineTypeFromEnumToBuffer(int32_t value) {
  return ToText(kEngineTexts, Count(kEngineTexts), value, "ConvertEngineTypeFromEnumToBuffer", "inEngine",
                "PlatformEngine");
}
// The fallback 1 stands for "PlatformEngine". Read puts that same text in place of an empty one
// before it calls this, so only a text that is present but unknown is logged.
int32_t GQXEHotFolderDefinition::ConvertEngineTypeFromBufferToEnum(const GString& text) {
  return ToValue(kEngineTexts, Count(kEngineTexts), text, "ConvertEngineTypeFromBufferToEnum", "inBuffer", 1);
}
GString GQXEHotFolderDefinition::ConvertWarningFixFoldersBehaviorEnumToBuffer(int32_t value) {
  return ToText(kWarningFixTexts, Count(kWarningFixTexts), value, "ConvertWarningFixFoldersBehaviorEnumToBuffer",
                "inWarningFixFoldersBehavior", "WarningFixFoldersBehavior Unknown");
}
// An unknown text becomes 0, "UseSuccess", and not the custom folders.
int32_t GQXEHotFolderDefinition::ConvertWarningFixFoldersBehaviorBufferToEnum(const GString& text) {
  return ToValue(kWarningFixTexts, Count(kWarningFixTexts), text, "ConvertWarningFixFoldersBehaviorBufferToEnum",
                 "inWarningFoldersBehavior", 0);
}
GString GQXEHotFolderDefinition::ConvertErrorFoldersBehaviorEnumToBuffer(int32_t value) {
  return ToText(kErrorTexts, Count(kErrorTexts), value, "ConvertErrorFoldersBehaviorEnumToBuffer",
                "inErrorFoldersBehavior", "ErrorFoldersBehavior Unknown");
}
// An unknown text becomes 0, "UseFailure". In Read this matters beyond the value itself, because
// under 0 the error paths also determine the failure paths.
int32_t GQXEHotFolderDefinition::ConvertErrorFoldersBehaviorBufferToEnum(const GString& text) {
  return ToValue(kErrorTexts, Count(kErrorTexts), text, "ConvertErrorFoldersBehaviorBufferToEnum",
                 "inErrorFoldersBehavior", 0);
}

// Copies each setting of the data into its group and key and flushes once at the end. Nothing is
// caught here: an exception goes to the caller and the final flush is not reached. A setting added
// here needs its counterpart in Read, under the same group, key and value form.
void GQXEHotFolderDefinition::Write(const GQXEHotFolderData& data, GPrefsFile& definitionFile) {
  Store file(definitionFile);
  file.SetBool(kGeneral, "PrefID_PreferOSCalls", data.GetPreferOSCalls());

  file.Set(kVouched, "VouchedPDFSettings", ConvertVouchedPDFSettingsEnumToBuffer(data.GetVouchedPDFSettings()));
  file.SetBool(kVouched, "ChangePdfProfileToHotFolderPdfProfile", data.GetChangePdfProfileToHotFolderPdfProfile());
  file.SetBool(kVouched, "AllowRollbackToPreviousSession", data.GetAllowRollbackToPreviousSession());
  file.Set(kVouched, "SessionComment", data.GetSessionComment());

  file.SetBool(kColor, "OverrideGeneralColorSettings", data.GetOverrideGeneralColorSettings());
  file.Set(kColor, "CMObjectType", ConvertColorManagementObjectTypeEnumToBuffer(data.GetColorManagementObjectType()));
  // Both kinds are written in full even if all objects share one setting, so the file has the same
  // colour keys in either case.
  for (int32_t kind : {kImage, kOther}) {
    const std::string p = kind == kImage ? "Image_" : "Other_";
    file.SetBool(kColor, p + "Enabled", data.GetColorManagementEnabled(kind));
    file.SetBool(kColor, p + "SameAsSource", data.GetColorManagementSameAsSource(kind));
    file.Set(kColor, p + "RenderingIntent",
             ConvertColorManagementRenderingIntentEnumToBuffer(data.GetColorManagementRenderingIntent(kind)));
    // The key ends with a blank: the files of every earlier version have it so.
    file.Set(kColor, p + "EngineType ", ConvertEngineTypeFromEnumToBuffer(data.GetColorManagementEngineType(kind)));
    file.SetBool(kColor, p + "Source_Override", data.GetColorManagementOverrideSource(kind));
    file.SetBool(kColor, p + "Target_Override", data.GetColorManagementOverrideTarget(kind));
    file.SetPath(kColor, p + "Source_Gray", data.GetColorManagementSourceGray(kind));
    file.SetPath(kColor, p + "Target_Gray", data.GetColorManagementTargetGray(kind));
    file.SetPath(kColor, p + "Source_RGB", data.GetColorManagementSourceRGB(kind));
    file.SetPath(kColor, p + "Target_RGB", data.GetColorManagementTargetRGB(kind));
    file.SetPath(kColor, p + "Source_CMYK", data.GetColorManagementSourceCMYK(kind));
    file.SetPath(kColor, p + "Target_CMYK", data.GetColorManagementTargetCMYK(kind));
    file.SetPath(kColor, p + "Source_Lab", data.GetColorManagementSourceLab(kind));
    file.SetPath(kColor, p + "Target_Lab", data.GetColorManagementTargetLab(kind));
  }

  file.SetBool(kNotifications, "DocumentIsSuccessfullyProcessed", data.GetDocumentIsSuccessfullyProcessed());
  file.SetBool(kNotifications, "DocumentGeneratedWarning", data.GetDocumentGeneratedWarning());
  file.SetBool(kNotifications, "DocumentGeneratedError", data.GetDocumentGeneratedError());
  file.SetBool(kNotifications, "DocumentGeneratedFixes", data.GetDocumentGeneratedFixes());
  file.SetBool(kNotifications, "DocumentGeneratedCritFail", data.GetDocumentGeneratedCritFail());
  file.SetBool(kNotifications, "DocumentGeneratedNonCritFail", data.GetDocumentGeneratedNonCritFail());
  file.SetBool(kNotifications, "DocumentWasNonPDF", data.GetDocumentWasNonPDF());
  // The mail settings are one object in the data but separate keys in the file; Read puts them
  // together again.
  const GQXCEmailConfig& mail = data.GetEmailConfig();
  file.Set(kNotifications, "EmailConfigSubject", mail.GetSubject());
  file.Set(kNotifications, "EmailConfigMessage", mail.GetMessage());
  file.SetBool(kNotifications, "EmailConfigPdfFile", mail.GetAttachPdfFile());
  file.SetBool(kNotifications, "EmailConfigReport", mail.GetAttachPreflightReport());
  file.SetBool(kNotifications, "EmailConfigNoAttach", mail.GetDoNotAttachIfSize());
  file.SetInt(kNotifications, "EmailConfigNoAttachKB", mail.GetMaxAttachSizeKB());
  file.Set(kNotifications, "NotificationEmailAddress", data.GetNotificationEmailAddress());
  file.Set(kNotifications, "NotificationEmailName", data.GetNotificationEmailName());

  file.SetPath(kFolders, "BaseFolderPath", data.GetBaseFolderPath());
  file.SetPath(kFolders, "InputFolderPath", data.GetInputFolderPath());
  file.Set(kFolders, "WarningFixFoldersBehavior",
           ConvertWarningFixFoldersBehaviorEnumToBuffer(data.GetWarningFixFoldersBehavior()));
  file.Set(kFolders, "ErrorFoldersBehavior", ConvertErrorFoldersBehaviorEnumToBuffer(data.GetErrorFoldersBehavior()));
  file.SetBool(kFolders, "RemoveEmptyFolders", data.GetRemoveEmptyFolders());
  // Each row yields two keys, the path and its relative flag. The data is asked by the number of
  // the row, the file by its name, so a row with a wrong number would store another folder's path
  // under this name.
  for (const FolderKeys& folder : kOutputFolders) {
    file.SetPath(kFolders, PathKey(folder), data.GetFolderPath(folder.type));
    file.SetBool(kFolders, FlagKey(folder), data.IsFolderPathRelative(folder.type));
  }

  const GTable<GPathName>& fonts = data.GetFontFolderPaths();
  // The count is stored beside zero-based keys: two folders give the count 2, "FontFolderPath_0"
  // and "FontFolderPath_1". When the list has become shorter, no higher-numbered key is removed
  // here; the count alone tells Read where to stop.
  file.SetInt(kFonts, "FontFolderCount", fonts.Count());
  for (int i = 0; i < fonts.Count(); ++i) file.SetPath(kFonts, "FontFolderPath_" + std::to_string(i), fonts[i]);

  file.Set(kGeneral, "HotFolderName", data.GetName());
  file.Set(kGeneral, "HotFolderDescription", data.GetDescription());
  file.SetBool(kGeneral, "HotFolderActive", data.GetActive());
  file.SetInt(kGeneral, "HotFolderPriority", data.GetPriority());
  file.SetInt(kGeneral, "OptimiseSettings", data.GetOptimisation());

  file.SetPath(kMutators, "PdfProfilePath", data.GetPdfProfile());
  const GTable<GPathName>& lists = data.GetActionLists();
  // Stored like the font folders, as a count and zero-based keys. The index keeps the order of the
  // lists.
  file.SetInt(kMutators, "ActionListCount", lists.Count());
  for (int i = 0; i < lists.Count(); ++i) file.SetPath(kMutators, "ActionListPath_" + std::to_string(i), lists[i]);

  file.SetInt(kReports, "ReportOutputFormat", data.GetReportOutputFormat());
  file.SetPath(kReports, "PdfReportLayoutLocation", data.GetPdfReportLayoutPath());
  file.Set(kReports, "Language", data.GetLanguage());

  const GQXCNamingConventions& naming = data.GetNamingConventions();
  file.Set(kNaming, "NamingConventionOriginal", naming.GetNamingConvention(GQXCNamingConventions::kOriginal));
  file.Set(kNaming, "NamingConventionProcessed", naming.GetNamingConvention(GQXCNamingConventions::kProcessed));
  file.Set(kNaming, "NamingConventionNonPDF", naming.GetNamingConvention(GQXCNamingConventions::kNonPDF));
  file.Set(kNaming, "NamingConventionReportPDF", naming.GetNamingConvention(GQXCNamingConventions::kReportPDF));
  file.Set(kNaming, "NamingConventionReportXML", naming.GetNamingConvention(GQXCNamingConventions::kReportXML));
  // Kept in the naming group although it comes from the data itself and not from the naming
  // conventions; Read looks for it there.
  file.SetInt(kNaming, "SubFolderHandling", data.GetSubFolderHandling());

  file.SetInt(kGeneral, "HistoryLogging", data.GetHistoryLogging());
  file.SetInt(kGeneral, "HistoryLoggingDetailed", data.GetHistoryLoggingDetailed());

  // The store replaces the file as a whole, so a crash leaves the old file or the new one.
  definitionFile.Flush();
}

// Fills an existing data object in place through its setters, some of which change other settings
// too, so the order of the calls is part of the result. A GException ends the reading silently:
// settings already read keep their new values, later ones keep what the object held before. Other
// exceptions pass through to the caller.
void GQXEHotFolderDefinition::Read(GPrefsFile& definitionFile, GQXEHotFolderData& data) {
  // Being const, it offers only the getters, so the compiler rejects an accidental Set while
  // reading.
  const Store file(definitionFile);
  try {
    // An empty value leaves the present setting of the data alone. Without this test GetBool would
    // turn it into false, as it does for the other flags.
    if (!file.Get(kGeneral, "PrefID_PreferOSCalls").IsEmpty())
      data.SetPreferOSCalls(file.GetBool(kGeneral, "PrefID_PreferOSCalls"));

    data.SetVouchedPDFSettings(ConvertVouchedPDFSettingsBufferToEnum(file.Get(kVouched, "VouchedPDFSettings")));
    data.SetChangePdfProfileToHotFolderPdfProfile(file.GetBool(kVouched, "ChangePdfProfileToHotFolderPdfProfile"));
    data.SetAllowRollbackToPreviousSession(file.GetBool(kVouched, "AllowRollbackToPreviousSession"));
    data.SetSessionComment(file.Get(kVouched, "SessionComment"));

    data.SetOverrideGeneralColorSettings(file.GetBool(kColor, "OverrideGeneralColorSettings"));
    // The object type first: while all objects are the same, every per-kind setter sets both, so
    // the "Other_" values have the last word.
    data.SetColorManagementObjectType(ConvertColorManagementObjectTypeBufferToEnum(file.Get(kColor, "CMObjectType")));
    // The order of the kinds matters. If all objects are the same, "Image_Enabled" true followed
    // by "Other_Enabled" false leaves both kinds disabled; with separate objects each kind keeps
    // its own value.
    for (int32_t kind : {kImage, kOther}) {
      const std::string p = kind == kImage ? "Image_" : "Other_";
      data.SetColorManagementEnabled(file.GetBool(kColor, p + "Enabled"), kind);
      data.SetColorManagementSameAsSource(file.GetBool(kColor, p + "SameAsSource"), kind);
      data.SetColorManagementOverrideSource(file.GetBool(kColor, p + "Source_Override"), kind);
      data.SetColorManagementOverrideTarget(file.GetBool(kColor, p + "Target_Override"), kind);
      // The blank at the end of the key must stay here as well, or the value stored by Write would
      // not be found.
      GString engine = file.Get(kColor, p + "EngineType ");
      // The converter would arrive at the same engine for an empty text, but would log it as an
      // illegal value.
      if (engine.IsEmpty()) engine = GString("PlatformEngine");
      data.SetColorManagementEngineType(ConvertEngineTypeFromBufferToEnum(engine), kind);
      // There is no such replacement for the intent: an empty text is logged and gives 90000.
      data.SetColorManagementRenderingIntent(
          ConvertColorManagementRenderingIntentBufferToEnum(file.Get(kColor, p + "RenderingIntent")), kind);
      data.SetColorManagementSourceGray(file.GetPath(kColor, p + "Source_Gray"), kind);
      data.SetColorManagementTargetGray(file.GetPath(kColor, p + "Target_Gray"), kind);
      data.SetColorManagementSourceRGB(file.GetPath(kColor, p + "Source_RGB"), kind);
      data.SetColorManagementTargetRGB(file.GetPath(kColor, p + "Target_RGB"), kind);
      data.SetColorManagementSourceCMYK(file.GetPath(kColor, p + "Source_CMYK"), kind);
      data.SetColorManagementTargetCMYK(file.GetPath(kColor, p + "Target_CMYK"), kind);
      data.SetColorManagementSourceLab(file.GetPath(kColor, p + "Source_Lab"), kind);
      data.SetColorManagementTargetLab(file.GetPath(kColor, p + "Target_Lab"), kind);
    }

    data.SetDocumentIsSuccessfullyProcessed(file.GetBool(kNotifications, "DocumentIsSuccessfullyProcessed"));
    data.SetDocumentGeneratedWarning(file.GetBool(kNotifications, "DocumentGeneratedWarning"));
    data.SetDocumentGeneratedError(file.GetBool(kNotifications, "DocumentGeneratedError"));
    data.SetDocumentGeneratedFixes(file.GetBool(kNotifications, "DocumentGeneratedFixes"));
    data.SetDocumentGeneratedCritFail(file.GetBool(kNotifications, "DocumentGeneratedCritFail"));
    data.SetDocumentGeneratedNonCritFail(file.GetBool(kNotifications, "DocumentGeneratedNonCritFail"));
    data.SetDocumentWasNonPDF(file.GetBool(kNotifications, "DocumentWasNonPDF"));
    // Starts from a fresh object and is handed over whole, so the former mail settings of the data
    // are not merged with those of the file.
    GQXCEmailConfig mail;
    mail.SetSubject(file.Get(kNotifications, "EmailConfigSubject"));
    mail.SetMessage(file.Get(kNotifications, "EmailConfigMessage"));
    mail.SetAttachPdfFile(file.GetBool(kNotifications, "EmailConfigPdfFile"));
    mail.SetAttachPreflightReport(file.GetBool(kNotifications, "EmailConfigReport"));
    mail.SetDoNotAttachIfSize(file.GetBool(kNotifications, "EmailConfigNoAttach"));
    mail.SetMaxAttachSizeKB(file.GetInt(kNotifications, "EmailConfigNoAttachKB"));
    data.SetEmailConfig(mail);
    data.SetNotificationEmailAddress(file.Get(kNotifications, "NotificationEmailAddress"));
    data.SetNotificationEmailName(file.Get(kNotifications, "NotificationEmailName"));

    // In this order because the setters copy dependent folders and flags.
    data.SetBaseFolderPath(file.GetPath(kFolders, "BaseFolderPath"));
    data.SetInputFolderPath(file.GetPath(kFolders, "InputFolderPath"));
    // Both lambdas go from the name through the table to the key, so Read uses the same keys as
    // the loop in Write, though it needs a separate setter call for each folder.
    auto path = [&](const char* name) { return file.GetPath(kFolders, PathKey(*FolderByName(name))); };
    auto flag = [&](const char* name) { return file.GetBool(kFolders, FlagKey(*FolderByName(name))); };
    data.SetSuccessLogFolderPath(path("SuccessLog"));
    data.SetSuccessOutputFolderPath(path("SuccessOutput"));
    data.SetSuccessOriginalFolderPath(path("SuccessOriginal"));
    // The behaviour before the failure and error paths: while it is 0 the error paths lead the
    // failure paths, and read after them it would overwrite custom failure folders at every start.
    data.GQXCDataExtended::SetErrorFoldersBehavior(
        ConvertErrorFoldersBehaviorBufferToEnum(file.Get(kFolders, "ErrorFoldersBehavior")));
    // The failure paths come before the error paths further down. Under behaviour 0 the error
    // paths therefore have the last word on the failure folders; under 1 the values set here
    // remain.
    data.SetFailureLogFolderPath(path("FailureLog"));
    data.SetFailureOutputFolderPath(path("FailureOutput"));
    data.SetFailureOriginalFolderPath(path("FailureOriginal"));
    data.SetNonCritFailureLogFolderPath(path("NonCriticalFailureLog"));
    data.SetNonCritFailureOutputFolderPath(path("NonCriticalFailureOutput"));
    data.SetNonCritFailureOriginalFolderPath(path("NonCriticalFailureOriginal"));
    data.SetErrorLogFolderPath(path("ErrorLog"));
    data.SetErrorOutputFolderPath(path("ErrorOutput"));
    data.SetErrorOriginalFolderPath(path("ErrorOriginal"));
    data.SetFixLogFolderPath(path("FixLog"));
    data.SetFixOutputFolderPath(path("FixOutput"));
    data.SetFixOriginalFolderPath(path("FixOriginal"));
    data.SetWarningLogFolderPath(path("WarningLog"));
    data.SetWarningOutputFolderPath(path("WarningOutput"));
    data.SetWarningOriginalFolderPath(path("WarningOriginal"));
    // The qualified name calls the version of GQXCDataExtended directly, without virtual dispatch,
    // as for the error behaviour above. Unlike that one, this behaviour is set after the fix and
    // warning paths.
    data.GQXCDataExtended::SetWarningFixFoldersBehavior(
        ConvertWarningFixFoldersBehaviorBufferToEnum(file.Get(kFolders, "WarningFixFoldersBehavior")));
    data.SetNonPDFLogFolderPath(path("NonPDFLog"));
    data.SetNonPDFOriginalFolderPath(path("NonPDFOriginal"));
    // The flags follow after all the path setters, so a flag that a path setter has changed along
    // with its folder is set again from its own key.
    data.SetIsRelativeSuccessLogFolderPath(flag("SuccessLog"));
    data.SetIsRelativeSuccessOutputFolderPath(flag("SuccessOutput"));
    data.SetIsRelativeSuccessOriginalFolderPath(flag("SuccessOriginal"));
    data.SetIsRelativeFailureLogFolderPath(flag("FailureLog"));
    data.SetIsRelativeFailureOutputFolderPath(flag("FailureOutput"));
    data.SetIsRelativeFailureOriginalFolderPath(flag("FailureOriginal"));
    data.SetIsRelativeNonCritFailureLogFolderPath(flag("NonCriticalFailureLog"));
    data.SetIsRelativeNonCritFailureOutputFolderPath(flag("NonCriticalFailureOutput"));
    data.SetIsRelativeNonCritFailureOriginalFolderPath(flag("NonCriticalFailureOriginal"));
    data.SetIsRelativeErrorLogFolderPath(flag("ErrorLog"));
    data.SetIsRelativeErrorOutputFolderPath(flag("ErrorOutput"));
    data.SetIsRelativeErrorOriginalFolderPath(flag("ErrorOriginal"));
    data.SetIsRelativeFixLogFolderPath(flag("FixLog"));
    data.SetIsRelativeFixOutputFolderPath(flag("FixOutput"));
    data.SetIsRelativeFixOriginalFolderPath(flag("FixOriginal"));
    data.SetIsRelativeWarningLogFolderPath(flag("WarningLog"));
    data.SetIsRelativeWarningOutputFolderPath(flag("WarningOutput"));
    data.SetIsRelativeWarningOriginalFolderPath(flag("WarningOriginal"));
    data.SetIsRelativeNonPDFLogFolderPath(flag("NonPDFLog"));
    data.SetIsRelativeNonPDFOriginalFolderPath(flag("NonPDFOriginal"));
    data.SetRemoveEmptyFolders(file.GetBool(kFolders, "RemoveEmptyFolders"));

    // The list is built apart and replaces the old one as a whole. A count of 0, a negative one or
    // one that is no number leaves it empty, and then the data loses its former font folders.
    GTable<GPathName> fonts;
    const int32_t fontCount = file.GetInt(kFonts, "FontFolderCount");
    for (int32_t i = 0; i < fontCount; ++i) fonts.Append(file.GetPath(kFonts, "FontFolderPath_" + std::to_string(i)));
    data.SetFontFolderPaths(fonts);

    // From here on the order is that of Write. These values come after the folders, so an
    // exception while reading those leaves the former name, activity and priority in place.
    data.SetName(file.Get(kGeneral, "HotFolderName"));
    data.SetDescription(file.Get(kGeneral, "HotFolderDescription"));
    data.SetActive(file.GetBool(kGeneral, "HotFolderActive"));
    data.SetPriority(file.GetInt(kGeneral, "HotFolderPriority"));
    data.SetOptimisation(file.GetInt(kGeneral, "OptimiseSettings"));

    data.SetPdfProfile(file.GetPath(kMutators, "PdfProfilePath"));
    GTable<GPathName> lists;
    // The count limits the reading, so numbered keys beyond it are ignored even if the file still
    // has them.
    const int32_t listCount = file.GetInt(kMutators, "ActionListCount");
    for (int32_t i = 0; i < listCount; ++i)
      lists.Append(file.GetPath(kMutators, "ActionListPath_" + std::to_string(i)));
    data.SetActionLists(lists);

    data.SetReportOutputFormat(file.GetInt(kReports, "ReportOutputFormat"));
    data.SetPdfReportLayoutPath(file.GetPath(kReports, "PdfReportLayoutLocation"));
    data.SetLanguage(file.Get(kReports, "Language"));

    // Each convention is set under its own enumerator. The pairs of enumerator and key must match
    // those in Write, or two conventions would change places on the next reading.
    data.SetNamingConvention(GQXCNamingConventions::kOriginal, file.Get(kNaming, "NamingConventionOriginal"));
    data.SetNamingConvention(GQXCNamingConventions::kProcessed, file.Get(kNaming, "NamingConventionProcessed"));
    data.SetNamingConvention(GQXCNamingConventions::kNonPDF, file.Get(kNaming, "NamingConventionNonPDF"));
    data.SetNamingConvention(GQXCNamingConventions::kReportPDF, file.Get(kNaming, "NamingConventionReportPDF"));
    data.SetNamingConvention(GQXCNamingConventions::kReportXML, file.Get(kNaming, "NamingConventionReportXML"));
    data.SetSubFolderHandling(file.GetInt(kNaming, "SubFolderHandling"));

    // The last values to be read, though they belong to the general group: any earlier GException
    // leaves both logging settings as they were.
    data.SetHistoryLogging(file.GetInt(kGeneral, "HistoryLogging"));
    data.SetHistoryLoggingDetailed(file.GetInt(kGeneral, "HistoryLoggingDetailed"));
  } catch (const GException&) {
    // What was read so far stays.
  }
}
