// What one processing found: the report model that the PDF and XML reports are written from.
#pragma once

#include "platform/pdflib/CQLDate.h"
#include "platform/pdflib/CQLRuleFile.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace cql {

struct CQLHit {
  Severity severity = Severity::Error;
  std::string rule;   // the check or action keyword
  std::string group;  // identifies the rule line, so that the report limit counts per rule
  int page = 0;       // 1-based; 0 for the whole document
  std::string message;
};

struct CQLReport {
  // A report of a file that could not be opened states only the error.
  bool singleLine = false;
  int32_t errorCode = 0;
  int32_t mode = 0;
  std::string errorText;

  std::string filePath;
  CQLDate date;
  std::string language = "enUS";
  int32_t unit = 1;
  int32_t limit = 0;  // hits listed per rule in the PDF report, 0 = all
  std::string applicationName;
  std::string jobName, jobComment;

  std::string profileName, profilePath;
  std::vector<std::pair<std::string, std::string>> actionLists;  // name, path

  int pageCount = 0;
  std::string pdfVersion, title;

  std::array<int, kSeverityCount> counts{};
  std::vector<CQLHit> hits;

  std::array<std::string, 11> userInfo;
  std::string sessionComment;

  std::string linkTarget;  // hits link to pages of this file; empty: no links

  void Add(Severity severity, const std::string& rule, const std::string& group, int page, const std::string& message) {
    hits.push_back({severity, rule, group, page, message});
    ++counts[static_cast<int>(severity)];
  }
  std::string FileName() const {
    const size_t slash = filePath.find_last_of('/');
    return slash == std::string::npos ? filePath : filePath.substr(slash + 1);
  }
};

// Unit names and conversions of the measurement unit setting (1 pt .. 5 mm).
std::string FormatSize(double widthPoints, double heightPoints, int32_t unit);

}  // namespace cql
