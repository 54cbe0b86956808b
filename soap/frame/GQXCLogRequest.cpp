/*
 * Builds a trace line from the time of the run and the collected text, and writes it to the debug
 * output.
 */
#include "soap/frame/GQXCLogRequest.h"

#include <cstdio>
#include <ctime>

#include "soap/frame/GQXCDebugOutput.h"

namespace {

GString PdfDateNowUtc() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // Stays in place when the clock or the conversion fails, so the line still begins with a
  // well-formed date.
  char text[64] = "D:19800101000000Z";
  if (now != static_cast<std::time_t>(-1) && gmtime_r(&now, &utc) != nullptr) {
    std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
  }
  return GString(text);
}

}  // namespace

GQXCLogRequest::~GQXCLogRequest() = default;

void GQXCLogRequest::Run() {
  GString line = PdfDateNowUtc();
  line += GString(" - ");
  line += mText;
  if (mLevel == -1)
    GQXCDebugOutput::Write(line);
  else
    GQXCDebugOutput::WriteAt(mLevel, line);
}
