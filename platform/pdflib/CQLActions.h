// The actions of an action list, each on qpdf.
#pragma once

#include "platform/pdflib/CQLRuleFile.h"

namespace cql {

class CQLDocument;
struct CQLReport;

class CQLActions {
 public:
  // Applies one action: a change counts as one fix, an action that cannot be applied as one
  // non-critical failure, an action with nothing to do counts nothing.
  static void Apply(const ActionRule& rule, const std::string& group, CQLDocument& doc, CQLReport& report);
};

}  // namespace cql
