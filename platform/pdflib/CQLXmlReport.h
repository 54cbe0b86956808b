// The XML report: the report model as UTF-8 XML (format in README.md).
#pragma once

#include <string>

namespace cql {

struct CQLReport;

class CQLXmlReport {
 public:
  static std::string ToXml(const CQLReport& report);
};

}  // namespace cql
