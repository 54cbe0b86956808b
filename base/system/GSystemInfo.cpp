/*
 * Keeps the one installed system info object and builds the report's lines, all of whose text
 * passes through AppendText.
 */
#include "base/system/GSystemInfo.h"

#include <string>

#include "base/encoding/GEncoding.h"
#include "base/string/GString.h"

namespace {
GSystemInfo* sInstalled = nullptr;
}  // namespace

GSystemInfo* GSystemInfo::Get() { return sInstalled; }

void GSystemInfo::Set(GSystemInfo* info) {
  GSystemInfo* old = sInstalled;
  sInstalled = info;
  // Setting the installed object again must leave it alive.
  if (old != info) delete old;
}

void GSystemInfo::AppendText(GString& text, const GString& piece) {
  GBuffer ascii;
  // The trip through ASCII and back limits what is appended to characters that encoding has.
  piece.ConvertTo(ascii, GEncoding::GetASCII());
  text += GString(ascii, GEncoding::GetASCII());
}

void GSystemInfo::AppendLine(GString& text, const char* label, const GString& value) {
  AppendText(text, GString(label));
  AppendText(text, GString("\t"));
  AppendText(text, value);
  AppendText(text, GString("\n"));
}

void GSystemInfo::AppendLine(GString& text, const char* label, uint64_t value) {
  AppendLine(text, label, GString(std::to_string(value).c_str()));
}

// With label and value empty, only the tab and the line feed remain.
void GSystemInfo::AppendSectionEnd(GString& text) { AppendLine(text, "", GString("")); }
