#include "platform/pdflib/CQLChecks.h"

#include "platform/pdflib/CQLDocument.h"
#include "platform/pdflib/CQLObjectWalker.h"
#include "platform/pdflib/CQLReport.h"

#include <qpdf/Pl_Discard.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <new>
#include <set>

namespace cql {
namespace {

std::string ObjectName(QPDFObjGen og) {
  return og.getObj() ? "object " + std::to_string(og.getObj()) + " " + std::to_string(og.getGen()) : "the trailer";
}

std::string Version(int major, int minor) { return std::to_string(major) + "." + std::to_string(minor); }

void CheckStructure(const CheckRule& rule, const std::string& group, CQLDocument& doc, CQLReport& report) {
  QPDF& pdf = doc.Pdf();
  pdf.getWarnings();  // what actions caused is theirs; what opening found is reported below
  std::set<std::string> seen;
  const auto add = [&](const std::string& text) {
    if (seen.insert(text).second) report.Add(rule.severity, rule.id, group, 0, text);
  };
  for (const std::string& w : doc.mOpenWarnings) add(w);
  try {
    CQLObjectWalker::Walk(pdf, [&](QPDFObjectHandle& value, QPDFObjGen owner) {
      if (!value.isStream()) return;
      Pl_Discard discard;
      bool filtered = false;
      if (!value.pipeStreamData(&discard, &filtered, 0, qpdf_dl_specialized, true, false))
        add("The stream of " + ObjectName(owner) + " cannot be decoded.");
    });
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    add(std::string("The document structure cannot be read: ") + e.what());
  }
  for (const QPDFExc& w : pdf.getWarnings()) add(DescribeWarning(w));
}

void CheckJavaScript(const CheckRule& rule, const std::string& group, CQLDocument& doc, CQLReport& report) {
  std::set<QPDFObjGen> owners;
  CQLObjectWalker::Walk(doc.Pdf(), [&](QPDFObjectHandle& value, QPDFObjGen owner) {
    if (IsJavaScript(value) && owners.insert(owner).second)
      report.Add(rule.severity, rule.id, group, 0, "JavaScript found in " + ObjectName(owner) + ".");
  });
}

// Collects the fonts of a resource dictionary and of the form XObjects it uses.
void CollectFonts(QPDFObjectHandle resources, std::vector<QPDFObjectHandle>& fonts, std::set<QPDFObjGen>& seenForms) {
  if (!resources.isDictionary()) return;
  QPDFObjectHandle fontDict = resources.getKey("/Font");
  if (fontDict.isDictionary())
    for (const std::string& key : fontDict.getKeys()) {
      QPDFObjectHandle font = fontDict.getKey(key);
      if (font.isDictionary()) fonts.push_back(font);
    }
  QPDFObjectHandle xobjects = resources.getKey("/XObject");
  if (!xobjects.isDictionary()) return;
  for (const std::string& key : xobjects.getKeys()) {
    QPDFObjectHandle x = xobjects.getKey(key);
    if (!x.isStream() || !x.getDict().getKey("/Subtype").isNameAndEquals("/Form")) continue;
    if (x.isIndirect() && !seenForms.insert(x.getObjGen()).second) continue;
    CollectFonts(x.getDict().getKey("/Resources"), fonts, seenForms);
  }
}

bool IsEmbedded(QPDFObjectHandle font) {
  QPDFObjectHandle subtype = font.getKey("/Subtype");
  if (subtype.isNameAndEquals("/Type3")) return true;  // glyphs are drawn by the document itself
  QPDFObjectHandle descriptor = font.getKey("/FontDescriptor");
  if (subtype.isNameAndEquals("/Type0")) {
    QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
    descriptor = descendants.isArray() && descendants.getArrayNItems() > 0
                     ? descendants.getArrayItem(0).getKey("/FontDescriptor")
                     : QPDFObjectHandle::newNull();
  }
  return descriptor.isDictionary() &&
         (descriptor.hasKey("/FontFile") || descriptor.hasKey("/FontFile2") || descriptor.hasKey("/FontFile3"));
}

void CheckFonts(const CheckRule& rule, const std::string& group, QPDFObjectHandle page, int pageNumber,
                CQLReport& report) {
  std::vector<QPDFObjectHandle> fonts;
  std::set<QPDFObjGen> seenForms;
  QPDFPageObjectHelper helper(page);
  CollectFonts(helper.getAttribute("/Resources", false), fonts, seenForms);
  std::set<std::string> reported;
  for (QPDFObjectHandle& font : fonts) {
    if (IsEmbedded(font)) continue;
    QPDFObjectHandle base = font.getKey("/BaseFont");
    const std::string name = base.isName() ? base.getName().substr(1) : "(unnamed)";
    if (reported.insert(name).second)
      report.Add(rule.severity, rule.id, group, pageNumber, "Font \"" + name + "\" is not embedded.");
  }
}

void CheckPageSize(const CheckRule& rule, const std::string& group, QPDFObjectHandle page, int pageNumber,
                   CQLReport& report) {
  QPDFPageObjectHelper helper(page);
  QPDFObjectHandle box = rule.box == "/MediaBox"   ? helper.getMediaBox()
                         : rule.box == "/CropBox"  ? helper.getCropBox()
                         : rule.box == "/TrimBox"  ? helper.getTrimBox()
                         : rule.box == "/BleedBox" ? helper.getBleedBox()
                                                   : helper.getArtBox();
  if (!box.isRectangle()) {
    report.Add(rule.severity, rule.id, group, pageNumber, "The page has no valid page box.");
    return;
  }
  const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
  const double w = std::fabs(r.urx - r.llx), h = std::fabs(r.ury - r.lly);
  auto fits = [&](double a, double b) {
    return std::fabs(a - rule.width) <= rule.tolerance && std::fabs(b - rule.height) <= rule.tolerance;
  };
  // A landscape page of the paper size is of that size too.
  if (fits(w, h) || fits(h, w)) return;
  report.Add(rule.severity, rule.id, group, pageNumber,
             "Page size " + FormatSize(w, h, report.unit) + " differs from " +
                 FormatSize(rule.width, rule.height, report.unit) + ".");
}

}  // namespace

bool IsJavaScript(QPDFObjectHandle value) {
  if (value.isStream()) value = value.getDict();
  return value.isDictionary() && (value.getKey("/S").isNameAndEquals("/JavaScript") || value.hasKey("/JS"));
}

bool CQLChecks::IsPageCheck(const CheckRule& rule) {
  return rule.type == CheckType::FontsEmbedded || rule.type == CheckType::PageSize;
}

void CQLChecks::RunOnDocument(const CheckRule& rule, const std::string& group, CQLDocument& doc, CQLReport& report) {
  switch (rule.type) {
    case CheckType::Structure:
      CheckStructure(rule, group, doc, report);
      break;
    case CheckType::MaxVersion: {
      int major, minor, needMajor, needMinor;
      std::string feature;
      doc.EffectiveVersion(major, minor);
      doc.StructureVersion(needMajor, needMinor, feature);
      const auto above = [&](int a, int b) {
        return a > rule.versionMajor || (a == rule.versionMajor && b > rule.versionMinor);
      };
      if (above(major, minor))
        report.Add(rule.severity, rule.id, group, 0,
                   "PDF version " + Version(major, minor) + " is above the maximum of " +
                       Version(rule.versionMajor, rule.versionMinor) + ".");
      else if (above(needMajor, needMinor))
        report.Add(rule.severity, rule.id, group, 0,
                   "The document states PDF " + Version(major, minor) + " but uses " + feature + " of PDF " +
                       Version(needMajor, needMinor) + ", above the maximum of " +
                       Version(rule.versionMajor, rule.versionMinor) + ".");
      break;
    }
    case CheckType::PageCount: {
      const int n = doc.PageCount();
      if (n < rule.minPages)
        report.Add(rule.severity, rule.id, group, 0,
                   "The document has " + std::to_string(n) + " pages; at least " + std::to_string(rule.minPages) +
                       " are required.");
      else if (rule.maxPages >= 0 && n > rule.maxPages)
        report.Add(rule.severity, rule.id, group, 0,
                   "The document has " + std::to_string(n) + " pages; at most " + std::to_string(rule.maxPages) +
                       " are allowed.");
      break;
    }
    case CheckType::InfoKeys: {
      QPDFObjectHandle info = doc.Pdf().getTrailer().getKey("/Info");
      for (const std::string& key : rule.keys) {
        QPDFObjectHandle v = info.isDictionary() ? info.getKey("/" + key) : QPDFObjectHandle::newNull();
        if (!v.isString() || v.getUTF8Value().empty())
          report.Add(rule.severity, rule.id, group, 0, "Document information \"" + key + "\" is missing.");
      }
      break;
    }
    case CheckType::NoJavaScript:
      CheckJavaScript(rule, group, doc, report);
      break;
    case CheckType::Linearized:
      if (!doc.Pdf().isLinearized() || !doc.Pdf().checkLinearization())
        report.Add(rule.severity, rule.id, group, 0, "The document is not optimised for the web (linearised).");
      break;
    case CheckType::FontsEmbedded:
    case CheckType::PageSize:
      break;
  }
}

void CQLChecks::RunOnPage(const CheckRule& rule, const std::string& group, QPDFObjectHandle page, int pageNumber,
                          CQLReport& report) {
  if (rule.type == CheckType::FontsEmbedded)
    CheckFonts(rule, group, page, pageNumber, report);
  else if (rule.type == CheckType::PageSize)
    CheckPageSize(rule, group, page, pageNumber, report);
}

}  // namespace cql
