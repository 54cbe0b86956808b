/*
 * Fills dates from the system clock or from a PDF date text and writes them out as PDF or ISO
 * text. A zoneSign of 0 is written as UTC, also for a text that named no zone.
 */
#include "platform/pdflib/CQLDate.h"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace cql {

CQLDate CQLDate::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  CQLDate d;
  d.year = utc.tm_year + 1900;
  d.month = utc.tm_mon + 1;
  d.day = utc.tm_mday;
  d.hour = utc.tm_hour;
  d.minute = utc.tm_min;
  d.second = utc.tm_sec;
  return d;
}

bool CQLDate::FromPdfText(const std::string& text, CQLDate& date) {
  size_t i = text.compare(0, 2, "D:") == 0 ? 2 : 0;
  auto digits = [&](int count, int& out, int low, int high) {
    if (i + count > text.size()) return false;
    int v = 0;
    for (int k = 0; k < count; ++k) {
      const char c = text[i + k];
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return false;
    out = v;
    // The position moves only when a field is accepted; a refused field leaves both the position
    // and the default in out.
    i += count;
    return true;
  };
  CQLDate d;
  // With these defaults "D:2024" reads as 1 January 2024, 00:00:00.
  d.month = d.day = 1;
  if (!digits(4, d.year, 0, 9999)) return false;
  // Each further field is optional, but only from the end.
  if (digits(2, d.month, 1, 12) && digits(2, d.day, 1, 31) && digits(2, d.hour, 0, 23) && digits(2, d.minute, 0, 59) &&
      digits(2, d.second, 0, 59) && i < text.size()) {
    const char z = text[i++];
    if (z == 'Z') {
      d.zoneSign = 0;
    } else if (z == '+' || z == '-') {
      d.zoneSign = z == '+' ? 1 : -1;
      // "+02'30'" gives sign 1, hour 2 and minute 30; the apostrophe between them may be absent.
      if (digits(2, d.zoneHour, 0, 23)) {
        if (i < text.size() && text[i] == '\'') ++i;
        digits(2, d.zoneMinute, 0, 59);
      }
    }
  }
  date = d;
  return true;
}

std::string CQLDate::Format(const char* utc, const char* zoned) const {
  char buf[48];
  // Both formats must match their arguments: six numbers for UTC, and for a zone also the sign as
  // a character and two more numbers.
  if (zoneSign == 0)
    std::snprintf(buf, sizeof buf, utc, year, month, day, hour, minute, second);
  else
    std::snprintf(buf, sizeof buf, zoned, year, month, day, hour, minute, second, zoneSign > 0 ? '+' : '-', zoneHour,
                  zoneMinute);
  return buf;
}

std::string CQLDate::ToPdfText() const {
  return Format("D:%04d%02d%02d%02d%02d%02dZ", "D:%04d%02d%02d%02d%02d%02d%c%02d'%02d'");
}

std::string CQLDate::ToIsoText() const {
  return Format("%04d-%02d-%02dT%02d:%02d:%02dZ", "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d");
}

}  // namespace cql
