/*
 * Takes settings by number, checks them and keeps them in the configuration's members. A number or
 * flag out of range is refused and leaves what was stored, while a font folder, layout or colour
 * profile that cannot be found is stored all the same and answered with a warning. Rule files are
 * parsed as they are set, and RefreshRules parses them again once their stamp differs. Check goes
 * back to the disk for whatever rests on a file.
 */
#include "platform/pdflib/CQLConfiguration.h"

#include "platform/pdflib/CQLFileSystem.h"
#include "platform/pdflib/CQLReportLayout.h"
#include "platform/pdflib/CQLReportTexts.h"
#include "platform/pdflib/CQLRuleFile.h"

namespace cql {
namespace {

CQL_Result LoadEntry(CQLRuleEntry& entry, std::string& error) {
  std::shared_ptr<const CQLRuleFile> file;
  // The stamp is taken before the file is read: an edit that lands during the read leaves the
  // older stamp here, so the next RefreshRules sees a difference and loads again.
  const long long stamp = FileStamp(entry.path);
  const CQL_Result r = CQLRuleFile::Load(entry.path, file, error);
  // A failed load leaves the entry's file and stamp as they were, so the rules last read stay held
  // and the next refresh tries again.
  if (r != CQL_OK) return r;
  entry.file = std::move(file);
  entry.stamp = stamp;
  return CQL_OK;
}

// The first colour profile of enabled settings that is not a file, or "".
std::string MissingColorProfile(const CQLColorSettings& color) {
  if (!color.configured || !color.enabled) return "";
  for (const std::string& p : color.source)
    if (!p.empty() && !IsFile(p)) return p;
  if (!color.sameAsSource)
    for (const std::string& p : color.target)
      if (!p.empty() && !IsFile(p)) return p;
  return "";
}

}  // namespace

CQL_Result CQLConfiguration::SetLong(int32_t setting, int32_t value, std::string& error) {
  switch (setting) {
    case CQL_SETTING_MEASUREMENT_UNIT:
      if (value < 1 || value > 5) break;
      mUnit = value;
      return CQL_OK;
    case CQL_SETTING_VOUCHED_MODE:
      if (value != CQL_VOUCHED_MAKE && value != CQL_VOUCHED_KEEP && value != CQL_VOUCHED_REMOVE) break;
      mVouchedMode = value;
      return CQL_OK;
    case CQL_SETTING_ROLLBACK:
      if (value != CQL_ROLLBACK_ALLOWED && value != CQL_ROLLBACK_NOT_ALLOWED) break;
      mRollbackAllowed = value == CQL_ROLLBACK_ALLOWED;
      return CQL_OK;
    case CQL_SETTING_CLEAR_RULES:
      if (value == CQL_CLEAR_PROFILE) {
        mProfile = CQLRuleEntry();
        return CQL_OK;
      }
      if (value == CQL_CLEAR_ACTION_LISTS) {
        mActionLists.clear();
        return CQL_OK;
      }
      break;
    case CQL_SETTING_REPORT_LIMIT:
      if (value < 0) break;
      mReportLimit = value;
      return CQL_OK;
    default:
      error = "Setting " + std::to_string(setting) + " takes no number.";
      return CQL_ERR_UNKNOWN_SETTING;
  }
  error = "Value " + std::to_string(value) + " is not correct for setting " + std::to_string(setting) + ".";
  return CQL_ERR_ENUM_VALUE;
}

CQL_Result CQLConfiguration::SetBool(int32_t setting, int32_t value, std::string& error) {
  if (setting != CQL_SETTING_CHANGE_PROFILE) {
    error = "Setting " + std::to_string(setting) + " takes no flag.";
    return CQL_ERR_UNKNOWN_SETTING;
  }
  if (value != 0 && value != 1) {
    error = "A flag is 0 or 1, not " + std::to_string(value) + ".";
    return CQL_ERR_ENUM_VALUE;
  }
  mChangeProfile = value == 1;
  return CQL_OK;
}

CQL_Result CQLConfiguration::SetString(int32_t setting, const std::string& value, std::string& error) {
  if (setting == CQL_SETTING_LANGUAGE) {
    if (CQLReportTexts::IsSupported(value)) {
      mLanguage = value;
      return CQL_OK;
    }
    // The fallback replaces a language set earlier, so this warning does change the configuration.
    mLanguage = "enUS";
    error = "Language \"" + value + "\" is not supported; English is used.";
    return CQL_WARN_LANGUAGE;
  }
  if (setting >= CQL_SETTING_USER_NAME && setting <= CQL_SETTING_USER_MESSAGE) {
    // The offset from the first user setting is the index: the first goes to 0, the fourth to 3.
    // The run of settings must not be longer than kUserInfoCount, the size of the array.
    mUserInfo[setting - CQL_SETTING_USER_NAME] = value;
    return CQL_OK;
  }
  if (setting == CQL_SETTING_SESSION_COMMENT) {
    mSessionComment = value;
    return CQL_OK;
  }
  error = "Setting " + std::to_string(setting) + " takes no text.";
  return CQL_ERR_UNKNOWN_SETTING;
}

CQL_Result CQLConfiguration::SetPath(int32_t setting, const std::string& path, std::string& error) {
  switch (setting) {
    case CQL_SETTING_FONT_FOLDER:
      if (path.empty()) break;
      // Kept even when missing: Check tests the folder again and stops reporting it once it
      // exists.
      mFontFolders.push_back(path);
      if (IsFolder(path)) return CQL_OK;
      error = "Font folder " + path + " does not exist.";
      return CQL_WARN_FONT_FOLDER;
    case CQL_SETTING_ADD_RULES: {
      if (path.empty()) break;
      CQLRuleEntry entry;
      entry.path = path;
      // Loaded into a local entry first, so a file that fails leaves the present profile and lists
      // untouched. The test relies on CQL_OK being zero.
      if (const CQL_Result r = LoadEntry(entry, error)) return r;
      // The file's own first line says whether it is the profile or one more action list.
      if (entry.file->kind == CQLRuleFile::Kind::Profile)
        mProfile = std::move(entry);
      else
        mActionLists.push_back(std::move(entry));
      return CQL_OK;
    }
    case CQL_SETTING_REPORT_LAYOUT: {
      // The path is stored before the trial load, whose result is dropped; a layout that fails
      // stays set, and Check reports it again.
      mReportLayout = path;
      if (path.empty()) return CQL_OK;
      CQLReportLayout layout;
      if (CQLReportLayout::Load(path, layout, error)) return CQL_OK;
      return CQL_WARN_REPORT_LAYOUT;
    }
    default:
      error = "Setting " + std::to_string(setting) + " takes no path.";
      return CQL_ERR_UNKNOWN_SETTING;
  }
  error = "Setting " + std::to_string(setting) + " needs a path.";
  return CQL_ERR_INVALID_ARGUMENT;
}

CQL_Result CQLConfiguration::SetColorManagement(int32_t kind, const CQLColorSettings& settings, std::string& error) {
  // The intent is checked even for settings that are not enabled, and the default of 0 in
  // CQLColorSettings lies outside the range, so the caller must fill it in.
  if (kind < CQL_CM_IMAGES || kind > CQL_CM_ALL_OBJECTS || settings.renderingIntent < 5410001 ||
      settings.renderingIntent > 5410005 || settings.engine < -1 || settings.engine > 5) {
    error = "A colour management value is not correct.";
    return CQL_ERR_ENUM_VALUE;
  }
  CQLColorSettings& slot = mColor[kind - 1];
  slot = settings;
  slot.configured = true;
  const std::string missing = MissingColorProfile(slot);
  if (missing.empty()) return CQL_OK;
  error = "Colour profile " + missing + " does not exist.";
  return CQL_WARN_COLOR_PROFILE;
}

CQL_Result CQLConfiguration::RefreshRules(std::string& error) {
  auto refresh = [&](CQLRuleEntry& entry) -> CQL_Result {
    // Any difference counts, not just a newer time, so an older copy put back is read again too.
    if (entry.path.empty() || FileStamp(entry.path) == entry.stamp) return CQL_OK;
    return LoadEntry(entry, error);
  };
  // The first failure ends the refresh: entries before it keep their new rules, those after it
  // wait for the next call.
  if (const CQL_Result r = refresh(mProfile)) return r;
  for (CQLRuleEntry& list : mActionLists)
    if (const CQL_Result r = refresh(list)) return r;
  return CQL_OK;
}

std::vector<CQL_Result> CQLConfiguration::Check() const {
  std::vector<CQL_Result> codes;
  // Files are loaded into locals, so the rules in use stay as last read. Each failing item adds
  // its own code, so two missing font folders give the same code twice.
  std::string ignored;
  auto check = [&](const CQLRuleEntry& entry) {
    if (entry.path.empty()) return;
    std::shared_ptr<const CQLRuleFile> file;
    if (const CQL_Result r = CQLRuleFile::Load(entry.path, file, ignored)) codes.push_back(r);
  };
  check(mProfile);
  for (const CQLRuleEntry& list : mActionLists) check(list);
  if (!mReportLayout.empty()) {
    CQLReportLayout layout;
    if (!CQLReportLayout::Load(mReportLayout, layout, ignored)) codes.push_back(CQL_WARN_REPORT_LAYOUT);
  }
  for (const std::string& folder : mFontFolders)
    if (!IsFolder(folder)) codes.push_back(CQL_WARN_FONT_FOLDER);
  for (const CQLColorSettings& color : mColor)
    if (!MissingColorProfile(color).empty()) codes.push_back(CQL_WARN_COLOR_PROFILE);
  return codes;
}

}  // namespace cql
