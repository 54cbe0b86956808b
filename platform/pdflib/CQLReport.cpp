/*
 * Formats a page size given in points in the chosen unit: 595 by 842 with unit 5 gives "209.9 x
 * 297.0 mm".
 */
#include "platform/pdflib/CQLReport.h"

#include <cstdio>

namespace cql {

std::string FormatSize(double width, double height, int32_t unit) {
  static const struct {
    const char* name;
    double points;
    const char* format;
  } kUnits[] = {{"pt", 1.0, "%.1f x %.1f %s"},
                {"pc", 12.0, "%.2f x %.2f %s"},
                {"in", 72.0, "%.2f x %.2f %s"},
                {"cm", 72.0 / 2.54, "%.2f x %.2f %s"},
                {"mm", 72.0 / 25.4, "%.1f x %.1f %s"}};
  // Units count from 1; a number outside 1 to 5 falls back to points.
  const auto& u = kUnits[(unit >= 1 && unit <= 5) ? unit - 1 : 0];
  char buf[96];
  std::snprintf(buf, sizeof buf, u.format, width / u.points, height / u.points, u.name);
  return buf;
}

}  // namespace cql
