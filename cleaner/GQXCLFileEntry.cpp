/*
 * Turns the record of one file into a line of quoted tokens and back, and takes the record's size
 * from the file itself. Refresh opens the file and keeps its size with the current moment; Format
 * writes kind, date and size in that order, and Parse reads them back by the same positions. Parse
 * first puts the record into its empty state, so a text it rejects leaves no values from before.
 */
#include "cleaner/GQXCLFileEntry.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/error/GException.h"
#include "base/file/GFile.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

namespace {

// The texts between double quotes, in order; an unterminated token ends the list.
std::vector<std::string> QuotedTokens(const GString& text) {
  const GBuffer bytes = text.ToUTF8();
  const std::string all(bytes.Length() == 0 ? "" : bytes.CStr(), static_cast<size_t>(bytes.Length()));
  std::vector<std::string> tokens;
  size_t pos = 0;
  for (;;) {
    const size_t open = all.find('"', pos);
    if (open == std::string::npos) break;
    const size_t close = all.find('"', open + 1);
    if (close == std::string::npos) break;
    // Backslashes have no meaning here: a quote opens or closes a token, so the text "4" "12"
    // gives 4 and 12, and whatever stands between the pairs is skipped.
    tokens.push_back(all.substr(open + 1, close - open - 1));
    pos = close + 1;
  }
  return tokens;
}

// A decimal number that fits 64 bits; false for anything else.
bool ParseInt64(const std::string& text, int64_t& value) {
  if (text.empty()) return false;
  // strtoll tells an overflow from a real limit value only through errno and does not clear it on
  // success, so an older error would make a good number fail.
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end == nullptr || *end != '\0') return false;
  value = parsed;
  return true;
}

}  // namespace

GDateTime GQXCLFileEntry::Now() {
  GDateTime now;
  now.SetZone(1, 0, 0);
  return now;
}

GQXCLFileEntry::GQXCLFileEntry() : mSize(0), mDate(Now()), mKind(0) {}

GQXCLFileEntry::GQXCLFileEntry(int64_t size, const GDateTime& date, int32_t kind)
    : mSize(size), mDate(date), mKind(kind) {}

void GQXCLFileEntry::Refresh(int32_t kind, const GPathName& file) {
  int64_t size = 0;
  try {
    GFile handle(file);
    size = handle.GetSize();
  } catch (const GException&) {
    size = 0;
  }
  mSize = size < 0 ? 0 : size;
  mDate = Now();
  mKind = kind;
}

GString GQXCLFileEntry::Format() const {
  GBuffer date;
  mDate.WritePdfDate(date);
  GString text("\"");
  text += GString(mKind);
  text += GString("\" \"");
  text += GString(date.CStr());
  text += GString("\" \"");
  text += GString(static_cast<long long>(mSize));
  text += GString("\"");
  return text;
}

void GQXCLFileEntry::Parse(const GString& text) {
  mSize = 0;
  mDate = Now();
  mKind = 0;
  const std::vector<std::string> tokens = QuotedTokens(text);
  int64_t kind = 0;
  if (tokens.empty() || !ParseInt64(tokens[0], kind) || !IsValidKind(static_cast<int32_t>(kind))) return;
  mKind = static_cast<int32_t>(kind);
  if (tokens.size() > 1) {
    GDateTime date;
    // A date that does not parse leaves the current moment set above, and the size is still read.
    if (date.ParsePdfDate(GBuffer(tokens[1].c_str())) != 0) mDate = date;
  }
  int64_t size = 0;
  // A negative size would make the folder's total lie; such an entry counts as empty.
  if (tokens.size() > 2 && ParseInt64(tokens[2], size) && size > 0) mSize = size;
}
