// Calendar dates as PDF date texts ("D:YYYYMMDDHHmmSS+HH'mm'") and as the library's date blocks.
#pragma once

#include <string>

namespace cql {

struct CQLDate {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int zoneSign = 0, zoneHour = 0, zoneMinute = 0;

  static CQLDate Now();  // UTC
  // Reads a PDF date text; missing trailing fields take their defaults. False when not one.
  static bool FromPdfText(const std::string& text, CQLDate& date);
  std::string ToPdfText() const;
  std::string ToIsoText() const;  // "2024-05-01T12:00:00Z" or with an offset

 private:
  std::string Format(const char* utc, const char* zoned) const;
};

}  // namespace cql
