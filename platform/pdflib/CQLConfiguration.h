// One processing configuration: the settings a caller sends, kept between documents.
#pragma once

#include "platform/pdflib/CQLibrary.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace cql {

class CQLRuleFile;

struct CQLColorSettings {
  bool configured = false;
  bool enabled = false;
  int32_t renderingIntent = 0;
  std::array<std::string, 4> source, target;  // gray, RGB, CMYK, Lab
  bool overrideSource = false, sameAsSource = false, overrideTarget = false;
  int32_t engine = -1;
};

// A profile or action list as the configuration holds it: the path the caller gave and the file
// as last read, so that an edited file is read again before the next document.
struct CQLRuleEntry {
  std::string path;
  std::shared_ptr<const CQLRuleFile> file;
  long long stamp = 0;  // modification time and size of the file when it was read
};

class CQLConfiguration {
 public:
  static constexpr int kUserInfoCount = 11;

  // Each returns the setting's code and, for an error, a description.
  CQL_Result SetLong(int32_t setting, int32_t value, std::string& error);
  CQL_Result SetBool(int32_t setting, int32_t value, std::string& error);
  CQL_Result SetString(int32_t setting, const std::string& value, std::string& error);
  CQL_Result SetPath(int32_t setting, const std::string& path, std::string& error);
  // kind is CQL_CM_IMAGES, CQL_CM_OTHER_OBJECTS or CQL_CM_ALL_OBJECTS.
  CQL_Result SetColorManagement(int32_t kind, const CQLColorSettings& settings, std::string& error);
  void RemoveCustomFontFolders() { mFontFolders.clear(); }

  // Reads again every profile and action list file that changed since it was read; the first
  // failing file's code, with its description.
  CQL_Result RefreshRules(std::string& error);
  // Every problem of the configuration as it stands, as codes.
  std::vector<CQL_Result> Check() const;

  int32_t mUnit = 1;  // 1 pt, 2 pica, 3 inch, 4 cm, 5 mm
  std::string mLanguage = "enUS";
  std::array<std::string, kUserInfoCount> mUserInfo;
  int32_t mVouchedMode = CQL_VOUCHED_KEEP;
  bool mRollbackAllowed = false;
  std::string mSessionComment;
  bool mChangeProfile = false;
  std::vector<std::string> mFontFolders;
  std::array<CQLColorSettings, 3> mColor;  // images, other objects, all objects
  CQLRuleEntry mProfile;                   // empty path: no profile
  std::vector<CQLRuleEntry> mActionLists;
  std::string mReportLayout;  // empty: the default layout
  int32_t mReportLimit = 0;
};

}  // namespace cql
