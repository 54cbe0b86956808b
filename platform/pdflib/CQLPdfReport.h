// The PDF report: the report model laid out as text pages, built with qpdf.
#pragma once

#include "platform/pdflib/CQLibrary.h"

#include <string>

namespace cql {

struct CQLReport;
struct CQLReportLayout;

class CQLPdfReport {
 public:
  // Writes the report to target (through a temporary file); 3005 when it cannot be written.
  static CQL_Result Write(const CQLReport& report, const CQLReportLayout& layout, const std::string& applicationName,
                          const std::string& target, std::string& error);
};

}  // namespace cql
