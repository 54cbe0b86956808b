#pragma once

#include "base/support/GSupportInfo.h"

class GString;

// The monitor's support report about the whole installation: the base report, the PDF library's
// version, and what each server process reports about itself. Every source is optional: one that
// cannot be read costs only its own section.
class GQXMTSupportInfo : public GSupportInfo {
 public:
  GQXMTSupportInfo() = default;
  ~GQXMTSupportInfo() override = default;

  // The full report.
  void GetReport(GString& text, bool shortReport) override;
  // Appends the report to the text.
  void WriteReport(GString& text);

  // The library section alone (for the report and its tests).
  static void WriteLibrarySection(GString& text);
  // The server processes' sections, in the report's order.
  static void WriteProcessSections(GString& text);
};
