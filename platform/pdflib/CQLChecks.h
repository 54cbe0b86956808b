// The checks of a PDF profile, each on qpdf.
#pragma once

#include "platform/pdflib/CQLRuleFile.h"

class QPDFObjectHandle;

namespace cql {

class CQLDocument;
struct CQLReport;

class CQLChecks {
 public:
  // Checks that look at one page at a time run per page, the others once per document.
  static bool IsPageCheck(const CheckRule& rule);
  static void RunOnDocument(const CheckRule& rule, const std::string& group, CQLDocument& doc, CQLReport& report);
  static void RunOnPage(const CheckRule& rule, const std::string& group, QPDFObjectHandle page, int pageNumber,
                        CQLReport& report);
};

// True for a dictionary that is a JavaScript action or carries a script.
bool IsJavaScript(QPDFObjectHandle value);

}  // namespace cql
