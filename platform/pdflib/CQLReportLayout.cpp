/*
 * Reads a report layout from key=value text. Load reads the file up to a size limit and hands the
 * text to Parse, which splits it into lines and passes each value to the setter of its key. The
 * helpers throw LayoutError on a bad value; Parse catches it and turns it into a message with a
 * line number, so it does not leave this code. The caller's layout changes only when the whole
 * text has been accepted.
 */
#include "platform/pdflib/CQLReportLayout.h"

#include "platform/pdflib/CQLText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace cql {
namespace {

constexpr std::streamoff kMaxLayoutBytes = 64 * 1024;

struct LayoutError {
  std::string text;
};

// Carriage returns go too, so files with CRLF line ends read the same. Text of blanks alone
// becomes empty.
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The whole value must be a number, so "12pt" is refused. errno is cleared first because strtod
// sets it on a range error but does not reset it on success. The isfinite test is needed for
// "nan", which would pass both range comparisons.
double Number(const std::string& key, const std::string& value, double low, double high) {
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  if (value.empty() || end != value.c_str() + value.size() || errno != 0 || !std::isfinite(v) || v < low || v > high)
    throw LayoutError{key + " must be a number from " + std::to_string(low) + " to " + std::to_string(high)};
  return v;
}

// Case does not matter here, unlike in keys, which must match exactly.
bool Flag(const std::string& key, const std::string& value) {
  const std::string v = AsciiLower(value);
  if (v == "true" || v == "yes" || v == "1") return true;
  if (v == "false" || v == "no" || v == "0") return false;
  throw LayoutError{key + " must be true or false"};
}

// The parts are separated by white space, as in "1 0 0.5". A missing or a fourth part is an error,
// and so is "1,0,0", which arrives as one part that is not a number.
CQLReportLayout::Color ColorOf(const std::string& key, const std::string& value) {
  std::stringstream in(value);
  CQLReportLayout::Color c{};
  std::string part;
  for (double& channel : c) {
    if (!(in >> part)) throw LayoutError{key + " needs three numbers from 0 to 1"};
    channel = Number(key, part, 0, 1);
  }
  if (in >> part) throw LayoutError{key + " needs three numbers from 0 to 1"};
  return c;
}

}  // namespace

bool CQLReportLayout::Parse(const std::string& text, CQLReportLayout& result, std::string& error) {
  CQLReportLayout layout;
  // One entry for each key that sets a field; a new key needs an entry here. The setters write to
  // the local layout, and a key that is not given leaves its field at the default.
  std::map<std::string, std::function<void(const std::string&)>> setters = {
      {"Name", [&](const std::string& v) { layout.name = v; }},
      {"Title", [&](const std::string& v) { layout.title = v; }},
      {"PageWidth", [&](const std::string& v) { layout.pageWidth = Number("PageWidth", v, 144, 14400); }},
      {"PageHeight", [&](const std::string& v) { layout.pageHeight = Number("PageHeight", v, 144, 14400); }},
      {"Margin", [&](const std::string& v) { layout.margin = Number("Margin", v, 0, 288); }},
      {"Font",
       [&](const std::string& v) {
         if (v != "Helvetica" && v != "Courier") throw LayoutError{"Font is Helvetica or Courier"};
         layout.font = v;
       }},
      {"FontSize", [&](const std::string& v) { layout.fontSize = Number("FontSize", v, 4, 72); }},
      {"HeadingFontSize", [&](const std::string& v) { layout.headingFontSize = Number("HeadingFontSize", v, 4, 72); }},
      {"TitleFontSize", [&](const std::string& v) { layout.titleFontSize = Number("TitleFontSize", v, 4, 72); }},
      {"LineSpacing", [&](const std::string& v) { layout.lineSpacing = Number("LineSpacing", v, 1, 3); }},
      {"TextColor", [&](const std::string& v) { layout.textColor = ColorOf("TextColor", v); }},
      {"HeadingColor", [&](const std::string& v) { layout.headingColor = ColorOf("HeadingColor", v); }},
      {"ErrorColor", [&](const std::string& v) { layout.errorColor = ColorOf("ErrorColor", v); }},
      {"WarningColor", [&](const std::string& v) { layout.warningColor = ColorOf("WarningColor", v); }},
      {"FixColor", [&](const std::string& v) { layout.fixColor = ColorOf("FixColor", v); }},
      {"FailureColor", [&](const std::string& v) { layout.failureColor = ColorOf("FailureColor", v); }},
      {"ShowDocumentInfo", [&](const std::string& v) { layout.showDocumentInfo = Flag("ShowDocumentInfo", v); }},
      {"ShowSummary", [&](const std::string& v) { layout.showSummary = Flag("ShowSummary", v); }},
      {"ShowHits", [&](const std::string& v) { layout.showHits = Flag("ShowHits", v); }},
      {"ShowFixes", [&](const std::string& v) { layout.showFixes = Flag("ShowFixes", v); }},
      {"ShowUserInformation",
       [&](const std::string& v) { layout.showUserInformation = Flag("ShowUserInformation", v); }},
      {"ShowComment", [&](const std::string& v) { layout.showComment = Flag("ShowComment", v); }},
      {"ShowPageNumbers", [&](const std::string& v) { layout.showPageNumbers = Flag("ShowPageNumbers", v); }},
  };
  // Holds each key met so far, both to refuse repeats and to check the required keys at the end.
  std::set<std::string> seen;
  std::stringstream in(text);
  std::string line;
  int number = 0;
  try {
    while (std::getline(in, line)) {
      ++number;
      // A UTF-8 byte order mark would otherwise become part of the first key and make it unknown.
      if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
      line = Trim(line);
      // Comments take a whole line; a # further along belongs to the value.
      if (line.empty() || line[0] == '#' || line[0] == ';') continue;
      // Splits at the first equals sign, so "Title = A=B" gives the value "A=B".
      const size_t eq = line.find('=');
      if (eq == std::string::npos) throw LayoutError{"not of the form key=value"};
      const std::string key = Trim(line.substr(0, eq));
      const std::string value = Trim(line.substr(eq + 1));
      if (!IsValidUtf8(value)) throw LayoutError{"the value is not valid UTF-8"};
      if (!seen.insert(key).second) throw LayoutError{key + " is given twice"};
      if (key == "Type") {
        if (value != "ReportLayout") throw LayoutError{"Type must be ReportLayout"};
      } else if (key == "Version") {
        if (value != "1") throw LayoutError{"layout version " + value + " is not supported"};
      } else {
        const auto setter = setters.find(key);
        if (setter == setters.end()) throw LayoutError{"unknown key " + key};
        setter->second(value);
      }
    }
    // These checks need the whole text: keys may come in any order, and the margin may be given
    // before or after the page size.
    if (!seen.count("Type") || !seen.count("Version") || !seen.count("Name"))
      throw LayoutError{"Type, Version and Name are required"};
    if (layout.name.empty()) throw LayoutError{"Name must not be empty"};
    // At least 72 points must remain each way. A page 144 wide passes with a margin of 36, which
    // leaves 72, but not with 40, which leaves 64.
    if (layout.pageWidth - 2 * layout.margin < 72 || layout.pageHeight - 2 * layout.margin < 72)
      throw LayoutError{"the margins leave no room for text"};
  } catch (const LayoutError& e) {
    // For the checks after the loop, this is the number of the last line read.
    error = "line " + std::to_string(number) + ": " + e.text;
    return false;
  }
  result = layout;
  return true;
}

bool CQLReportLayout::Load(const std::string& path, CQLReportLayout& layout, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "Report layout " + path + " cannot be read (" + std::strerror(errno) + ").";
    return false;
  }
  // Asks for one byte more than the limit, so that a file that is too long shows itself: 65536
  // bytes pass, 65537 do not. A shorter file ends the read early, and gcount tells how much
  // arrived.
  std::string text(static_cast<size_t>(kMaxLayoutBytes) + 1, '\0');
  in.read(&text[0], kMaxLayoutBytes + 1);
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > static_cast<size_t>(kMaxLayoutBytes)) {
    error = "Report layout " + path + " is not a report layout.";
    return false;
  }
  if (!Parse(text, layout, error)) {
    error = "Report layout " + path + ", " + error + ".";
    return false;
  }
  return true;
}

}  // namespace cql
