/*
 * Lays a report out as text and writes it as a new PDF. Builder turns the report into Items, one
 * paragraph each, with labels in the report's language; Layouter breaks them into Lines of WinAnsi
 * bytes that fit between the margins; Write stacks the lines onto pages, draws them and saves
 * through CQLAtomicFile. The widths that decide the wrapping also size the link areas and place
 * the page number, so they must go with the fonts Write sets up. Vertical positions grow upwards
 * from the lower page edge, as PDF has them.
 */
#include "platform/pdflib/CQLPdfReport.h"

#include "platform/pdflib/CQLAtomicFile.h"
#include "platform/pdflib/CQLReport.h"
#include "platform/pdflib/CQLReportLayout.h"
#include "platform/pdflib/CQLReportTexts.h"
#include "platform/pdflib/CQLText.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <map>
#include <new>

namespace cql {
namespace {

// Advance widths of Helvetica for 0x20..0x7E, in thousandths of the font size.
const short kHelvetica[95] = {278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
                              556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
                              1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
                              667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
                              333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
                              556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};

enum class Style { Title, Heading, Body };

struct Item {
  std::string text;  // UTF-8
  Style style = Style::Body;
  CQLReportLayout::Color color{0, 0, 0};
  double indent = 0;
  int linkPage = -1;  // 0-based page of the linked document, -1 no link
};

struct Line {
  std::string bytes;  // WinAnsi
  Style style;
  CQLReportLayout::Color color;
  double indent;
  int linkPage;
  // Only the first line of an item carries this; its continuation lines have 0.
  double spaceBefore;
};

class Layouter {
 public:
  explicit Layouter(const CQLReportLayout& layout) : mLayout(layout) {}

  double Size(Style s) const {
    return s == Style::Title ? mLayout.titleFontSize : s == Style::Heading ? mLayout.headingFontSize : mLayout.fontSize;
  }
  double CharWidth(unsigned char c, Style s) const {
    // Every Courier glyph is 600 wide. For Helvetica, bytes outside printable ASCII have no table
    // entry and count as 556, an estimate for accented letters and signs.
    double units = mLayout.font == "Courier" ? 600 : (c >= 0x20 && c < 0x7F ? kHelvetica[c - 0x20] : 556);
    // Bold faces run a little wider; wrapping on the wide side keeps lines inside the margin.
    if (s != Style::Body) units *= 1.08;
    // An "A" is entry 33 with 667 units, so at size 10 it takes 6.67 points as body text and about
    // 7.20 in a bold style of that size.
    return units * Size(s) / 1000.0;
  }
  double Width(const std::string& bytes, Style s) const {
    double w = 0;
    for (unsigned char c : bytes) w += CharWidth(c, s);
    return w;
  }

  // Breaks an item into lines that fit the text width, at spaces where possible.
  void Add(const Item& item, double spaceBefore, std::vector<Line>& lines) const {
    const double width = mLayout.pageWidth - 2 * mLayout.margin - item.indent;
    const std::string text = Utf8ToWinAnsi(item.text);
    size_t start = 0;
    bool first = true;
    // The body runs before the test, so an empty text still gives one empty line.
    do {
      size_t end = start, lastSpace = std::string::npos;
      for (double used = 0; end < text.size(); ++end) {
        used += CharWidth(static_cast<unsigned char>(text[end]), item.style);
        // Continuation lines are indented by one font size, so they have that much less room.
        if (used > width - (first ? 0 : Size(item.style))) break;
        if (text[end] == ' ') lastSpace = end;
      }
      // Falls back to the last space that fitted. With Courier at size 10 and a width of 30, "abc
      // def" stops at index 5, goes back to the space at 3 and gives "abc"; the space is then
      // skipped and "def" (18 wide, 20 allowed) follows.
      if (end < text.size() && lastSpace != std::string::npos && lastSpace > start) end = lastSpace;
      // Taking one byte regardless keeps the loop moving even when the width is zero or negative.
      if (end == start && start < text.size()) ++end;  // one glyph wider than the page
      lines.push_back({text.substr(start, end - start), item.style, item.color,
                       item.indent + (first ? 0 : Size(item.style)), item.linkPage, first ? spaceBefore : 0});
      start = end;
      while (start < text.size() && text[start] == ' ') ++start;
      first = false;
    } while (start < text.size());
  }

 private:
  // Held by reference, so the layout must outlive the Layouter.
  const CQLReportLayout& mLayout;
};

std::string Literal(const std::string& bytes) {
  std::string out = "(";
  for (unsigned char c : bytes) {
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      // Three octal digits in every case, so that a digit following in the text is not read as
      // part of the escape: byte 0xE4 becomes \344.
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + ")";
}

std::string Number(double v) {
  char buf[32];
  // Fixed notation, because PDF numbers may not have an exponent.
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

class Builder {
 public:
  Builder(const CQLReport& report, const CQLReportLayout& layout) : mR(report), mL(layout) {}

  std::vector<Item> Items() {
    const std::string& lang = mR.language;
    auto T = [&](ReportText t) { return std::string(CQLReportTexts::Get(lang, t)); };
    std::vector<Item> items;
    auto add = [&](const std::string& text, Style style, const CQLReportLayout::Color& color, double indent = 0,
                   int link = -1) {
      items.push_back({text, style, color, indent, link});
    };
    const double indent = mL.fontSize * 1.5;
    add(mL.title.empty() ? T(ReportText::Title) : mL.title, Style::Title, mL.headingColor);
    // With a link target, file lines lead to its first page, index 0.
    const int fileLink = mR.linkTarget.empty() ? -1 : 0;
    // This form replaces the whole report: the layout's show switches are not consulted, and the
    // items end with the error.
    if (mR.singleLine) {
      add(T(ReportText::SingleLineTitle), Style::Heading, mL.errorColor);
      add(T(ReportText::File) + ": " + mR.filePath, Style::Body, mL.textColor, 0, fileLink);
      add(T(ReportText::Date) + ": " + mR.date.ToIsoText(), Style::Body, mL.textColor);
      add(T(ReportText::ErrorCode) + ": " + std::to_string(mR.errorCode), Style::Body, mL.errorColor);
      add(mR.errorText, Style::Body, mL.errorColor);
      if (mR.mode == CQL_SINGLE_LINE_ENCRYPTED) add(T(ReportText::EncryptedHint), Style::Body, mL.textColor);
      return items;
    }
    if (mL.showDocumentInfo) {
      add(T(ReportText::Document), Style::Heading, mL.headingColor);
      add(T(ReportText::File) + ": " + mR.filePath, Style::Body, mL.textColor, 0, fileLink);
      add(T(ReportText::Date) + ": " + mR.date.ToIsoText(), Style::Body, mL.textColor);
      add(T(ReportText::Pages) + ": " + std::to_string(mR.pageCount), Style::Body, mL.textColor);
      add(T(ReportText::Version) + ": " + mR.pdfVersion, Style::Body, mL.textColor);
      if (!mR.title.empty()) add(T(ReportText::DocumentTitle) + ": " + mR.title, Style::Body, mL.textColor);
      if (!mR.jobName.empty()) add(T(ReportText::Job) + ": " + mR.jobName, Style::Body, mL.textColor);
      add(T(ReportText::Profile) + ": " + (mR.profileName.empty() ? T(ReportText::NoProfile) : mR.profileName),
          Style::Body, mL.textColor);
      std::string lists;
      for (const auto& list : mR.actionLists) lists += (lists.empty() ? "" : ", ") + list.first;
      add(T(ReportText::ActionLists) + ": " + (lists.empty() ? T(ReportText::None) : lists), Style::Body, mL.textColor);
    }
    if (mL.showSummary) {
      add(T(ReportText::Summary), Style::Heading, mL.headingColor);
      // The order must follow Severity, since i picks the label and the count and is also cast to
      // the severity that chooses the colour.
      const ReportText labels[] = {ReportText::Errors, ReportText::Warnings, ReportText::Fixes, ReportText::Failures,
                                   ReportText::NonCriticalFailures};
      for (int i = 0; i < kSeverityCount; ++i)
        add(T(labels[i]) + ": " + std::to_string(mR.counts[i]), Style::Body,
            mR.counts[i] ? ColorOf(static_cast<Severity>(i)) : mL.textColor);
    }
    if (mL.showHits) {
      add(T(ReportText::Results), Style::Heading, mL.headingColor);
      std::map<std::string, int> perRule;
      std::map<std::string, int> hidden;
      bool any = false;
      for (const CQLHit& h : mR.hits) {
        // Fixes are listed in their own section below and do not count as results here.
        if (h.severity == Severity::Fix) continue;
        any = true;
        // The limit applies to each group. With a limit of 2 and five hits in a group, two are
        // listed and hidden ends at 3; a limit of 0 or less lists everything. Since any is set
        // before this test, a cut-off hit still suppresses the "no hits" line.
        if (mR.limit > 0 && ++perRule[h.group] > mR.limit) {
          ++hidden[h.group];
          continue;
        }
        const std::string where =
            h.page > 0 ? T(ReportText::Page) + " " + std::to_string(h.page) : T(ReportText::WholeDocument);
        // Hits count pages from 1 and links from 0, so a hit on page 5 links to index 4. A hit on
        // the whole document links to the first page.
        add(SeverityText(h.severity) + " - " + where + ": " + h.message, Style::Body, ColorOf(h.severity), indent,
            mR.linkTarget.empty() ? -1 : (h.page > 0 ? h.page - 1 : 0));
      }
      // One closing line for each shortened group, in the order of the group keys and after all
      // listed hits.
      for (const auto& more : hidden)
        add("... " + std::to_string(more.second) + " " + T(ReportText::More) + " (" + RuleOf(more.first) + ")",
            Style::Body, mL.textColor, indent);
      if (!any) add(T(ReportText::NoHits), Style::Body, mL.fixColor, indent);
    }
    if (mL.showFixes) {
      add(T(ReportText::Fixes), Style::Heading, mL.headingColor);
      bool any = false;
      for (const CQLHit& h : mR.hits)
        if (h.severity == Severity::Fix) {
          add(h.message, Style::Body, mL.fixColor, indent);
          any = true;
        }
      if (!any) add(T(ReportText::None), Style::Body, mL.textColor, indent);
    }
    if (mL.showUserInformation) {
      bool heading = false;
      for (size_t i = 0; i < mR.userInfo.size(); ++i) {
        if (mR.userInfo[i].empty()) continue;
        // The heading waits for the first entry that is not empty, so a report without user
        // information does not show a bare heading.
        if (!heading) add(T(ReportText::UserInformation), Style::Heading, mL.headingColor);
        heading = true;
        // The ReportText values from UserName on must be consecutive and in the order of userInfo,
        // because the label is found by adding the index.
        add(T(static_cast<ReportText>(static_cast<int>(ReportText::UserName) + i)) + ": " + mR.userInfo[i], Style::Body,
            mL.textColor);
      }
    }
    if (mL.showComment && (!mR.sessionComment.empty() || !mR.jobComment.empty())) {
      add(T(ReportText::Comment), Style::Heading, mL.headingColor);
      if (!mR.sessionComment.empty())
        add(T(ReportText::SessionComment) + ": " + mR.sessionComment, Style::Body, mL.textColor);
      if (!mR.jobComment.empty()) add(mR.jobComment, Style::Body, mL.textColor);
    }
    return items;
  }

 private:
  const CQLReportLayout::Color& ColorOf(Severity s) const {
    switch (s) {
      case Severity::Error:
        return mL.errorColor;
      case Severity::Warning:
        return mL.warningColor;
      case Severity::Fix:
        return mL.fixColor;
      // Both kinds of failure share this colour; SeverityText tells them apart.
      default:
        return mL.failureColor;
    }
  }
  std::string SeverityText(Severity s) const {
    const ReportText t = s == Severity::Error     ? ReportText::SeverityError
                         : s == Severity::Warning ? ReportText::SeverityWarning
                         : s == Severity::Failure ? ReportText::SeverityFailure
                                                  : ReportText::SeverityNonCritical;
    return CQLReportTexts::Get(mR.language, t);
  }
  // Groups are keys for counting; the reader gets the rule of the first hit in the group, or the
  // key itself when no hit matches.
  std::string RuleOf(const std::string& group) const {
    for (const CQLHit& h : mR.hits)
      if (h.group == group) return h.rule;
    return group;
  }

  const CQLReport& mR;
  const CQLReportLayout& mL;
};

// No widths and no font file are given, which works for the standard Type 1 fonts a reader
// supplies itself. The encoding must stay WinAnsi, as the drawn bytes come from Utf8ToWinAnsi.
// Being indirect, one font object serves all pages.
QPDFObjectHandle Font(QPDF& pdf, const std::string& name) {
  QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
  font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
  font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
  font.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + name));
  font.replaceKey("/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
  return pdf.makeIndirectObject(font);
}

std::string Rgb(const CQLReportLayout::Color& c) {
  // The rg operator sets the fill colour, which is what text is painted with by default.
  return Number(c[0]) + " " + Number(c[1]) + " " + Number(c[2]) + " rg\n";
}

}  // namespace

CQL_Result CQLPdfReport::Write(const CQLReport& report, const CQLReportLayout& layout,
                               const std::string& applicationName, const std::string& target, std::string& error) {
  Layouter layouter(layout);
  std::vector<Line> lines;
  bool firstItem = true;
  for (const Item& item : Builder(report, layout).Items()) {
    // Headings are set off from what precedes them, except at the very start of the report.
    const double space = firstItem ? 0 : item.style == Style::Heading ? layout.headingFontSize : 0;
    layouter.Add(item, space, lines);
    firstItem = false;
  }

  // Lines onto pages.
  const double top = layout.pageHeight - layout.margin;
  // The page number stands on the lower margin, so the text ends two font sizes above it: margin
  // 50 and size 10 give 70.
  const double bottom = layout.margin + (layout.showPageNumbers ? layout.fontSize * 2 : 0);
  // The pointers lead into lines, which is complete by now. Adding to it later could move its
  // elements and leave them dangling.
  std::vector<std::vector<std::pair<const Line*, double>>> pages(1);
  double y = top;
  for (const Line& line : lines) {
    const double step = layouter.Size(line.style) * layout.lineSpacing + line.spaceBefore;
    // A line too tall for any page still goes onto an empty one, so no blank page is made ahead of
    // it.
    if (y - step < bottom && !pages.back().empty()) {
      pages.emplace_back();
      y = top;
    }
    // The first line of a page goes down by its own size only, without line spacing or
    // spaceBefore. With top 792, size 10 and spacing 1.2 the baselines are 782, then 770.
    y -= pages.back().empty() ? layouter.Size(line.style) : step;
    pages.back().emplace_back(&line, y);
  }

  QPDF pdf;
  pdf.emptyPDF();
  const bool courier = layout.font == "Courier";
  QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
  fonts.replaceKey("/F1", Font(pdf, courier ? "Courier" : "Helvetica"));
  fonts.replaceKey("/F2", Font(pdf, courier ? "Courier-Bold" : "Helvetica-Bold"));
  QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
  resources.replaceKey("/Font", fonts);
  QPDFPageDocumentHelper pageHelper(pdf);
  const std::string pageOf = CQLReportTexts::Get(report.language, ReportText::PageOf);
  for (size_t p = 0; p < pages.size(); ++p) {
    std::string content;
    QPDFObjectHandle annots = QPDFObjectHandle::newArray();
    for (const auto& placed : pages[p]) {
      const Line& line = *placed.first;
      const double x = layout.margin + line.indent;
      const double size = layouter.Size(line.style);
      // Every line has its own BT and ET. BT resets the text position, so Td can take page
      // coordinates and not a distance from the line before.
      content += "BT\n" + Rgb(line.color) + (line.style == Style::Body ? "/F1 " : "/F2 ") + Number(size) + " Tf\n" +
                 Number(x) + " " + Number(placed.second) + " Td\n" + Literal(line.bytes) + " Tj\nET\n";
      // The text is already in the content by now; only the link is left out.
      if (line.linkPage < 0 || report.linkTarget.empty()) continue;
      QPDFObjectHandle action = QPDFObjectHandle::newDictionary();
      action.replaceKey("/S", QPDFObjectHandle::newName("/GoToR"));
      action.replaceKey("/F", QPDFObjectHandle::newUnicodeString(report.linkTarget));
      // A destination in another file names its page by index, as that file's page objects cannot
      // be referred to from here.
      action.replaceKey("/D", QPDFObjectHandle::parse("[" + std::to_string(line.linkPage) + " /Fit]"));
      QPDFObjectHandle link = QPDFObjectHandle::newDictionary();
      link.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
      link.replaceKey("/Subtype", QPDFObjectHandle::newName("/Link"));
      link.replaceKey("/Border", QPDFObjectHandle::parse("[0 0 0]"));
      // The area reaches a quarter of the font size below the baseline for descenders and a full
      // size above it: size 10 at 700 gives 697.5 to 710.
      link.replaceKey("/Rect", QPDFObjectHandle::newFromRectangle(QPDFObjectHandle::Rectangle(
                                   x, placed.second - size * 0.25, x + layouter.Width(line.bytes, line.style),
                                   placed.second + size)));
      link.replaceKey("/A", action);
      annots.appendItem(pdf.makeIndirectObject(link));
    }
    if (layout.showPageNumbers) {
      std::string footer = pageOf;
      // The PageOf text must hold both %1 and %2 in each language; with one missing, find returns
      // npos and replace throws std::out_of_range.
      footer.replace(footer.find("%1"), 2, std::to_string(p + 1));
      footer.replace(footer.find("%2"), 2, std::to_string(pages.size()));
      const std::string bytes = Utf8ToWinAnsi(footer);
      // Right-aligned: the text starts its own measured width to the left of the right margin, so
      // the measured bytes must be the ones drawn.
      content += "BT\n" + Rgb(layout.textColor) + "/F1 " + Number(layout.fontSize) + " Tf\n" +
                 Number(layout.pageWidth - layout.margin - layouter.Width(bytes, Style::Body)) + " " +
                 Number(layout.margin) + " Td\n" + Literal(bytes) + " Tj\nET\n";
    }
    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/MediaBox", QPDFObjectHandle::newFromRectangle(
                                     QPDFObjectHandle::Rectangle(0, 0, layout.pageWidth, layout.pageHeight)));
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", pdf.newStream(content));
    if (annots.getArrayNItems() > 0) page.replaceKey("/Annots", annots);
    // The false appends the page at the end, which keeps the pages in reading order.
    pageHelper.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
  }

  QPDFObjectHandle info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
  info.replaceKey("/Title",
                  QPDFObjectHandle::newUnicodeString(
                      (layout.title.empty() ? CQLReportTexts::Get(report.language, ReportText::Title) : layout.title) +
                      std::string(" - ") + report.FileName()));
  info.replaceKey("/Producer", QPDFObjectHandle::newString("Quarrix PDF library"));
  if (!applicationName.empty()) info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString(applicationName));
  info.replaceKey("/CreationDate", QPDFObjectHandle::newString(report.date.ToPdfText()));
  pdf.getTrailer().replaceKey("/Info", info);

  CQLAtomicFile file;
  if (!file.Open(target, error)) return CQL_ERR_FILE_WRITE;
  try {
    // The last argument keeps qpdf from closing the stream, which Commit still needs; target is
    // passed only as the name for qpdf's messages.
    QPDFWriter writer(pdf, target.c_str(), file.Stream(), false);
    writer.setCompressStreams(true);
    writer.write();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    error = "Cannot write " + target + ": " + e.what();
    return CQL_ERR_FILE_WRITE;
  }
  // Commit is reached only after a complete write; the failure paths above return or throw without
  // it.
  return file.Commit(error) ? CQL_OK : CQL_ERR_FILE_WRITE;
}

}  // namespace cql
