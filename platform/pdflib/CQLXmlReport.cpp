/*
 * Builds the XML report as one string in memory from a filled CQLReport; writing it to a file is
 * left to the caller. ToXml adds the elements in a fixed order, and the values from the report
 * pass through Escape, for attributes by way of Attr. Optional parts such as Link, Job and Profile
 * are left out when the report has nothing for them, while Hits and Fixes then appear as empty
 * elements.
 */
#include "platform/pdflib/CQLXmlReport.h"

#include "platform/pdflib/CQLReport.h"
#include "platform/pdflib/CQLText.h"

namespace cql {
namespace {

// Escapes for text and attribute values. Texts from documents may hold any bytes: invalid UTF-8
// becomes U+FFFD, and the characters XML 1.0 cannot carry (control characters, U+FFFE and U+FFFF)
// are dropped, so that the report always parses.
std::string Escape(const std::string& raw) {
  const std::string text = ToValidUtf8(raw);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // U+FFFE and U+FFFF are EF BF BE and EF BF BF in UTF-8. The replacement character that
    // ToValidUtf8 puts in is EF BF BD, so it passes.
    if (c == '\xEF' && i + 2 < text.size() && text[i + 1] == '\xBF' && (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
      i += 2;
      continue;
    }
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      // Written as character references because a parser turns a raw tab or line end in an
      // attribute value into a space.
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        // The cast matters where char is signed: the bytes of a multi-byte character would be
        // negative there and be dropped.
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
  }
  return out;
}

std::string Attr(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + Escape(value) + "\"";
}

const char* SeverityName(Severity s) {
  switch (s) {
    case Severity::Error:
      return "error";
    case Severity::Warning:
      return "warning";
    case Severity::Fix:
      return "fix";
    case Severity::Failure:
      return "failure";
    case Severity::NonCriticalFailure:
      return "noncritical";
  }
  // Reached only for a value that is none of the enumerators above.
  return "error";
}

}  // namespace

std::string CQLXmlReport::ToXml(const CQLReport& r) {
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  x += "<PreflightReport" + Attr("version", "1") + Attr("language", r.language) + Attr("date", r.date.ToIsoText()) +
       ">\n";
  x += "  <Document" + Attr("path", r.filePath) + Attr("name", r.FileName());
  // A single-line report is made without a document, so it has no page count, version or title to
  // give.
  if (!r.singleLine)
    x += Attr("pages", std::to_string(r.pageCount)) + Attr("pdfVersion", r.pdfVersion) + Attr("title", r.title);
  x += "/>\n";
  if (!r.linkTarget.empty()) x += "  <Link" + Attr("target", r.linkTarget) + "/>\n";
  if (!r.jobName.empty() || !r.jobComment.empty())
    x += "  <Job" + Attr("name", r.jobName) + Attr("comment", r.jobComment) + "/>\n";
  if (r.singleLine)
    x += "  <Error" + Attr("code", std::to_string(r.errorCode)) + Attr("mode", std::to_string(r.mode)) + ">" +
         Escape(r.errorText) + "</Error>\n";
  if (!r.profilePath.empty()) x += "  <Profile" + Attr("name", r.profileName) + Attr("path", r.profilePath) + "/>\n";
  if (!r.actionLists.empty()) {
    x += "  <ActionLists>\n";
    for (const auto& list : r.actionLists)
      x += "    <ActionList" + Attr("name", list.first) + Attr("path", list.second) + "/>\n";
    x += "  </ActionLists>\n";
  }
  // The severity's number is its index in counts; CQL_GetReportStatsForReport reads the same array
  // by plain indexes.
  const auto count = [&](Severity s) { return std::to_string(r.counts[static_cast<int>(s)]); };
  x += "  <Summary" + Attr("errors", count(Severity::Error)) + Attr("warnings", count(Severity::Warning)) +
       Attr("fixes", count(Severity::Fix)) + Attr("failures", count(Severity::Failure)) +
       Attr("nonCriticalFailures", count(Severity::NonCriticalFailure)) + "/>\n";
  // r.hits holds hits and fixes mixed. One pass sorts them into two texts, and each keeps the
  // order they had in the report.
  std::string hits, fixes;
  for (const CQLHit& h : r.hits) {
    std::string& into = h.severity == Severity::Fix ? fixes : hits;
    into += std::string("    <") + (h.severity == Severity::Fix ? "Fix" : "Hit") +
            (h.severity == Severity::Fix ? "" : Attr("severity", SeverityName(h.severity))) + Attr("rule", h.rule) +
            Attr("page", std::to_string(h.page)) + ">" + Escape(h.message) + "</" +
            (h.severity == Severity::Fix ? "Fix" : "Hit") + ">\n";
  }
  x += hits.empty() ? "  <Hits/>\n" : "  <Hits>\n" + hits + "  </Hits>\n";
  x += fixes.empty() ? "  <Fixes/>\n" : "  <Fixes>\n" + fixes + "  </Fixes>\n";
  static const char* const kUserKeys[] = {"name",       "company", "street", "city",  "state",  "country",
                                          "postalCode", "phone",   "fax",    "email", "message"};
  std::string user;
  // The key is picked by position, so userInfo must keep the order of kUserKeys and hold no more
  // than its 11 entries.
  for (size_t i = 0; i < r.userInfo.size(); ++i)
    if (!r.userInfo[i].empty()) user += Attr(kUserKeys[i], r.userInfo[i]);
  if (!user.empty()) x += "  <UserInformation" + user + "/>\n";
  if (!r.sessionComment.empty()) x += "  <SessionComment>" + Escape(r.sessionComment) + "</SessionComment>\n";
  x += "</PreflightReport>\n";
  return x;
}

}  // namespace cql
