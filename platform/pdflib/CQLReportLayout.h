// The layout of the PDF report: a key=value file of the library's own (format in README.md).
#pragma once

#include <array>
#include <string>

namespace cql {

struct CQLReportLayout {
  using Color = std::array<double, 3>;

  std::string name = "Default";
  std::string title;  // empty: the report title in the report's language
  double pageWidth = 595.28, pageHeight = 841.89, margin = 48;
  std::string font = "Helvetica";  // Helvetica or Courier, with its bold face for headings
  double fontSize = 9, headingFontSize = 12, titleFontSize = 16, lineSpacing = 1.3;
  Color textColor{0, 0, 0}, headingColor{0.1, 0.2, 0.45}, errorColor{0.75, 0, 0}, warningColor{0.7, 0.45, 0},
      fixColor{0, 0.45, 0}, failureColor{0.55, 0, 0.55};
  bool showDocumentInfo = true, showSummary = true, showHits = true, showFixes = true, showUserInformation = true,
       showComment = true, showPageNumbers = true;

  // False with a description when the text is not a valid layout; the layout is then unchanged.
  static bool Parse(const std::string& text, CQLReportLayout& layout, std::string& error);
  static bool Load(const std::string& path, CQLReportLayout& layout, std::string& error);
};

}  // namespace cql
