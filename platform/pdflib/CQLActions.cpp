/*
 * Applies one action of an action list to an open document by editing its qpdf objects in memory.
 * Apply picks a helper by the rule's type; the helper returns a sentence about the change, an
 * empty string when there was nothing to do, or throws. Apply turns these results into a fix, no
 * entry, or a non-critical failure in the report. The helpers share no state besides the document,
 * so an action works on what earlier ones left.
 */
#include "platform/pdflib/CQLActions.h"

#include "platform/pdflib/CQLChecks.h"
#include "platform/pdflib/CQLDocument.h"
#include "platform/pdflib/CQLObjectWalker.h"
#include "platform/pdflib/CQLReport.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <new>

namespace cql {
namespace {

// The change made, or "" when there was nothing to do; throws when it cannot be applied.
using Outcome = std::string;

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

Outcome SetInfo(const ActionRule& rule, CQLDocument& doc) {
  QPDF& pdf = doc.Pdf();
  QPDFObjectHandle trailer = pdf.getTrailer();
  QPDFObjectHandle info = trailer.getKey("/Info");
  // A document may have no information dictionary. The new one is made indirect because the
  // trailer's /Info entry has to be a reference.
  if (!info.isDictionary()) {
    info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    trailer.replaceKey("/Info", info);
  }
  QPDFObjectHandle old = info.getKey("/" + rule.key);
  // Comparing decoded text means that a value stored in another string encoding still counts as
  // equal, and running the same rule twice reports one fix.
  if (old.isString() && old.getUTF8Value() == rule.value) return "";
  info.replaceKey("/" + rule.key, QPDFObjectHandle::newUnicodeString(rule.value));
  return "Document information \"" + rule.key + "\" set to \"" + rule.value + "\".";
}

Outcome RemoveInfo(const ActionRule& rule, CQLDocument& doc) {
  QPDFObjectHandle info = doc.Pdf().getTrailer().getKey("/Info");
  if (!info.isDictionary() || !info.hasKey("/" + rule.key)) return "";
  info.removeKey("/" + rule.key);
  return "Document information \"" + rule.key + "\" removed.";
}

Outcome RemoveJavaScript(CQLDocument& doc) {
  QPDF& pdf = doc.Pdf();
  int removed = 0;
  QPDFObjectHandle names = pdf.getRoot().getKey("/Names");
  if (names.isDictionary() && names.hasKey("/JavaScript")) {
    names.removeKey("/JavaScript");
    ++removed;
  }
  CQLObjectWalker::Walk(pdf, [&](QPDFObjectHandle& value, QPDFObjGen) {
    // A stream keeps its keys in its dictionary. The handle shares the underlying object, so
    // removing a key through it changes the document.
    QPDFObjectHandle dict = value.isStream() ? value.getDict() : value;
    for (const char* key : {"/A", "/OpenAction"})
      if (IsJavaScript(dict.getKey(key))) {
        dict.removeKey(key);
        ++removed;
      }
    QPDFObjectHandle aa = dict.getKey("/AA");
    if (!aa.isDictionary()) return;
    // getKeys returns a set of its own, so removing entries inside the loop does not disturb the
    // iteration.
    for (const std::string& trigger : aa.getKeys())
      if (IsJavaScript(aa.getKey(trigger))) {
        aa.removeKey(trigger);
        ++removed;
      }
    // An /AA that was already empty goes too, without being counted.
    if (aa.getKeys().empty()) dict.removeKey("/AA");
  });
  // Scripts chained behind other actions or kept in places the library does not edit remain.
  int remaining = 0;
  // This walk uses the same test as the NoJavaScript check, so the action reports success just
  // when that check would find nothing.
  CQLObjectWalker::Walk(pdf, [&](QPDFObjectHandle& value, QPDFObjGen) {
    if (IsJavaScript(value)) ++remaining;
  });
  if (remaining > 0)
    throw std::runtime_error("JavaScript could not be removed completely (" +
                             Plural(remaining, "script remains", "scripts remain") + ").");
  return removed ? Plural(removed, "JavaScript entry", "JavaScript entries") + " removed." : "";
}

Outcome RemoveAnnotations(const ActionRule& rule, CQLDocument& doc) {
  QPDF& pdf = doc.Pdf();
  int removed = 0;
  for (QPDFObjectHandle page : pdf.getAllPages()) {
    QPDFObjectHandle annots = page.getKey("/Annots");
    if (!annots.isArray()) continue;
    // The annotations to keep go into a new array that replaces the old one after the loop, so
    // nothing shifts while it is being read.
    QPDFObjectHandle kept = QPDFObjectHandle::newArray();
    for (auto& annot : annots.aitems()) {
      QPDFObjectHandle subtype = annot.isDictionary() ? annot.getKey("/Subtype") : QPDFObjectHandle::newNull();
      // An annotation without a usable /Subtype gets an empty name, which the default rule removes
      // because it differs from "Widget".
      const std::string name = subtype.isName() ? subtype.getName().substr(1) : "";
      bool remove;
      if (rule.allSubtypes)
        remove = true;
      else if (rule.subtypes.empty())
        remove = name != "Widget";  // form fields stay unless asked for
      else
        remove = std::find(rule.subtypes.begin(), rule.subtypes.end(), name) != rule.subtypes.end();
      if (remove)
        ++removed;
      else
        kept.appendItem(annot);
    }
    if (kept.getArrayNItems() == 0)
      page.removeKey("/Annots");
    else
      page.replaceKey("/Annots", kept);
  }
  // With the widgets gone the form's fields have no place on the pages, so the form dictionary
  // goes as well.
  if (rule.allSubtypes) pdf.getRoot().removeKey("/AcroForm");
  return removed ? Plural(removed, "annotation", "annotations") + " removed." : "";
}

Outcome RotatePages(const ActionRule& rule, CQLDocument& doc) {
  int rotated = 0, number = 0;
  for (QPDFObjectHandle page : doc.Pdf().getAllPages()) {
    // Pages count from 1, so "odd" starts with the first page.
    ++number;
    QPDFPageObjectHelper helper(page);
    bool take =
        rule.pages == "all" || (rule.pages == "odd" && number % 2 == 1) || (rule.pages == "even" && number % 2 == 0);
    if (rule.pages == "portrait" || rule.pages == "landscape") {
      QPDFObjectHandle box = helper.getMediaBox();
      if (!box.isRectangle()) continue;
      const auto r = box.getArrayAsRectangle();
      QPDFObjectHandle rotate = helper.getAttribute("/Rotate", false);
      // C++ keeps the sign of a remainder, so 360 is added: -90 stays -90, becomes 270, and the
      // second remainder leaves 270.
      const int turn = rotate.isInteger() ? ((rotate.getIntValueAsInt() % 360) + 360) % 360 : 0;
      bool landscape = std::fabs(r.urx - r.llx) > std::fabs(r.ury - r.lly);
      // A quarter turn swaps the sides as seen: a 595 by 842 box with /Rotate 90 is shown as
      // landscape. A square page counts as portrait, since the comparison is strict.
      if (turn == 90 || turn == 270) landscape = !landscape;
      take = landscape == (rule.pages == "landscape");
    }
    if (!take) continue;
    // The true makes the angle relative: it is added to the present rotation, so running the rule
    // again turns the page further.
    helper.rotatePage(rule.angle, true);
    ++rotated;
  }
  return rotated ? Plural(rotated, "page", "pages") + " rotated by " + std::to_string(rule.angle) + " degrees." : "";
}

Outcome SetVersion(const ActionRule& rule, CQLDocument& doc) {
  int major, minor;
  doc.EffectiveVersion(major, minor);
  if (major == rule.versionMajor && minor == rule.versionMinor) {
    // A file can state its version yet use streams of a later one; forcing the version writes
    // it without them.
    int needMajor, needMinor;
    std::string feature;
    doc.StructureVersion(needMajor, needMinor, feature);
    // For a stated 1.4 whose structure needs 1.5, 5 <= 4 fails and the version is forced; a need
    // of 1.3 leaves the document alone.
    if (needMajor < major || (needMajor == major && needMinor <= minor)) return "";
    doc.ForceVersion(rule.versionMajor, rule.versionMinor);
    return "The document is written as PDF " + std::to_string(major) + "." + std::to_string(minor) + " without " +
           feature + ".";
  }
  doc.ForceVersion(rule.versionMajor, rule.versionMinor);
  return "PDF version set from " + std::to_string(major) + "." + std::to_string(minor) + " to " +
         std::to_string(rule.versionMajor) + "." + std::to_string(rule.versionMinor) + ".";
}

Outcome RemoveMetadata(CQLDocument& doc) {
  QPDF& pdf = doc.Pdf();
  int removed = 0;
  // Just the entries of the catalog and the pages are taken out; metadata attached to other
  // objects, such as images, stays.
  if (pdf.getRoot().hasKey("/Metadata")) {
    pdf.getRoot().removeKey("/Metadata");
    ++removed;
  }
  for (QPDFObjectHandle page : pdf.getAllPages())
    if (page.hasKey("/Metadata")) {
      page.removeKey("/Metadata");
      ++removed;
    }
  return removed ? Plural(removed, "metadata stream", "metadata streams") + " removed." : "";
}

}  // namespace

void CQLActions::Apply(const ActionRule& rule, const std::string& group, CQLDocument& doc, CQLReport& report) {
  Outcome done;
  try {
    switch (rule.type) {
      case ActionType::SetInfo:
        done = SetInfo(rule, doc);
        break;
      case ActionType::RemoveInfo:
        done = RemoveInfo(rule, doc);
        break;
      case ActionType::RemoveJavaScript:
        done = RemoveJavaScript(doc);
        break;
      case ActionType::RemoveAnnotations:
        done = RemoveAnnotations(rule, doc);
        break;
      case ActionType::RotatePages:
        done = RotatePages(rule, doc);
        break;
      case ActionType::SetVersion:
        done = SetVersion(rule, doc);
        break;
      case ActionType::RemoveMetadata:
        done = RemoveMetadata(doc);
        break;
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory says nothing about the rule, so it goes on to the caller instead of
    // becoming a finding.
    throw;
  } catch (const std::exception& e) {
    // Changes made before the throw are not undone here. The 0 stands where page checks pass a
    // page number, as the entry concerns the whole document.
    report.Add(Severity::NonCriticalFailure, rule.id, group, 0,
               "Action \"" + rule.id + "\" could not be applied: " + e.what());
    return;
  }
  if (!done.empty()) report.Add(Severity::Fix, rule.id, group, 0, done);
}

}  // namespace cql
