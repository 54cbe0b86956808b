// One processing of a document: the action lists, then the PDF profile, with progress calls.
#pragma once

#include "platform/pdflib/CQLibrary.h"

#include <string>

namespace cql {

class CQLConfiguration;
class CQLDocument;
struct CQLReport;

struct CQLProgressSettings {
  CQL_ProgressCallback callback = nullptr;
  double startFraction = 0;
  double minimumStep = 0;
  int32_t maximumPageCalls = 0;
};

class CQLPreflight {
 public:
  // Fills the report; CQL_ERR_USER_ABORT when the callback asks to stop, or the code of a
  // profile or action list that can no longer be read.
  static CQL_Result Run(CQLDocument& doc, CQLConfiguration& config, int32_t mode, const CQLProgressSettings& progress,
                        CQLReport& report, std::string& error);
};

}  // namespace cql
