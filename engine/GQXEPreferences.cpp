/*
 * Keeps the engine's settings in memory and in the preference store in step. Construction
 * registers the base class's values as defaults, then loads the stored ones through the base
 * setters, which marks no change. A typical setter ignores an equal value, otherwise changes the
 * base, stores the result and marks a bit; SendNotifications later turns the bits into queued
 * requests. Assign runs a whole set of settings through the setters and flushes at the end. The
 * two passwords are sealed by mSecrets before they are stored. SetPreferencesFolderName must open
 * the store before the object is made.
 */
#include "engine/GQXEPreferences.h"

#include <sys/random.h>

#include <chrono>
#include <cstring>
#include <string>

#include "base/debug/GQXCDebugStream.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/string/GUTF8String.h"
#include "base/system/GVersionInfo.h"
#include "base/text/GScrambleOutputStream.h"
#include "base/time/GDateTime.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "engine/GQXEFolderVariables.h"
#include "engine/GQXEGlobals.h"
#include "engine/GQXEHotFolders.h"
#include "engine/GQXEMethodRequests.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"

namespace {

// The setters write to the system level and RegisterDefaults to the defaults level, so a default
// is not mistaken for a value somebody stored.
constexpr int kSystem = GPrefs::kSystemLevel;
constexpr int kDefaults = GPrefs::kDefaultsLevel;
constexpr int kMsgIllegalValue = 40700018;
constexpr int kMalformedScrambledValue = 2452;
constexpr int kMsgExceptionCaught = 40700035;
constexpr int32_t kImage = GQXCColorManagementSettings::kImageData;
constexpr int32_t kOther = GQXCColorManagementSettings::kOtherData;

constexpr const char* kGeneral = "General";
constexpr const char* kFileCleanup = "FileCleanup";
constexpr const char* kLogCleanup = "LogCleanup";
constexpr const char* kFonts = "Fonts";
constexpr const char* kColor = "ColorManagement";
constexpr const char* kEmail = "Email";
constexpr const char* kUpdate = "ApplicationUpdate";
constexpr const char* kUserInfo = "UserInfo";
// The engine-type keys end in a blank, as the files of earlier versions spell them.
constexpr const char* kEngineTypeKey = "EngineType ";

GString Text(const std::string& text) { return GString::FromUTF8(text.data(), static_cast<int>(text.size())); }

// Hands the value to the store without flushing. Assign, SetLockPassword and the destructor flush,
// so a series of changes can share one write.
void StoreText(int level, const char* group, const char* key, const GString& value) {
  GPrefs::SetString(level, GBuffer(group), GBuffer(key), value);
}
void StoreInt(int level, const char* group, const char* key, int32_t value) {
  GPrefs::SetUnsigned(level, GBuffer(group), GBuffer(key), static_cast<uint32_t>(value));
}
void StoreBool(int level, const char* group, const char* key, bool value) {
  GPrefs::SetBoolean(level, GBuffer(group), GBuffer(key), value);
}
// Paths are stored with their machine folders as variables, so a file copied to another
// installation still points at that machine's folders.
void StorePath(int level, const char* group, const char* key, const GPathName& value) {
  StoreText(level, group, key, GQXEFolderVariables::Substitute(value));
}

// Unlike the writers, these readers name no level. Where it matters that a key stands at the
// system level itself, LoadColorManagement asks ContainsAt.
GString ReadText(const char* group, const char* key) { return GPrefs::GetString(GBuffer(group), GBuffer(key)); }
int32_t ReadInt(const char* group, const char* key) { return GPrefs::GetInteger(GBuffer(group), GBuffer(key)); }
bool ReadBool(const char* group, const char* key) { return GPrefs::GetBoolean(GBuffer(group), GBuffer(key)); }
GPathName ReadPath(const char* group, const char* key) {
  // An empty value becomes an empty path without going through Expand, which is the counterpart of
  // Substitute in StorePath.
  const GString text = ReadText(group, key);
  return text.IsEmpty() ? GPathName() : GQXEFolderVariables::Expand(text);
}

// The prefix separates the two records: "Source_Gray" becomes "Other_Source_Gray" for kOther and
// "Image_Source_Gray" for any other data type. The blank at the end of kEngineTypeKey survives,
// giving "Image_EngineType " with the blank included.
std::string ColorKey(const char* name, int32_t dataType) {
  return std::string(dataType == kOther ? "Other_" : "Image_") + name;
}

// One row of a table that is searched from the top in both directions. A number or text must
// appear once per table, because a second row with it would not be reached.
struct EnumText {
  int32_t value;
  const char* text;
};
// The texts are what the preference file holds, so changing one makes files already written fall
// back to the default of the matching converter.
constexpr EnumText kObjectTypes[] = {{920101, "AllObjectsSame"}, {920102, "ImageOtherObjects"}};
constexpr EnumText kIntents[] = {{90000, "ObjectDefined"},
                                 {90001, "RelativeColorimetric"},
                                 {90002, "AbsoluteColorimetric"},
                                 {90003, "Saturation"},
                                 {90004, "Perceptual"}};
// Here -1 is an ordinary entry, so a search cannot use it to report a miss; TextToEnum returns its
// caller's fallback instead.
constexpr EnumText kEngines[] = {{-1, "DefaultEngine"},    {0, "SimpleEngine"},   {1, "PlatformEngine"},
                                 {2, "AdobeEngine"},       {3, "LittleCMSEngine"}, {4, "CallbackEngine"},
                                 {5, "UnavailableEngine"}};

// A number outside the table is logged and replaced by the fallback text. For the object type and
// the rendering intent that text is in no table, so an intent of 5 is stored as "RenderingIntent
// Unknown", and the next load logs it again and takes 90000.
template <size_t N>
GString EnumToText(const EnumText (&table)[N], int32_t value, const char* location, const char* parameter,
                   const char* fallback) {
  for (const EnumText& entry : table)
    if (entry.value == value) return GString(entry.text);
  GQXCLogSupport::LogIllegalValue(location, parameter, value);
  return GString(fallback);
}

// The reverse search, used while loading. An unknown text is logged together with the converter's
// name and answered with the fallback, so a damaged entry does not stop the load.
template <size_t N>
int32_t TextToEnum(const EnumText (&table)[N], const GString& text, const char* location, int32_t fallback) {
  for (const EnumText& entry : table)
    if (text == GString(entry.text)) return entry.value;
  GQXCDataString message(kMsgIllegalValue);
  message.AddString(GString(location));
  message.AddString(GString("inBuffer"));
  message.AddString(text);
  GQXCLogSupport::Log(message);
  return fallback;
}

// The reason never holds a secret: only paths and what went wrong.
void LogSecretTrouble(const std::string& reason, const char* location) {
  GQXCDataString message(kMsgExceptionCaught);
  message.AddString(Text(reason));
  message.AddString(GString(location));
  GQXCLogSupport::Log(message);
}

// StoreSecret and ReadSecret both build the name here, so Seal and Open are given the same one for
// a setting, for example "Email/SmtpPassword". Renaming a group or key therefore also changes the
// name under which a stored value is opened.
std::string SecretName(const char* group, const char* key) { return std::string(group) + "/" + key; }

// Sixteen random hexadecimal digits; the clock when the system gives no random bytes.
std::string NewGeneration() {
  unsigned char bytes[8] = {};
  // A short read counts as a failure too. The clock value is 8 bytes, the same size as the buffer,
  // so the copy fills it completely.
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    const uint64_t now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::memcpy(bytes, &now, sizeof bytes);
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  // High half first: the byte 0xA7 gives 10 and 7, hence "a7". Eight bytes make the sixteen
  // digits.
  for (unsigned char b : bytes) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 15]);
  }
  return text;
}

// Accepts both cases of the letters; -1 marks a character that is no hexadecimal digit, which
// Unscramble turns into an exception.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The colour settings' eleven attributes with a data type, in the order they are loaded and
// copied.
enum ColorAttribute {
  kEnabled,
  kSameAsSource,
  kSourceGray,
  kTargetGray,
  kSourceRGB,
  kTargetRGB,
  kSourceCMYK,
  kTargetCMYK,
  kSourceLab,
  kTargetLab,
  kRenderingIntent,
  kAttributeCount
};
// Indexed by ColorAttribute, so the order of the names must follow the enum exactly. A shifted
// name would make LoadColorManagement read one attribute's key into another attribute.
constexpr const char* kColorNames[kAttributeCount] = {
    "CMEnabled",  "SameAsSource", "Source_Gray", "Target_Gray", "Source_RGB",     "Target_RGB",
    "Source_CMYK", "Target_CMYK", "Source_Lab",  "Target_Lab",  "RenderingIntent"};

}  // namespace

// --- construction and loading --------------------------------------------------------------

GQXEPreferences::GQXEPreferences()
    : mModified(false), mChangeMask(0), mSecrets(GQXESecretBox::DefaultKeyPath()) {
  RegisterDefaults();
  // The installation's key is made on the first start, before anything needs it.
  std::string error;
  // A failure is logged and construction goes on. Load then still reads the other settings, and a
  // sealed password that cannot be opened comes back empty.
  if (!mSecrets.Prepare(error)) LogSecretTrouble(error, "GQXEPreferences::GQXEPreferences");
  Load();
}

// Writes what setters stored since the last flush by Assign or SetLockPassword. A GException is
// logged here because an exception that leaves a destructor would end the program.
GQXEPreferences::~GQXEPreferences() {
  if (!mModified) return;
  try {
    GPrefs::FlushAll();
  } catch (const GException& exception) {
    GQXCLogSupport::LogException(exception, GString("GQXEPreferences::~GQXEPreferences"));
  }
}

// Runs before Load, while the getters still return what the base constructor set; those values
// become the defaults. Called after Load, it would register the user's own settings as defaults.
void GQXEPreferences::RegisterDefaults() {
  StorePath(kDefaults, kGeneral, "TempProcessingFolder", GetTempProcessingFolder());
  StorePath(kDefaults, kGeneral, "QuarantineBaseFolder", GetQuarantineBaseFolder());
  StorePath(kDefaults, kGeneral, "LogFolder", GetLogFolder());
  StoreText(kDefaults, kGeneral, "Language", GetLanguage());
  StoreInt(kDefaults, kGeneral, "MeasurementUnit", GetMeasurementUnit());
  StoreInt(kDefaults, kGeneral, "FoldersTimeCheck", GetFoldersTimeCheck());
  StoreInt(kDefaults, kGeneral, "ProcessingDelay", GetProcessingDelay());
  StoreBool(kDefaults, kGeneral, "FileDoneWritingCheck", GetFileDoneWritingCheck());
  StoreBool(kDefaults, kFileCleanup, "DeleteDaysCheck", GetDeleteDaysCheck());
  StoreInt(kDefaults, kFileCleanup, "DeleteDaysValue", GetDeleteDaysValue());
  StoreBool(kDefaults, kFileCleanup, "DeleteMBCheck", GetDeleteMBCheck());
  StoreInt(kDefaults, kFileCleanup, "DeleteMBValue", GetDeleteMBValue());
  StoreBool(kDefaults, kFileCleanup, "DeleteNumberCheck", GetDeleteNumberCheck());
  StoreInt(kDefaults, kFileCleanup, "DeleteNumberValue", GetDeleteNumberValue());
  StoreInt(kDefaults, kFileCleanup, "DeleteFileTypes", GetDeleteFileTypes());
  StoreBool(kDefaults, kFileCleanup, "DeleteEmptySubfoldersCheck", GetDeleteEmptySubfoldersCheck());
  StoreInt(kDefaults, kLogCleanup, "EventsDeleteDaysValue", GetEventsDeleteDaysValue());
  StoreInt(kDefaults, kLogCleanup, "HistoryDeleteDaysValue", GetHistoryDeleteDaysValue());
  StoreBool(kDefaults, kLogCleanup, "HistoryLogging", GetHistoryLogging());
  StoreBool(kDefaults, kLogCleanup, "HistoryLoggingDetailed", GetHistoryLoggingDetailed());
  StoreText(kDefaults, kColor, "CMObjectType", ConvertFromObjectTypeEnumToBuffer(GetColorManagementObjectType()));
  // Both records are registered whatever the object type is, so the other record has defaults
  // ready when the type is later switched to separate settings.
  for (int32_t kind : {kImage, kOther}) {
    const GQXCColorManagementObject& data = GetColorManagementSettings().GetData(kind);
    StoreBool(kDefaults, kColor, ColorKey("CMEnabled", kind).c_str(), data.mEnabled);
    StoreBool(kDefaults, kColor, ColorKey("SameAsSource", kind).c_str(), data.mSameAsSource);
    StoreText(kDefaults, kColor, ColorKey("RenderingIntent", kind).c_str(),
              ConvertFromRenderingIntentEnumToBuffer(data.mRenderingIntent));
    // Given as literal text and not taken from the record. It matches the fallback that
    // LoadColorManagement uses for a missing engine type.
    StoreText(kDefaults, kColor, ColorKey(kEngineTypeKey, kind).c_str(), GString("PlatformEngine"));
    StorePath(kDefaults, kColor, ColorKey("Source_Gray", kind).c_str(), data.mSourceGray);
    StorePath(kDefaults, kColor, ColorKey("Target_Gray", kind).c_str(), data.mTargetGray);
    StorePath(kDefaults, kColor, ColorKey("Source_RGB", kind).c_str(), data.mSourceRGB);
    StorePath(kDefaults, kColor, ColorKey("Target_RGB", kind).c_str(), data.mTargetRGB);
    StorePath(kDefaults, kColor, ColorKey("Source_CMYK", kind).c_str(), data.mSourceCMYK);
    StorePath(kDefaults, kColor, ColorKey("Target_CMYK", kind).c_str(), data.mTargetCMYK);
    StorePath(kDefaults, kColor, ColorKey("Source_Lab", kind).c_str(), data.mSourceLab);
    StorePath(kDefaults, kColor, ColorKey("Target_Lab", kind).c_str(), data.mTargetLab);
    StoreBool(kDefaults, kColor, ColorKey("Source_Override", kind).c_str(), false);
    StoreBool(kDefaults, kColor, ColorKey("Target_Override", kind).c_str(), false);
  }
  StoreInt(kDefaults, kEmail, "SmtpServerPort", GetSmtpServerPort());
  // These three defaults are literals here and not read from getters like most of the others, so a
  // change of the base class's initial values does not reach them.
  StoreInt(kDefaults, kUpdate, "ApplicationUpdateNotification", 2);
  StoreInt(kDefaults, kUpdate, "SendEmailUpdateNotification", 0);
  StoreBool(kDefaults, kUpdate, "SendEmailUpdateChecked", true);
}

// Calls the base setters by qualified name. This class's own setters would write the values
// straight back and mark them as changed; this way mModified and mChangeMask stay clear and the
// first SendNotifications has nothing to announce. The group and key names must match those given
// to the setters further down.
void GQXEPreferences::Load() {
  GQXCPreferences::SetTempProcessingFolder(ReadPath(kGeneral, "TempProcessingFolder"));
  GQXCPreferences::SetQuarantineBaseFolder(ReadPath(kGeneral, "QuarantineBaseFolder"));
  GQXCPreferences::SetLogFolder(ReadPath(kGeneral, "LogFolder"));
  GQXCPreferences::SetMeasurementUnit(ReadInt(kGeneral, "MeasurementUnit"));
  GQXCPreferences::SetLanguage(ReadText(kGeneral, "Language"));
  GQXCPreferences::SetFoldersTimeCheck(ReadInt(kGeneral, "FoldersTimeCheck"));
  GQXCPreferences::SetProcessingDelay(ReadInt(kGeneral, "ProcessingDelay"));

  GQXCPreferences::SetDeleteDaysCheck(ReadBool(kFileCleanup, "DeleteDaysCheck"));
  GQXCPreferences::SetDeleteDaysValue(ReadInt(kFileCleanup, "DeleteDaysValue"));
  GQXCPreferences::SetDeleteMBCheck(ReadBool(kFileCleanup, "DeleteMBCheck"));
  GQXCPreferences::SetDeleteMBValue(ReadInt(kFileCleanup, "DeleteMBValue"));
  GQXCPreferences::SetDeleteNumberCheck(ReadBool(kFileCleanup, "DeleteNumberCheck"));
  GQXCPreferences::SetDeleteNumberValue(ReadInt(kFileCleanup, "DeleteNumberValue"));
  GQXCPreferences::SetDeleteFileTypes(ReadInt(kFileCleanup, "DeleteFileTypes"));
  GQXCPreferences::SetDeleteEmptySubfoldersCheck(ReadBool(kFileCleanup, "DeleteEmptySubfoldersCheck"));
  GQXCPreferences::SetEventsDeleteDaysValue(ReadInt(kLogCleanup, "EventsDeleteDaysValue"));
  GQXCPreferences::SetHistoryDeleteDaysValue(ReadInt(kLogCleanup, "HistoryDeleteDaysValue"));
  GQXCPreferences::SetHistoryLogging(ReadBool(kLogCleanup, "HistoryLogging"));
  GQXCPreferences::SetHistoryLoggingDetailed(ReadBool(kLogCleanup, "HistoryLoggingDetailed"));

  GTable<GPathName> fonts;
  // The list is stored as a count and numbered keys: a count of 2 reads "0_PathName" and
  // "1_PathName". A count of 0 or below gives an empty list.
  const int32_t count = ReadInt(kFonts, "Count");
  for (int32_t i = 0; i < count; ++i) fonts.Append(ReadPath(kFonts, (std::to_string(i) + "_PathName").c_str()));
  GQXCPreferences::SetFontFolders(fonts);

  // Kept apart because it depends on the object type and may itself write to the store.
  LoadColorManagement();

  GQXCPreferences::SetSmtpServerName(ReadText(kEmail, "SmtpServerName"));
  GQXCPreferences::SetSmtpServerPort(ReadInt(kEmail, "SmtpServerPort"));
  GQXCPreferences::SetSmtpUserName(ReadText(kEmail, "SmtpUserName"));
  // Set by ReadSecret when the stored text was in the old scrambled form. The end of Load uses the
  // flag to decide whether the value must be stored again.
  bool oldSmtpForm = false;
  GQXCPreferences::SetSmtpPassword(ReadSecret(kEmail, "SmtpPassword", oldSmtpForm));
  GQXCPreferences::SetAdminEmailAddress(ReadText(kEmail, "AdminEmailAddress"));

  GQXCPreferences::SetApplicationUpdateNotification(ReadInt(kUpdate, "ApplicationUpdateNotification"));
  GQXCPreferences::SetSendEmailUpdateNotification(ReadInt(kUpdate, "SendEmailUpdateNotification"));
  GQXCPreferences::SetSendEmailChecked(ReadBool(kUpdate, "SendEmailUpdateChecked"));

  // Already stored as it is: taken without writing it back, unless it is in an earlier version's
  // scrambled form.
  bool oldLockForm = false;
  mLockPassword = ReadSecret(kGeneral, "UniqueIdentifier", oldLockForm);
  // A new generation at each load, so the lock state text differs after a restart even when the
  // password is the same.
  mLockGeneration = NewGeneration();
  GQXCPreferences::SetFileDoneWritingCheck(ReadBool(kGeneral, "FileDoneWritingCheck"));

  GQXCUserInformation::SetUserInfoName(ReadText(kUserInfo, "Name"));
  GQXCUserInformation::SetUserInfoCompany(ReadText(kUserInfo, "Company"));
  GQXCUserInformation::SetUserInfoStreet(ReadText(kUserInfo, "Street"));
  GQXCUserInformation::SetUserInfoCity(ReadText(kUserInfo, "City"));
  GQXCUserInformation::SetUserInfoState(ReadText(kUserInfo, "State"));
  GQXCUserInformation::SetUserInfoCountry(ReadText(kUserInfo, "Country"));
  GQXCUserInformation::SetUserInfoPostalCode(ReadText(kUserInfo, "PostalCode"));
  GQXCUserInformation::SetUserInfoPhone(ReadText(kUserInfo, "Phone"));
  GQXCUserInformation::SetUserInfoFax(ReadText(kUserInfo, "Fax"));
  GQXCUserInformation::SetUserInfoEmail(ReadText(kUserInfo, "Email"));
  GQXCUserInformation::SetUserInfoMessage(ReadText(kUserInfo, "Message"));

  // An earlier version kept the secrets only scrambled: they are sealed now, once.
  if (!oldSmtpForm && !oldLockForm) return;
  // Stores the clear value again through StoreSecret, which seals it. Done after the rest of the
  // load, so a failure here does not keep other settings from being read.
  if (oldSmtpForm) StoreSecret(kEmail, "SmtpPassword", GetSmtpPassword());
  if (oldLockForm) StoreSecret(kGeneral, "UniqueIdentifier", mLockPassword);
  // A failed flush is logged and the engine continues with the values in memory. If the old form
  // is still in the file, the next start finds it and converts it again.
  try {
    GPrefs::FlushAll();
  } catch (const GException& exception) {
    GQXCLogSupport::LogException(exception, GString("GQXEPreferences::Load"));
  }
}

// Loads in three steps: the object type, then the eleven attributes through the base setters, and
// last the overrides and engine types, which are written directly into the records. The type must
// come first because it decides whether the other record has keys of its own to read.
void GQXEPreferences::LoadColorManagement() {
  const int32_t objectType = ConvertFromObjectTypeBufferToEnum(ReadText(kColor, "CMObjectType"));
  GQXCPreferences::SetColorManagementObjectType(objectType);
  const bool both = objectType != GQXCColorManagementSettings::kAllObjectsSame;
  for (int attribute = 0; attribute < kAttributeCount; ++attribute) {
    for (int32_t kind : {kImage, kOther}) {
      // With all objects the same the base setters mirror the image values into the other record.
      if (kind == kOther && !both) continue;
      // With separate settings, the attribute kTargetRGB reads "Image_Target_RGB" and then
      // "Other_Target_RGB".
      const std::string key = ColorKey(kColorNames[attribute], kind);
      switch (attribute) {
        case kEnabled:
          GQXCPreferences::SetColorManagementEnabled(ReadBool(kColor, key.c_str()), kind);
          break;
        case kSameAsSource:
          GQXCPreferences::SetColorManagementSameAsSource(ReadBool(kColor, key.c_str()), kind);
          break;
        case kSourceGray:
          GQXCPreferences::SetColorManagementSourceGray(ReadPath(kColor, key.c_str()), kind);
          break;
        case kTargetGray:
          GQXCPreferences::SetColorManagementTargetGray(ReadPath(kColor, key.c_str()), kind);
          break;
        case kSourceRGB:
          GQXCPreferences::SetColorManagementSourceRGB(ReadPath(kColor, key.c_str()), kind);
          break;
        case kTargetRGB:
          GQXCPreferences::SetColorManagementTargetRGB(ReadPath(kColor, key.c_str()), kind);
          break;
        case kSourceCMYK:
          GQXCPreferences::SetColorManagementSourceCMYK(ReadPath(kColor, key.c_str()), kind);
          break;
        case kTargetCMYK:
          GQXCPreferences::SetColorManagementTargetCMYK(ReadPath(kColor, key.c_str()), kind);
          break;
        case kSourceLab:
          GQXCPreferences::SetColorManagementSourceLab(ReadPath(kColor, key.c_str()), kind);
          break;
        case kTargetLab:
          GQXCPreferences::SetColorManagementTargetLab(ReadPath(kColor, key.c_str()), kind);
          break;
        // Stands for kRenderingIntent. A new attribute needs its own case, since without one it
        // would be read here as a rendering intent.
        default:
          GQXCPreferences::SetColorManagementRenderingIntent(
              ConvertFromRenderingIntentBufferToEnum(ReadText(kColor, key.c_str())), kind);
          break;
      }
    }
  }
  bool written = false;
  // Returns whether the key stands at the system level, and writes the given value there when it
  // does not. A default does not count as present, so the lookup names the level.
  auto present = [&written](const std::string& key, const GString& missingValue) {
    if (GPrefs::ContainsAt(kSystem, GBuffer(kColor), GBuffer(key.c_str()))) return true;
    StoreText(kSystem, kColor, key.c_str(), missingValue);
    written = true;
    return false;
  };
  for (int32_t kind : {kImage, kOther}) {
    // The overrides and the engine type are read for both records even when all objects are the
    // same, because they do not pass through the mirroring base setters.
    GQXCColorManagementObject& data = kind == kOther ? GetColorManagementSettings().GetOtherData()
                                                     : GetColorManagementSettings().GetImageData();
    const std::string source = ColorKey("Source_Override", kind);
    const std::string target = ColorKey("Target_Override", kind);
    const std::string engine = ColorKey(kEngineTypeKey, kind);
    // The order around && matters: a missing key is first written as "false", and the result is
    // then false without a read.
    data.mOverrideSource = present(source, GString("false")) && ReadBool(kColor, source.c_str());
    data.mOverrideTarget = present(target, GString("false")) && ReadBool(kColor, target.c_str());
    data.mEngineType = present(engine, GString("PlatformEngine"))
                           ? ConvertEngineTypeFromEnumToBuffer(ReadText(kColor, engine.c_str()))
                           : static_cast<int32_t>(GQXCColorManagementObject::kPlatformEngine);
  }
  // The keys a file lacked reach the disk now, so a fresh engine leaves a complete file behind.
  if (written) GPrefs::FlushAll();
}

// --- scrambled values ------------------------------------------------------------------------

GString GQXEPreferences::Unscramble(const GString& stored) {
  // Decodes pairs of hexadecimal digits into bytes, undoes the scrambling byte by byte and reads
  // the result as UTF-8. For "4A 6>" the blank is skipped, 4 and 10 give 74, and the single 6 is
  // completed with 0 to give 96.
  const GBuffer text = stored.ToUTF8();
  std::string bytes;
  int high = -1;
  for (int i = 0; i < text.Length(); ++i) {
    const char c = text.CStr()[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    // Marks the end of the data; whatever follows is not looked at, not even for bad characters.
    if (c == '>') break;
    const int digit = HexDigit(c);
    // Thrown for any other character. ReadSecret catches it and treats the setting as empty.
    if (digit < 0) throw GSimpleException(kMalformedScrambledValue);
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<char>(high * 16 + digit));
      high = -1;
    }
  }
  // An odd number of digits leaves one half pending. It counts as the high half of a last byte, so
  // 6 becomes 6 * 16 = 96.
  if (high >= 0) bytes.push_back(static_cast<char>(high * 16));
  // Runs after the decoding is complete, because the scrambling applies to whole bytes and not to
  // their digits.
  for (char& b : bytes) b = static_cast<char>(GScrambleOutputStream::Unscramble(static_cast<unsigned char>(b)));
  return GString::FromUTF8(bytes.data(), static_cast<int>(bytes.size()));
}

// Sorts a stored secret into three cases: empty text is no secret, unsealed text is the old
// scrambled form, and the rest is opened with the installation's key. A failure is logged and
// gives the empty text. outOldForm is true just for an old value that was read successfully.
GString GQXEPreferences::ReadSecret(const char* group, const char* key, bool& outOldForm) {
  outOldForm = false;
  const std::string stored = GUTF8String(ReadText(group, key));
  if (stored.empty()) return GString();
  if (!GQXESecretBox::IsSealed(stored)) {
    try {
      const GString clear = Unscramble(Text(stored));
      // The flag is set after Unscramble returns. If it throws, the flag stays false, so Load does
      // not replace the damaged value with an empty one.
      outOldForm = true;
      return clear;
    } catch (const GException& exception) {
      // A damaged value costs that setting only; the engine still starts.
      GQXCLogSupport::LogException(exception, GString("GQXEPreferences::Load"));
      return GString();
    }
  }
  std::string clear;
  std::string error;
  // The stored text is left alone on failure, and outOldForm stays false, so Load does not write
  // over a value it could not open.
  if (!mSecrets.Open(SecretName(group, key), stored, clear, error)) {
    LogSecretTrouble(error + " (" + SecretName(group, key) + ")", "GQXEPreferences::Load");
    return GString();
  }
  return Text(clear);
}

// Seals the value under its group and key name and stores the result at the system level. It
// neither marks nor flushes; the callers do what their setting needs.
void GQXEPreferences::StoreSecret(const char* group, const char* key, const GString& value) {
  std::string sealed;
  std::string error;
  // When sealing fails, the reason is logged and the value already in the store remains. The clear
  // text is not stored in its place.
  if (!mSecrets.Seal(SecretName(group, key), GUTF8String(value), sealed, error)) {
    LogSecretTrouble(error + " (" + SecretName(group, key) + ")", "GQXEPreferences::StoreSecret");
    return;
  }
  StoreText(kSystem, group, key, Text(sealed));
}

// --- the settings lock -------------------------------------------------------------------------

GString GQXEPreferences::GetLockState() const {
  // Empty means no lock. Otherwise the text is the marker followed by the generation: it shows
  // that a password is set and changes with a new one, without containing the password.
  if (mLockPassword.IsEmpty()) return GString();
  return GStringConcat(GQXCPasswordSetMarker(), Text(mLockGeneration));
}

// Without a lock any password passes, and no user is recorded. With one, a match records the user
// as unlocked and a mismatch withdraws an unlock the user already had.
bool GQXEPreferences::CheckLockPassword(const GString& password, long user) {
  if (mLockPassword.IsEmpty()) return true;
  const std::string typed = GUTF8String(password);
  const std::string real = GUTF8String(mLockPassword);
  // Compared in time that does not depend on where the texts differ (real is not empty here).
  unsigned char difference = typed.size() == real.size() ? 0 : 1;
  // Collects differing bits over the whole typed text. For "abc" and "abd" the last pair gives
  // 0x63 ^ 0x64 = 7, so it fails. The index wraps over the shorter real text: "abcabc" against
  // "abc" finds no differing byte, and it is the 1 from the unequal sizes that refuses it.
  for (size_t i = 0; i < typed.size(); ++i) difference |= static_cast<unsigned char>(typed[i] ^ real[i % real.size()]);
  if (difference == 0) {
    mUnlockedUsers.insert(user);
    return true;
  }
  // A wrong password locks this user again; the other users keep their state.
  mUnlockedUsers.erase(user);
  return false;
}

// Answers from the record that CheckLockPassword keeps. SetLockPassword empties it, so after a
// change users have to enter the new password.
bool GQXEPreferences::IsUnlockedFor(long user) const {
  return mLockPassword.IsEmpty() || mUnlockedUsers.count(user) != 0;
}

// --- the setters -----------------------------------------------------------------------------

void GQXEPreferences::Mark(uint32_t bit) {
  // The flag and the mask have separate lives: mModified says a flush is due, the mask says whom
  // to notify. A bit of 0 is allowed and means the value is saved without a notification.
  mModified = true;
  mChangeMask |= bit;
}

// The pattern shared by the four macros: leave an equal value alone, set the base, store, mark.
// The base is called by qualified name, since the plain name would call the setter itself again.
// What is stored is the getter's answer and not the argument, so the store holds whatever the base
// made of it.
#define QXE_TEXT_SETTER(Setter, Base, Getter, Group, Key, Bit) \
  void GQXEPreferences::Setter(const GString& value) {          \
    if (value == Getter()) return;                              \
    Base::Setter(value);                                        \
    StoreText(kSystem, Group, Key, Getter());                   \
    Mark(Bit);                                                  \
  }
// Goes through StorePath, so the folder variables are put in on the way. The group is fixed to the
// general one, since the three paths set this way live there.
#define QXE_PATH_SETTER(Setter, Getter, Key, Bit)        \
  void GQXEPreferences::Setter(const GPathName& value) { \
    if (value == Getter()) return;                       \
    GQXCPreferences::Setter(value);                      \
    StorePath(kSystem, kGeneral, Key, Getter());         \
    Mark(Bit);                                           \
  }
// The comparison at the top is what makes Assign cheap: an unchanged number is neither stored nor
// marked.
#define QXE_INT_SETTER(Setter, Getter, Group, Key, Bit) \
  void GQXEPreferences::Setter(int32_t value) {         \
    if (value == Getter()) return;                      \
    GQXCPreferences::Setter(value);                     \
    StoreInt(kSystem, Group, Key, Getter());            \
    Mark(Bit);                                          \
  }
// Takes the bit as a parameter like the others; the two history switches and the done-writing
// check pass 0 and so cause no request.
#define QXE_BOOL_SETTER(Setter, Getter, Group, Key, Bit) \
  void GQXEPreferences::Setter(bool value) {             \
    if (value == Getter()) return;                       \
    GQXCPreferences::Setter(value);                      \
    StoreBool(kSystem, Group, Key, Getter());            \
    Mark(Bit);                                           \
  }

// Several setters share one bit, so changing the name, street and phone together leads to one
// round of user information requests and not three. A key here must be spelled as in Load, or the
// value would be written and not found again.
QXE_TEXT_SETTER(SetUserInfoName, GQXCUserInformation, GetUserInfoName, kUserInfo, "Name", kUserInformationChanged)
QXE_TEXT_SETTER(SetUserInfoCompany, GQXCUserInformation, GetUserInfoCompany, kUserInfo, "Company",
                kUserInformationChanged)
QXE_TEXT_SETTER(SetUserInfoStreet, GQXCUserInformation, GetUserInfoStreet, kUserInfo, "Street",
                kUserInformationChanged)
QXE_TEXT_SETTER(SetUserInfoCity, GQXCUserInformation, GetUserInfoCity, kUserInfo, "City", kUserInformationChanged)
QXE_TEXT_SETTER(SetUserInfoState, GQXCUserInformation, GetUserInfoState, kUserInfo, "State", kUserInformationChanged)
QXE_TEXT_SETTER(SetUserInfoCountry, GQXCUserInformation, GetUserInfoCountry, kUserInfo, "Country",
                kUserInformationChanged)
QXE_TEXT_SETTER(SetUserInfoPostalCode, GQXCUserInformation, GetUserInfoPostalCode, kUserInfo, "PostalCode",
                kUserInformationChanged)
QXE_TEXT_SETTER(SetUserInfoPhone, GQXCUserInformation, GetUserInfoPhone, kUserInfo, "Phone", kUserInformationChanged)
QXE_TEXT_SETTER(SetUserInfoFax, GQXCUserInformation, GetUserInfoFax, kUserInfo, "Fax", kUserInformationChanged)
QXE_TEXT_SETTER(SetUserInfoEmail, GQXCUserInformation, GetUserInfoEmail, kUserInfo, "Email", kUserInformationChanged)
QXE_TEXT_SETTER(SetUserInfoMessage, GQXCUserInformation, GetUserInfoMessage, kUserInfo, "Message",
                kUserInformationChanged)

QXE_PATH_SETTER(SetTempProcessingFolder, GetTempProcessingFolder, "TempProcessingFolder", kTempFolderChanged)
QXE_PATH_SETTER(SetQuarantineBaseFolder, GetQuarantineBaseFolder, "QuarantineBaseFolder", kQuarantineFolderChanged)
QXE_PATH_SETTER(SetLogFolder, GetLogFolder, "LogFolder", kLogFolderChanged)
QXE_INT_SETTER(SetMeasurementUnit, GetMeasurementUnit, kGeneral, "MeasurementUnit", kMeasurementUnitChanged)
QXE_TEXT_SETTER(SetLanguage, GQXCPreferences, GetLanguage, kGeneral, "Language", kLanguageChanged)
QXE_INT_SETTER(SetFoldersTimeCheck, GetFoldersTimeCheck, kGeneral, "FoldersTimeCheck", kFoldersTimeCheckChanged)
QXE_INT_SETTER(SetProcessingDelay, GetProcessingDelay, kGeneral, "ProcessingDelay", kProcessingDelayChanged)
QXE_BOOL_SETTER(SetDeleteDaysCheck, GetDeleteDaysCheck, kFileCleanup, "DeleteDaysCheck", kFileCleaningChanged)
QXE_INT_SETTER(SetDeleteDaysValue, GetDeleteDaysValue, kFileCleanup, "DeleteDaysValue", kFileCleaningChanged)
QXE_BOOL_SETTER(SetDeleteMBCheck, GetDeleteMBCheck, kFileCleanup, "DeleteMBCheck", kFileCleaningChanged)
QXE_INT_SETTER(SetDeleteMBValue, GetDeleteMBValue, kFileCleanup, "DeleteMBValue", kFileCleaningChanged)
QXE_BOOL_SETTER(SetDeleteNumberCheck, GetDeleteNumberCheck, kFileCleanup, "DeleteNumberCheck", kFileCleaningChanged)
QXE_INT_SETTER(SetDeleteNumberValue, GetDeleteNumberValue, kFileCleanup, "DeleteNumberValue", kFileCleaningChanged)
QXE_INT_SETTER(SetDeleteFileTypes, GetDeleteFileTypes, kFileCleanup, "DeleteFileTypes", kFileCleaningChanged)
QXE_BOOL_SETTER(SetDeleteEmptySubfoldersCheck, GetDeleteEmptySubfoldersCheck, kFileCleanup,
                "DeleteEmptySubfoldersCheck", kFileCleaningChanged)
QXE_INT_SETTER(SetEventsDeleteDaysValue, GetEventsDeleteDaysValue, kLogCleanup, "EventsDeleteDaysValue",
               kLogCleaningChanged)
QXE_INT_SETTER(SetHistoryDeleteDaysValue, GetHistoryDeleteDaysValue, kLogCleanup, "HistoryDeleteDaysValue",
               kLogCleaningChanged)
QXE_BOOL_SETTER(SetHistoryLogging, GetHistoryLogging, kLogCleanup, "HistoryLogging", 0)
QXE_BOOL_SETTER(SetHistoryLoggingDetailed, GetHistoryLoggingDetailed, kLogCleanup, "HistoryLoggingDetailed", 0)
QXE_TEXT_SETTER(SetSmtpServerName, GQXCPreferences, GetSmtpServerName, kEmail, "SmtpServerName", kSmtpChanged)
QXE_INT_SETTER(SetSmtpServerPort, GetSmtpServerPort, kEmail, "SmtpServerPort", kSmtpChanged)
QXE_TEXT_SETTER(SetSmtpUserName, GQXCPreferences, GetSmtpUserName, kEmail, "SmtpUserName", kSmtpChanged)
QXE_TEXT_SETTER(SetAdminEmailAddress, GQXCPreferences, GetAdminEmailAddress, kEmail, "AdminEmailAddress",
                kAdminEmailChanged)
QXE_INT_SETTER(SetApplicationUpdateNotification, GetApplicationUpdateNotification, kUpdate,
               "ApplicationUpdateNotification", kUpdateNotificationChanged)
QXE_INT_SETTER(SetSendEmailUpdateNotification, GetSendEmailUpdateNotification, kUpdate, "SendEmailUpdateNotification",
               kEmailUpdateNotificationChanged)
QXE_BOOL_SETTER(SetSendEmailChecked, GetSendEmailChecked, kUpdate, "SendEmailUpdateChecked",
                kEmailUpdateNotificationChanged)
QXE_BOOL_SETTER(SetFileDoneWritingCheck, GetFileDoneWritingCheck, kGeneral, "FileDoneWritingCheck", 0)

#undef QXE_TEXT_SETTER
#undef QXE_PATH_SETTER
#undef QXE_INT_SETTER
#undef QXE_BOOL_SETTER

void GQXEPreferences::SetSmtpPassword(const GString& password) {
  // Written out by hand because the text macro would store the password in clear. The sealed form
  // goes to the store, while the base keeps the clear text for use.
  if (password == GetSmtpPassword()) return;
  GQXCPreferences::SetSmtpPassword(password);
  StoreSecret(kEmail, "SmtpPassword", GetSmtpPassword());
  Mark(kSmtpChanged);
}

// The lock password lives in this class and not in the base. The change sets no bit in
// mChangeMask, so SendNotifications does not report it.
void GQXEPreferences::SetLockPassword(const GString& password) {
  if (password == mLockPassword) return;
  mLockPassword = password;
  // Unlocks were given for the old password. Clearing them together with the new generation makes
  // both the user record and the lock state follow the change.
  mUnlockedUsers.clear();
  mLockGeneration = NewGeneration();
  StoreSecret(kGeneral, "UniqueIdentifier", mLockPassword);
  // Set before the flush and cleared after it, so if the flush throws, the flag stays and the
  // destructor tries once more.
  mModified = true;
  // The monitors enforce a new password at once; a killed engine must not fall back to the old one.
  GPrefs::FlushAll();
  mModified = false;
}

void GQXEPreferences::SetFontFolders(const GTable<GPathName>& folders) {
  if (folders.Equals(GetFontFolders())) return;
  // The base takes the list first, and the loop below stores what the base then holds.
  GQXCPreferences::SetFontFolders(folders);
  const GTable<GPathName>& stored = GetFontFolders();
  // The count limits what Load reads. Going from 3 folders to 2 rewrites "0_PathName" and
  // "1_PathName"; "2_PathName" is not removed here, but Load stops before it.
  StoreInt(kSystem, kFonts, "Count", stored.Count());
  for (int i = 0; i < stored.Count(); ++i)
    StorePath(kSystem, kFonts, (std::to_string(i) + "_PathName").c_str(), stored[i]);
  Mark(kFontFoldersChanged);
}

void GQXEPreferences::SetColorManagementObjectType(int32_t objectType) {
  // Besides avoiding a needless write, this keeps the base from mirroring the image record again
  // when the type stays the same.
  if (objectType == GetColorManagementObjectType()) return;
  GQXCPreferences::SetColorManagementObjectType(objectType);
  // Stored directly and not through StoreColorValue, because this key belongs to both records and
  // has no "Image_" or "Other_" prefix.
  StoreText(kSystem, kColor, "CMObjectType", ConvertFromObjectTypeEnumToBuffer(GetColorManagementObjectType()));
  Mark(kColorManagementChanged);
}

// The common end of the setters that belong to one record: it builds the prefixed key, stores the
// text and marks the colour bit. Callers convert their value to text first and have already ruled
// out an unchanged one.
void GQXEPreferences::StoreColorValue(const char* name, int32_t dataType, const GString& value) {
  StoreText(kSystem, kColor, ColorKey(name, dataType).c_str(), value);
  Mark(kColorManagementChanged);
}

void GQXEPreferences::SetColorManagementEnabled(bool enabled, int32_t dataType) {
  if (enabled == GetColorManagementEnabled(dataType)) return;
  GQXCPreferences::SetColorManagementEnabled(enabled, dataType);
  // Written as text because StoreColorValue takes text; ReadBool reads the same key when the
  // settings are loaded.
  StoreColorValue("CMEnabled", dataType, GString(GetColorManagementEnabled(dataType) ? "true" : "false"));
}

void GQXEPreferences::SetColorManagementSameAsSource(bool sameAsSource, int32_t dataType) {
  if (sameAsSource == GetColorManagementSameAsSource(dataType)) return;
  GQXCPreferences::SetColorManagementSameAsSource(sameAsSource, dataType);
  StoreColorValue("SameAsSource", dataType, GString(GetColorManagementSameAsSource(dataType) ? "true" : "false"));
}

// Same steps as the path macro, but for one of the two records. The path is stored with its folder
// variables, so the target RGB profile of the other objects ends up under "Other_Target_RGB" in a
// form that ReadPath can expand.
#define QXE_PROFILE_SETTER(Name, Key)                                                         \
  void GQXEPreferences::SetColorManagement##Name(const GPathName& path, int32_t dataType) {   \
    if (path == GetColorManagement##Name(dataType)) return;                                   \
    GQXCPreferences::SetColorManagement##Name(path, dataType);                                \
    StoreColorValue(Key, dataType, GQXEFolderVariables::Substitute(GetColorManagement##Name(dataType))); \
  }
QXE_PROFILE_SETTER(SourceGray, "Source_Gray")
QXE_PROFILE_SETTER(TargetGray, "Target_Gray")
QXE_PROFILE_SETTER(SourceRGB, "Source_RGB")
QXE_PROFILE_SETTER(TargetRGB, "Target_RGB")
QXE_PROFILE_SETTER(SourceCMYK, "Source_CMYK")
QXE_PROFILE_SETTER(TargetCMYK, "Target_CMYK")
QXE_PROFILE_SETTER(SourceLab, "Source_Lab")
QXE_PROFILE_SETTER(TargetLab, "Target_Lab")
#undef QXE_PROFILE_SETTER

void GQXEPreferences::SetColorManagementRenderingIntent(int32_t intent, int32_t dataType) {
  if (intent == GetColorManagementRenderingIntent(dataType)) return;
  GQXCPreferences::SetColorManagementRenderingIntent(intent, dataType);
  // The intent is stored by its name and not its number: 90003 is written as "Saturation".
  StoreColorValue("RenderingIntent", dataType,
                  ConvertFromRenderingIntentEnumToBuffer(GetColorManagementRenderingIntent(dataType)));
}

// Changes the record directly, without a base setter, so nothing is mirrored: the image and other
// records keep separate overrides even when all objects are the same. LoadColorManagement reads
// them in the same way.
void GQXEPreferences::SetSourceOverride(bool override, int32_t dataType) {
  GQXCColorManagementObject& data =
      dataType == kOther ? GetColorManagementSettings().GetOtherData() : GetColorManagementSettings().GetImageData();
  if (data.mOverrideSource == override) return;
  data.mOverrideSource = override;
  StoreColorValue("Source_Override", dataType, GString(override ? "true" : "false"));
}

// Works like SetSourceOverride on the target flag. Any data type other than kOther selects the
// image record, which agrees with the prefix ColorKey chooses.
void GQXEPreferences::SetTargetOverride(bool override, int32_t dataType) {
  GQXCColorManagementObject& data =
      dataType == kOther ? GetColorManagementSettings().GetOtherData() : GetColorManagementSettings().GetImageData();
  if (data.mOverrideTarget == override) return;
  data.mOverrideTarget = override;
  StoreColorValue("Target_Override", dataType, GString(override ? "true" : "false"));
}

void GQXEPreferences::SetEngineType(int32_t engine, int32_t dataType) {
  GQXCColorManagementObject& data =
      dataType == kOther ? GetColorManagementSettings().GetOtherData() : GetColorManagementSettings().GetImageData();
  if (data.mEngineType == engine) return;
  data.mEngineType = engine;
  // The converter used here takes the number and returns the text, so engine 3 is stored as
  // "LittleCMSEngine".
  StoreColorValue(kEngineTypeKey, dataType, ConvertEngineTypeFromBufferToEnum(engine));
}

void GQXEPreferences::SetColorManagementSettings(const GQXCColorManagementSettings& settings) {
  // A copy: the source may be this object's own settings, which the steps below change (the
  // object type first mirrors the image record onto the other).
  const GQXCColorManagementSettings source(settings);
  // Set before the values, because switching to all-objects-same afterwards would mirror the image
  // record over the other values just assigned.
  SetColorManagementObjectType(source.GetObjectType());
  const GQXCColorManagementObject& image = source.GetImageData();
  const GQXCColorManagementObject& other = source.GetOtherData();
  // For each attribute the image value goes first. With all objects the same, the base setter
  // copies an image value into the other record, so the reverse order would overwrite the other
  // value just set.
  SetColorManagementEnabled(image.mEnabled, kImage);
  SetColorManagementEnabled(other.mEnabled, kOther);
  SetColorManagementSameAsSource(image.mSameAsSource, kImage);
  SetColorManagementSameAsSource(other.mSameAsSource, kOther);
  SetColorManagementSourceGray(image.mSourceGray, kImage);
  SetColorManagementSourceGray(other.mSourceGray, kOther);
  SetColorManagementTargetGray(image.mTargetGray, kImage);
  SetColorManagementTargetGray(other.mTargetGray, kOther);
  SetColorManagementSourceRGB(image.mSourceRGB, kImage);
  SetColorManagementSourceRGB(other.mSourceRGB, kOther);
  SetColorManagementTargetRGB(image.mTargetRGB, kImage);
  SetColorManagementTargetRGB(other.mTargetRGB, kOther);
  SetColorManagementSourceCMYK(image.mSourceCMYK, kImage);
  SetColorManagementSourceCMYK(other.mSourceCMYK, kOther);
  SetColorManagementTargetCMYK(image.mTargetCMYK, kImage);
  SetColorManagementTargetCMYK(other.mTargetCMYK, kOther);
  SetColorManagementSourceLab(image.mSourceLab, kImage);
  SetColorManagementSourceLab(other.mSourceLab, kOther);
  SetColorManagementTargetLab(image.mTargetLab, kImage);
  SetColorManagementTargetLab(other.mTargetLab, kOther);
  SetColorManagementRenderingIntent(image.mRenderingIntent, kImage);
  SetColorManagementRenderingIntent(other.mRenderingIntent, kOther);
  // These last three pairs are not mirrored, so their place after the attributes is not
  // significant.
  SetSourceOverride(image.mOverrideSource, kImage);
  SetSourceOverride(other.mOverrideSource, kOther);
  SetTargetOverride(image.mOverrideTarget, kImage);
  SetTargetOverride(other.mOverrideTarget, kOther);
  SetEngineType(image.mEngineType, kImage);
  SetEngineType(other.mEngineType, kOther);
}

// Takes over a complete set of settings. Each value passes through its setter, so just the
// differences are stored and marked, and the flush comes once at the end. The lock password and
// the update-check dates are not part of it. The marks stay until SendNotifications is called.
void GQXEPreferences::Assign(const GQXCPreferences& other) {
  if (this == &other) return;
  SetTempProcessingFolder(other.GetTempProcessingFolder());
  SetQuarantineBaseFolder(other.GetQuarantineBaseFolder());
  SetLogFolder(other.GetLogFolder());
  SetMeasurementUnit(other.GetMeasurementUnit());
  SetLanguage(other.GetLanguage());
  SetFoldersTimeCheck(other.GetFoldersTimeCheck());
  SetProcessingDelay(other.GetProcessingDelay());
  SetDeleteDaysCheck(other.GetDeleteDaysCheck());
  SetDeleteDaysValue(other.GetDeleteDaysValue());
  SetDeleteMBCheck(other.GetDeleteMBCheck());
  SetDeleteMBValue(other.GetDeleteMBValue());
  SetDeleteNumberCheck(other.GetDeleteNumberCheck());
  SetDeleteNumberValue(other.GetDeleteNumberValue());
  SetDeleteFileTypes(other.GetDeleteFileTypes());
  SetDeleteEmptySubfoldersCheck(other.GetDeleteEmptySubfoldersCheck());
  SetEventsDeleteDaysValue(other.GetEventsDeleteDaysValue());
  SetHistoryDeleteDaysValue(other.GetHistoryDeleteDaysValue());
  SetHistoryLogging(other.GetHistoryLogging());
  SetHistoryLoggingDetailed(other.GetHistoryLoggingDetailed());
  SetFontFolders(other.GetFontFolders());
  // The object type first: switching to all-objects-same mirrors the image record.
  SetColorManagementSettings(other.GetColorManagementSettings());
  SetSmtpServerName(other.GetSmtpServerName());
  SetSmtpServerPort(other.GetSmtpServerPort());
  SetSmtpUserName(other.GetSmtpUserName());
  SetSmtpPassword(other.GetSmtpPassword());
  SetAdminEmailAddress(other.GetAdminEmailAddress());
  SetApplicationUpdateNotification(other.GetApplicationUpdateNotification());
  SetSendEmailUpdateNotification(other.GetSendEmailUpdateNotification());
  SetSendEmailChecked(other.GetSendEmailChecked());
  SetFileDoneWritingCheck(other.GetFileDoneWritingCheck());
  // Copies the user information part out of the other object. The qualified call on the next line
  // picks the base's Assign; the plain name would come back to this method's class.
  GQXCUserInformation information(other);
  GQXCUserInformation::Assign(information);
  // Nothing changed means no file is written. The flag may also come from a setter called earlier,
  // whose value is then flushed along.
  if (!mModified) return;
  GPrefs::FlushAll();
  // Reached when the flush succeeded. After an exception the flag remains set, and the destructor
  // flushes again.
  mModified = false;
}

// --- notifications ---------------------------------------------------------------------------

void GQXEPreferences::SendNotifications() {
  // Turns the changes collected since the last call into requests. Many of the requests carry no
  // value and read the current one when they run, so several changes of one setting before this
  // call need one notification.
  if (mChangeMask == 0) return;
  // Tests and clears in one step, so a change is announced by one call of SendNotifications. Given
  // several bits, it reports true when at least one is set.
  auto take = [this](uint32_t bits, const char* trace) {
    const bool set = (mChangeMask & bits) != 0;
    mChangeMask &= ~bits;
    if (set) GQXCDebugStream::Get() << "\t- " << trace << " has changed" << std::endl;
    return set;
  };
  const bool temp = take(kTempFolderChanged, "Temp folder");
  const bool quarantine = take(kQuarantineFolderChanged, "Quarantine folder");
  const bool logFolder = take(kLogFolderChanged, "Log folder");
  const bool unit = take(kMeasurementUnitChanged, "Measurement unit");
  const bool language = take(kLanguageChanged, "Language");
  const bool timeCheck = take(kFoldersTimeCheckChanged, "Folders time check");
  // The result is not used: this bit is cleared and traced, and no request belongs to it.
  take(kProcessingDelayChanged, "Processing delay");
  const bool fileCleaning = take(kFileCleaningChanged, "File cleaning");
  const bool logCleaning = take(kLogCleaningChanged, "Log cleaning");
  const bool userInfo = take(kUserInformationChanged, "User information");
  const bool fonts = take(kFontFoldersChanged, "Font folders");
  const bool colour = take(kColorManagementChanged, "Color management");
  const bool smtp = take(kSmtpChanged, "SMTP settings");
  const bool admin = take(kAdminEmailChanged, "Admin email address");
  // Two bits lead to the same request, so they are taken together and one request is queued even
  // when both settings changed.
  const bool update = take(kUpdateNotificationChanged | kEmailUpdateNotificationChanged, "Update notification");

  GQXCActivationQueue* queue = GetActivationQueue();
  if (queue != nullptr) {
    // One setting can concern several receivers. A new language queues three requests: the hot
    // folder check here and a language request each for LM and UM below. The mail server settings
    // also queue three, the administrator's address two.
    if (language) queue->Enqueue(new GQXEMethodRequest_CheckAllHotFolders);
    if (temp) queue->Enqueue(new GQXEMethodRequest_E_JM_Tempolder);
    if (quarantine) queue->Enqueue(new GQXEMethodRequest_E_JM_QuarantineFolder);
    if (smtp) queue->Enqueue(new GQXEMethodRequest_E_JM_SmptSettings);
    if (logFolder) queue->Enqueue(new GQXEMethodRequest_E_LM_LogFolder);
    if (unit) queue->Enqueue(new GQXEMethodRequest_E_LM_MeasurementUnit);
    if (language) queue->Enqueue(new GQXEMethodRequest_E_LM_Language);
    if (smtp) queue->Enqueue(new GQXEMethodRequest_E_LM_SmtpSettings);
    if (admin) queue->Enqueue(new GQXEMethodRequest_E_LM_AdminEmailAddress);
    if (logCleaning) queue->Enqueue(new GQXEMethodRequest_E_LM_LogCleaningParameters);
    if (userInfo) queue->Enqueue(new GQXEMethodRequest_E_LM_UserInformation);
    if (timeCheck) queue->Enqueue(new GQXEMethodRequest_E_FIM_FoldersTimeCheck);
    if (fileCleaning) queue->Enqueue(new GQXEMethodRequest_E_CL_CleaningParameters);
    if (smtp) queue->Enqueue(new GQXEMethodRequest_E_UM_SmtpSettings);
    if (update) queue->Enqueue(new GQXEMethodRequest_E_UM_ApplicationUpdateNotification);
    if (admin) queue->Enqueue(new GQXEMethodRequest_E_UM_AdminEmailAddress);
    if (userInfo) queue->Enqueue(new GQXEMethodRequest_E_UM_UserInformation);
    if (language) queue->Enqueue(new GQXEMethodRequest_E_UM_Language);
  }
  // Stands outside the queue test because the hot folders are updated by a direct call and not by
  // a request. Both flags go in one call, so a change of fonts and colours together updates them
  // once.
  if (fonts || colour) GQXEHotFolders::UpdateData(fonts, colour);
}

// --- update-check dates ------------------------------------------------------------------------

void GQXEPreferences::StoreLastUpdateCheck(const GDateTime& date) {
  // The date goes straight to the store and is flushed at once, without Mark. It is a record and
  // not a setting: nobody is notified, and mModified is left as it was.
  GPrefs::SetDate(kSystem, GBuffer(kUpdate), GBuffer("LastUpdateCheck"), date);
  GPrefs::FlushAll();
}

// Kept under its own key, so the time of the last check and that of the last notification can be
// changed independently.
void GQXEPreferences::StoreLastUpdateNotification(const GDateTime& date) {
  GPrefs::SetDate(kSystem, GBuffer(kUpdate), GBuffer("LastUpdateNotification"), date);
  GPrefs::FlushAll();
}

// Handled like the two dates above, with its own flush, so the date does not wait for the next
// change of a setting.
void GQXEPreferences::StoreFirstAttempt(const GDateTime& date) {
  GPrefs::SetDate(kSystem, GBuffer(kUpdate), GBuffer("FirstAttempt"), date);
  GPrefs::FlushAll();
}

// --- converters --------------------------------------------------------------------------------

GString GQXEPreferences::ConvertFromObjectTypeEnumToBuffer(int32_t objectType) {
  // The fallback is not in the table: an unknown type is written as "ObjectType Unknown", and
  // reading it back gives 920101.
  return EnumToText(kObjectTypes, objectType, "GQXEPreferences::ConvertFromObjectTypeEnumToBuffer", "inObjectType",
                    "ObjectType Unknown");
}

// Falls back to 920101, all objects the same. LoadColorManagement then reads the image keys and
// lets the base mirror them, so a damaged type still gives both records values.
int32_t GQXEPreferences::ConvertFromObjectTypeBufferToEnum(const GString& text) {
  return TextToEnum(kObjectTypes, text, "GQXEPreferences::ConvertFromObjectTypeBufferToEnum", 920101);
}

// Used for the defaults as well as for the setter, so both levels hold the same spelling of an
// intent.
GString GQXEPreferences::ConvertFromRenderingIntentEnumToBuffer(int32_t intent) {
  return EnumToText(kIntents, intent, "GQXEPreferences::ConvertFromRenderingIntentEnumToBuffer", "inRenderingIntent",
                    "RenderingIntent Unknown");
}

// An unknown text gives 90000, whose stored name is "ObjectDefined".
int32_t GQXEPreferences::ConvertFromRenderingIntentBufferToEnum(const GString& text) {
  return TextToEnum(kIntents, text, "GQXEPreferences::ConvertFromRenderingIntentBufferToEnum", 90000);
}

// Goes from number to text. An unknown number is stored as "PlatformEngine", which is in the
// table, so unlike the other two fallbacks it reads back without a log entry.
GString GQXEPreferences::ConvertEngineTypeFromBufferToEnum(int32_t engine) {
  return EnumToText(kEngines, engine, "GQXEPreferences::ConvertEngineTypeFromBufferToEnum", "inEngine",
                    "PlatformEngine");
}

// Goes from text to number and is the reverse of the method above. The fallback 1 is the row
// "PlatformEngine", the same choice as in the other direction.
int32_t GQXEPreferences::ConvertEngineTypeFromEnumToBuffer(const GString& text) {
  return TextToEnum(kEngines, text, "GQXEPreferences::ConvertEngineTypeFromEnumToBuffer", 1);
}

// --- the singleton -----------------------------------------------------------------------------

void SetPreferencesFolderName() {
  // The steps build on each other: the encoding is set before the store is initialised, and the
  // store is initialised before the preferences object is made, whose constructor already reads
  // and writes it.
  GPrefs::InitFileEncoding(GEncoding::GetUnicode());
  GString program("QuarrixServerEngine");
  // The name given above stays in use when there is no version information.
  if (const GVersionInfo* version = GVersionInfo::Get()) version->GetProgramName(program);
  // The file keeps the name of the product generation that introduced its format, whatever the
  // build's own version numbers, so the monitor and earlier installations find it.
  const int major = 8;
  const GBuffer name = program.ToUTF8();
  // The length is passed along with the pointer, and the number is appended directly to the
  // program name without a separator.
  const std::string product = "Quarrix Server/" + std::string(name.CStr(), static_cast<size_t>(name.Length())) +
                              std::to_string(major);
  // Opens the two levels this file works with: defaults for RegisterDefaults and system for the
  // setters.
  GPrefs::Initialize(Text(product), GPrefs::kDefaultsFlag | GPrefs::kSystemFlag);
  SetPreferences(new GQXEPreferences);
}

// Gives null when no preferences are installed, or when the installed object is of another class,
// so callers have to check the result.
GQXEPreferences* GetEnginePreferences() { return dynamic_cast<GQXEPreferences*>(GetPreferences()); }

void DestroyPreferences() {
  // Cleared before the store is shut down, because the destructor of GQXEPreferences may still
  // flush through GPrefs.
  SetPreferences(nullptr);
  GPrefs::Shutdown();
}
