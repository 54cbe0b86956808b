// The report's own texts in the languages the library supports.
#pragma once

#include <string>

namespace cql {

enum class ReportText {
  Title,
  SingleLineTitle,
  Document,
  File,
  Date,
  Pages,
  Version,
  DocumentTitle,
  Job,
  Profile,
  NoProfile,
  ActionLists,
  None,
  Summary,
  Errors,
  Warnings,
  Fixes,
  Failures,
  NonCriticalFailures,
  Results,
  Page,
  WholeDocument,
  NoHits,
  More,
  UserInformation,
  Comment,
  SessionComment,
  ErrorCode,
  PageOf,
  EncryptedHint,
  CreatedBy,
  UserName,
  UserCompany,
  UserStreet,
  UserCity,
  UserState,
  UserCountry,
  UserPostalCode,
  UserPhone,
  UserFax,
  UserEmail,
  UserMessage,
  SeverityError,
  SeverityWarning,
  SeverityFailure,
  SeverityNonCritical,
  Count
};

class CQLReportTexts {
 public:
  static int LanguageCount();
  static const char* Code(int index);  // "enUS"
  static const char* Name(int index);  // "English", in UTF-8
  static bool IsSupported(const std::string& code);
  // The text in the language, English for an unknown language.
  static const char* Get(const std::string& language, ReportText text);
};

}  // namespace cql
