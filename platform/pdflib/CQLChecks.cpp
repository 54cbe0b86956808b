/*
 * Tests an open document against one rule at a time and reports what breaks it. IsPageCheck tells
 * which entry point does the work: RunOnDocument for rules about the whole file, RunOnPage for
 * fonts, page size and colour spaces. Document checks walk the objects or ask CQLDocument for
 * versions and page count. Font and colour checks start from a page and go down through nested
 * forms, with a set of visited objects that stops loops and repeats. That set lives for one call,
 * so a form used on two pages is examined for both.
 */
#include "platform/pdflib/CQLChecks.h"

#include "platform/pdflib/CQLDocument.h"
#include "platform/pdflib/CQLObjectWalker.h"
#include "platform/pdflib/CQLReport.h"
#include "platform/pdflib/CQLText.h"

#include <qpdf/Pl_Discard.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <set>

namespace cql {
namespace {

std::string ObjectName(QPDFObjGen og) {
  // Object number 0 does not belong to an indirect object, so it stands for the trailer here.
  return og.getObj() ? "object " + std::to_string(og.getObj()) + " " + std::to_string(og.getGen()) : "the trailer";
}

std::string Version(int major, int minor) { return std::to_string(major) + "." + std::to_string(minor); }

void CheckStructure(const CheckRule& rule, const std::string& group, CQLDocument& doc, CQLReport& report) {
  QPDF& pdf = doc.Pdf();
  pdf.getWarnings();  // what actions caused is theirs
  std::set<std::string> seen;
  const auto add = [&](const std::string& text) {
    // insert tells whether the text is new, so identical texts give one finding.
    if (seen.insert(text).second) report.Add(rule.severity, rule.id, group, 0, text);
  };
  // What opening found and repaired (wrong or lost cross-reference offsets, with every object and
  // page recovered) is the one fix of the repair, not a finding of this check: a file whose only
  // damage was repaired is fixed, not failed.
  try {
    CQLObjectWalker::Walk(pdf, [&](QPDFObjectHandle& value, QPDFObjGen owner) {
      if (!value.isStream()) return;
      Pl_Discard discard;
      bool filtered = false;
      // The decoded bytes are discarded, as success alone matters. The level covers qpdf's
      // lossless filters, so JPEG data is not decompressed. The true suppresses qpdf's own
      // warnings, which would otherwise repeat the finding after the walk.
      if (!value.pipeStreamData(&discard, &filtered, 0, qpdf_dl_specialized, true, false))
        add("The stream of " + ObjectName(owner) + " cannot be decoded.");
    });
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    // A walk that breaks off becomes a finding too, and the warnings raised up to then are still
    // reported below.
    add(std::string("The document structure cannot be read: ") + e.what());
  }
  // getWarnings hands over the list and empties it, so after the call at the top this one returns
  // just what came up since.
  for (const QPDFExc& w : pdf.getWarnings()) add(DescribeWarning(w));
}

void CheckJavaScript(const CheckRule& rule, const std::string& group, CQLDocument& doc, CQLReport& report) {
  std::set<QPDFObjGen> owners;
  CQLObjectWalker::Walk(doc.Pdf(), [&](QPDFObjectHandle& value, QPDFObjGen owner) {
    // The script test comes first, so an owner is recorded just when it holds a script. Several
    // scripts inside one object give one finding.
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
      // A font shared by several forms may be added more than once; CheckFonts evens that out by
      // name.
      if (font.isDictionary()) fonts.push_back(font);
    }
  QPDFObjectHandle xobjects = resources.getKey("/XObject");
  if (!xobjects.isDictionary()) return;
  for (const std::string& key : xobjects.getKeys()) {
    QPDFObjectHandle x = xobjects.getKey(key);
    if (!x.isStream() || !x.getDict().getKey("/Subtype").isNameAndEquals("/Form")) continue;
    // A form can reach itself through its own resources. Marking it before the recursion ends such
    // a loop.
    if (x.isIndirect() && !seenForms.insert(x.getObjGen()).second) continue;
    CollectFonts(x.getDict().getKey("/Resources"), fonts, seenForms);
  }
}

bool IsEmbedded(QPDFObjectHandle font) {
  QPDFObjectHandle subtype = font.getKey("/Subtype");
  if (subtype.isNameAndEquals("/Type3")) return true;  // glyphs are drawn by the document itself
  QPDFObjectHandle descriptor = font.getKey("/FontDescriptor");
  // A Type0 font has no descriptor itself; it sits on the descendant font, of which the format
  // allows one. An empty or broken array gives null and so counts as not embedded.
  if (subtype.isNameAndEquals("/Type0")) {
    QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
    descriptor = descendants.isArray() && descendants.getArrayNItems() > 0
                     ? descendants.getArrayItem(0).getKey("/FontDescriptor")
                     : QPDFObjectHandle::newNull();
  }
  // The three keys hold Type 1, TrueType and other font programs. A font without a descriptor,
  // such as a standard Helvetica given by name alone, counts as not embedded.
  return descriptor.isDictionary() &&
         (descriptor.hasKey("/FontFile") || descriptor.hasKey("/FontFile2") || descriptor.hasKey("/FontFile3"));
}

// The character set a CJK font's name is written in, from its CMap or its character collection;
// nullptr when the font does not tell.
const char* NameCharset(QPDFObjectHandle font) {
  QPDFObjectHandle encoding = font.getKey("/Encoding");
  const std::string cmap = encoding.isName() ? encoding.getName().substr(1) : std::string();
  // The CMap is tried first because its name tells the byte encoding: 90ms-RKSJ-H gives CP932.
  // Identity-H matches none of these tests and falls through to the character collection.
  if (cmap.find("RKSJ") != std::string::npos) return "CP932";
  // This has to be an exact match, since GBK-EUC-H and KSC-EUC-H contain the same letters but
  // belong to other character sets.
  if (cmap == "EUC-H" || cmap == "EUC-V") return "EUC-JP";
  if (cmap.compare(0, 2, "GB") == 0) return "GB18030";
  if (cmap.find("B5") != std::string::npos || cmap.find("ETen") != std::string::npos ||
      cmap.find("HKscs") != std::string::npos || cmap.compare(0, 3, "CNS") == 0)
    return "BIG5-HKSCS";
  if (cmap.compare(0, 3, "KSC") == 0) return "CP949";
  QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
  QPDFObjectHandle info = descendants.isArray() && descendants.getArrayNItems() > 0
                              ? descendants.getArrayItem(0).getKey("/CIDSystemInfo")
                              : QPDFObjectHandle::newNull();
  const std::string ordering =
      info.isDictionary() && info.getKey("/Ordering").isString() ? info.getKey("/Ordering").getStringValue() : "";
  // The collection names a repertoire rather than a byte encoding, so a common legacy character
  // set for it is assumed.
  if (ordering == "Japan1") return "CP932";
  if (ordering == "GB1") return "GB18030";
  if (ordering == "CNS1") return "BIG5-HKSCS";
  if (ordering == "Korea1") return "CP949";
  return nullptr;
}

// Font names are bytes; producers on East Asian systems write them in the local character set.
std::string FontName(QPDFObjectHandle font) {
  QPDFObjectHandle base = font.getKey("/BaseFont");
  if (!base.isName()) return "(unnamed)";
  const std::string raw = base.getName().substr(1);
  // UTF-8 is tried first because legacy double-byte text seldom passes as valid UTF-8, while a
  // legacy decoder may accept UTF-8 bytes and give wrong characters.
  if (IsValidUtf8(raw)) return raw;
  std::string converted;
  const char* charset = NameCharset(font);
  if (charset && LegacyToUtf8(raw, charset, converted)) return converted;
  return ToValidUtf8(raw);
}

// The font a form field's default appearance ("/Helv 0 Tf 0 g") names, looked up in the
// default resources; a viewer draws the field's value with it.
void CollectFieldFont(QPDFObjectHandle field, QPDFObjectHandle formResources, std::vector<QPDFObjectHandle>& fonts) {
  QPDFObjectHandle da;
  QPDFObjectHandle resources = formResources;
  // Appearance and resources are inheritable from parent fields; the depth guards a loop.
  for (int depth = 0; field.isDictionary() && depth < 32; ++depth, field = field.getKey("/Parent")) {
    if (da.isNull() && field.getKey("/DA").isString()) da = field.getKey("/DA");
    if (field.getKey("/DR").isDictionary()) {
      resources = field.getKey("/DR");
      break;
    }
  }
  if (!da.isString() || !resources.isDictionary()) return;
  const std::string text = da.getStringValue();
  // The last Tf counts, as it overrides earlier ones. In "/Helv 0 Tf 0 g" it stands at 8, the
  // slash before it at 0 and the next blank at 5, so substr(0, 5) gives the resource key "/Helv".
  const size_t tf = text.rfind("Tf");
  const size_t slash = tf == std::string::npos ? std::string::npos : text.rfind('/', tf);
  if (slash == std::string::npos) return;
  const size_t end = text.find_first_of(" \t\r\n", slash);
  QPDFObjectHandle font = resources.getKey("/Font").isDictionary()
                              ? resources.getKey("/Font").getKey(text.substr(slash, end - slash))
                              : QPDFObjectHandle::newNull();
  if (font.isDictionary()) fonts.push_back(font);
}

// The fonts of annotation appearances: a font used only in a filled-in form field is printed as
// much as one on the page.
void CollectAnnotationFonts(QPDFObjectHandle page, std::vector<QPDFObjectHandle>& fonts,
                            std::set<QPDFObjGen>& seenForms) {
  QPDFObjectHandle annots = page.getKey("/Annots");
  if (!annots.isArray()) return;
  QPDFObjectHandle acroForm = page.getOwningQPDF() ? page.getOwningQPDF()->getRoot().getKey("/AcroForm")
                                                   : QPDFObjectHandle::newNull();
  QPDFObjectHandle formResources = acroForm.isDictionary() ? acroForm.getKey("/DR") : QPDFObjectHandle::newNull();
  for (auto& annot : annots.aitems()) {
    if (!annot.isDictionary()) continue;
    QPDFObjectHandle ap = annot.getKey("/AP");
    if (ap.isDictionary())
      for (const char* kind : {"/N", "/R", "/D"}) {
        // The normal, rollover and down appearances can be a stream or a dictionary of streams by
        // state, such as /Yes and /Off of a check box.
        QPDFObjectHandle appearance = ap.getKey(kind);
        std::vector<QPDFObjectHandle> streams;
        if (appearance.isStream()) {
          streams.push_back(appearance);
        } else if (appearance.isDictionary()) {
          for (const std::string& state : appearance.getKeys())
            if (appearance.getKey(state).isStream()) streams.push_back(appearance.getKey(state));
        }
        for (QPDFObjectHandle& stream : streams) {
          // The set is shared with the page's own forms, so an appearance used by several
          // annotations is read once.
          if (stream.isIndirect() && !seenForms.insert(stream.getObjGen()).second) continue;
          CollectFonts(stream.getDict().getKey("/Resources"), fonts, seenForms);
        }
      }
    if (annot.getKey("/Subtype").isNameAndEquals("/Widget")) CollectFieldFont(annot, formResources, fonts);
  }
}

void CheckFonts(const CheckRule& rule, const std::string& group, QPDFObjectHandle page, int pageNumber,
                CQLReport& report) {
  std::vector<QPDFObjectHandle> fonts;
  std::set<QPDFObjGen> seenForms;
  QPDFPageObjectHelper helper(page);
  // Resources may be inherited from the page tree, so the helper looks them up instead of the
  // page's own key. The false leaves a shared dictionary uncopied, which is enough for reading.
  CollectFonts(helper.getAttribute("/Resources", false), fonts, seenForms);
  CollectAnnotationFonts(page, fonts, seenForms);
  std::set<std::string> reported;
  for (QPDFObjectHandle& font : fonts) {
    if (IsEmbedded(font)) continue;
    const std::string name = FontName(font);
    // Two fonts of the same name on a page give one finding; on another page the name is reported
    // again.
    if (reported.insert(name).second)
      report.Add(rule.severity, rule.id, group, pageNumber, "Font \"" + name + "\" is not embedded.");
  }
}

void CheckPageSize(const CheckRule& rule, const std::string& group, QPDFObjectHandle page, int pageNumber,
                   CQLReport& report) {
  QPDFPageObjectHelper helper(page);
  // A page without the wanted box gets qpdf's fallback: the media box for the crop box, the crop
  // box for the other three. A rule.box that equals none of the four names tested is taken as the
  // art box.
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
  // The corners may be given in either order, hence the absolute values.
  const double w = std::fabs(r.urx - r.llx), h = std::fabs(r.ury - r.lly);
  auto fits = [&](double a, double b) {
    // The limits are inclusive: for 595 by 842 with a tolerance of 2, a page of 597 by 841 fits
    // and one of 598 by 841 does not.
    return std::fabs(a - rule.width) <= rule.tolerance && std::fabs(b - rule.height) <= rule.tolerance;
  };
  // A landscape page of the paper size is of that size too.
  if (fits(w, h) || fits(h, w)) return;
  report.Add(rule.severity, rule.id, group, pageNumber,
             "Page size " + FormatSize(w, h, report.unit) + " differs from " +
                 FormatSize(rule.width, rule.height, report.unit) + ".");
}

// A colour space's family (gray, rgb, cmyk, lab, spot) and name; an empty family for a space
// without colour of its own (a pattern without base) or one that cannot be resolved.
struct ColorSpace {
  std::string family, name;
};

ColorSpace ClassifyColorSpace(QPDFObjectHandle cs, QPDFObjectHandle resources, int depth = 0) {
  // Colour spaces can refer to each other in a loop, such as a name defined as itself; the depth
  // limit turns that into an unresolved space.
  if (depth > 8) return {};
  if (cs.isName()) {
    const std::string n = cs.getName();
    // The short names here and below are the abbreviations that inline images may use.
    if (n == "/DeviceGray" || n == "/G") return {"gray", "DeviceGray"};
    if (n == "/DeviceRGB" || n == "/RGB") return {"rgb", "DeviceRGB"};
    if (n == "/DeviceCMYK" || n == "/CMYK") return {"cmyk", "DeviceCMYK"};
    // Other names are keys in the resources: /CS0 standing for an ICCBased array whose profile has
    // /N 3 ends as family "rgb", name "ICCBased RGB".
    QPDFObjectHandle named = resources.isDictionary() && resources.getKey("/ColorSpace").isDictionary()
                                 ? resources.getKey("/ColorSpace").getKey(n)
                                 : QPDFObjectHandle::newNull();
    return named.isNull() ? ColorSpace{} : ClassifyColorSpace(named, resources, depth + 1);
  }
  if (!cs.isArray() || cs.getArrayNItems() == 0 || !cs.getArrayItem(0).isName()) return {};
  const std::string kind = cs.getArrayItem(0).getName();
  if (kind == "/CalGray") return {"gray", "CalGray"};
  if (kind == "/CalRGB") return {"rgb", "CalRGB"};
  if (kind == "/Lab") return {"lab", "Lab"};
  // The alternate space is not looked at, so a spot colour stays "spot" even when its alternate is
  // CMYK.
  if (kind == "/Separation") return {"spot", "Separation"};
  if (kind == "/DeviceN") return {"spot", "DeviceN"};
  if (kind == "/ICCBased" && cs.getArrayNItems() > 1) {
    QPDFObjectHandle profile = cs.getArrayItem(1);
    QPDFObjectHandle n = profile.isStream() ? profile.getDict().getKey("/N") : QPDFObjectHandle::newNull();
    // The component count decides the family, since the profile data itself is not read.
    const long long components = n.isInteger() ? n.getIntValue() : 0;
    if (components == 1) return {"gray", "ICCBased gray"};
    if (components == 3) return {"rgb", "ICCBased RGB"};
    if (components == 4) return {"cmyk", "ICCBased CMYK"};
    return {};
  }
  // An indexed space paints with the colours of its base, so one built on /DeviceRGB is classified
  // as rgb. An uncoloured pattern names its base at the same position.
  if ((kind == "/Indexed" || kind == "/I" || kind == "/Pattern") && cs.getArrayNItems() > 1)
    return ClassifyColorSpace(cs.getArrayItem(1), resources, depth + 1);
  return {};
}

// Finds the colour spaces a content stream paints with: colour operators, images, inline images,
// shadings, patterns, and the form XObjects it draws, each with its resources.
class ColorScan : public QPDFObjectHandle::ParserCallbacks {
 public:
  using Found = std::function<void(const ColorSpace&, const std::string& where)>;

  // found and seen are kept as references and must outlive the scan. Passing a lambda straight in
  // would bind mFound to a temporary that is gone after construction.
  ColorScan(QPDFObjectHandle resources, std::string where, const Found& found, std::set<QPDFObjGen>& seen,
            int depth)
      : mResources(resources), mWhere(std::move(where)), mFound(found), mSeen(seen), mDepth(depth) {}

  // Scans a form XObject, annotation appearance or tiling pattern once.
  static void Form(QPDFObjectHandle stream, QPDFObjectHandle outer, const std::string& where, const Found& found,
                   std::set<QPDFObjGen>& seen, int depth) {
    // The order of the tests matters: a stream refused for its type or depth is not marked as
    // seen. A shared form is judged with the resources it was first met with.
    if (!stream.isStream() || depth > 16 || (stream.isIndirect() && !seen.insert(stream.getObjGen()).second)) return;
    QPDFObjectHandle resources = stream.getDict().getKey("/Resources");
    // A form without resources of its own uses those of the content that draws it. The depth grows
    // by one per nested scan.
    ColorScan scan(resources.isDictionary() ? resources : outer, where, found, seen, depth + 1);
    try {
      stream.parseAsContents(&scan);
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception&) {
      // A content stream that does not parse is the structure check's to report.
    }
  }

  void handleObject(QPDFObjectHandle object) override {
    if (!object.isOperator()) {
      // Operands precede their operator in a content stream, so they are gathered until it
      // arrives.
      mOperands.push_back(object);
      return;
    }
    const std::string op = object.getOperatorValue();
    if (op == "rg" || op == "RG") {
      // The device operators imply their colour space. A colour counts once it is set, whether or
      // not something is painted with it afterwards.
      Use({"rgb", "DeviceRGB"});
    } else if (op == "k" || op == "K") {
      Use({"cmyk", "DeviceCMYK"});
    } else if (op == "g" || op == "G") {
      Use({"gray", "DeviceGray"});
    } else if ((op == "cs" || op == "CS") && !mOperands.empty()) {
      Use(ClassifyColorSpace(mOperands.back(), mResources));
    } else if (op == "ID") {
      // An inline image's dictionary comes as the operands before its data.
      for (size_t i = 0; i + 1 < mOperands.size(); i += 2)
        if (mOperands[i].isNameAndEquals("/CS") || mOperands[i].isNameAndEquals("/ColorSpace"))
          Use(ClassifyColorSpace(mOperands[i + 1], mResources), "inline image");
    } else if (op == "sh" && !mOperands.empty()) {
      Shading(Resource("/Shading"));
    } else if ((op == "scn" || op == "SCN") && !mOperands.empty() && mOperands.back().isName()) {
      QPDFObjectHandle pattern = Resource("/Pattern");
      QPDFObjectHandle dict = pattern.isStream() ? pattern.getDict() : pattern;
      if (dict.isDictionary() && dict.getKey("/PatternType").isInteger()) {
        // Pattern type 2 is a shading pattern, which refers to a shading; the other kind is a
        // tiling pattern, whose stream is content of its own and is scanned like a form.
        if (dict.getKey("/PatternType").getIntValue() == 2)
          Shading(dict.getKey("/Shading"));
        else
          Form(pattern, mResources, mWhere, mFound, mSeen, mDepth);
      }
    } else if (op == "Do" && !mOperands.empty()) {
      QPDFObjectHandle x = Resource("/XObject");
      if (x.isStream()) {
        QPDFObjectHandle dict = x.getDict();
        if (dict.getKey("/Subtype").isNameAndEquals("/Image")) {
          // A stencil mask has no colours of its own; it is painted in the current fill colour,
          // which was noted when it was set.
          if (!(dict.getKey("/ImageMask").isBool() && dict.getKey("/ImageMask").getBoolValue()))
            Use(ClassifyColorSpace(dict.getKey("/ColorSpace"), mResources), "image");
        } else if (dict.getKey("/Subtype").isNameAndEquals("/Form")) {
          Form(x, mResources, mWhere, mFound, mSeen, mDepth);
        }
      }
    }
    // Operands belong to one operator. Clearing after BI leaves ID with just the image's keys and
    // values in pairs, and clearing at EI drops the image data.
    mOperands.clear();
  }

  void handleEOF() override {}

 private:
  // The resource of that category named by the last operand.
  QPDFObjectHandle Resource(const char* category) {
    // Callers make sure that there is an operand, since back() on an empty vector is undefined.
    QPDFObjectHandle dict = mResources.isDictionary() ? mResources.getKey(category) : QPDFObjectHandle::newNull();
    return dict.isDictionary() && mOperands.back().isName() ? dict.getKey(mOperands.back().getName())
                                                            : QPDFObjectHandle::newNull();
  }
  void Shading(QPDFObjectHandle shading) {
    // Mesh shadings are streams, while the simpler types are plain dictionaries.
    QPDFObjectHandle dict = shading.isStream() ? shading.getDict() : shading;
    if (dict.isDictionary()) Use(ClassifyColorSpace(dict.getKey("/ColorSpace"), mResources), "shading");
  }
  void Use(const ColorSpace& space, const char* kind = nullptr) {
    // Spaces that could not be resolved stop here and give no finding.
    if (!space.family.empty()) mFound(space, kind ? std::string(kind) + " in the " + mWhere : mWhere);
  }

  QPDFObjectHandle mResources;
  std::string mWhere;
  const Found& mFound;
  std::set<QPDFObjGen>& mSeen;
  int mDepth;
  std::vector<QPDFObjectHandle> mOperands;
};

void CheckColorSpaces(const CheckRule& rule, const std::string& group, QPDFObjectHandle page, int pageNumber,
                      CQLReport& report) {
  const std::set<std::string> allowed(rule.allowedColors.begin(), rule.allowedColors.end());
  std::string allowedText;
  for (const std::string& f : rule.allowedColors) allowedText += (allowedText.empty() ? "" : ", ") + f;
  std::set<std::string> reported;
  const ColorScan::Found found = [&](const ColorSpace& space, const std::string& where) {
    // Allowed families leave before their name is recorded. With gray and cmyk allowed, two rg
    // operators give one finding for DeviceRGB, naming the place met first; ICCBased RGB on the
    // same page gives another.
    if (allowed.count(space.family) || !reported.insert(space.name).second) return;
    report.Add(rule.severity, rule.id, group, pageNumber,
               "Colour space " + space.name + " (" + space.family + ") is used in the " + where + "; allowed are " +
                   allowedText + ".");
  };
  std::set<QPDFObjGen> seen;
  QPDFPageObjectHelper helper(page);
  ColorScan scan(helper.getAttribute("/Resources", false), "page content", found, seen, 0);
  try {
    helper.parsePageContents(&scan);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    // A content stream that does not parse is the structure check's to report.
  }
  QPDFObjectHandle annots = page.getKey("/Annots");
  if (!annots.isArray()) return;
  for (auto& annot : annots.aitems()) {
    QPDFObjectHandle ap = annot.isDictionary() ? annot.getKey("/AP") : QPDFObjectHandle::newNull();
    // Just the normal appearance is scanned, whereas the font check also reads /R and /D.
    QPDFObjectHandle normal = ap.isDictionary() ? ap.getKey("/N") : QPDFObjectHandle::newNull();
    std::vector<QPDFObjectHandle> streams;
    if (normal.isStream()) streams.push_back(normal);
    if (normal.isDictionary())
      for (const std::string& state : normal.getKeys()) streams.push_back(normal.getKey(state));
    // Form turns away states that are not streams. The null means that an appearance has no outer
    // resources to fall back on.
    for (QPDFObjectHandle& stream : streams)
      ColorScan::Form(stream, QPDFObjectHandle::newNull(), "annotation appearance", found, seen, 0);
  }
}

}  // namespace

// The removal action uses this test too, so both agree on what a script is. A /JS key is enough
// without /S /JavaScript, which also catches a rendition action that carries a script.
bool IsJavaScript(QPDFObjectHandle value) {
  if (value.isStream()) value = value.getDict();
  return value.isDictionary() && (value.getKey("/S").isNameAndEquals("/JavaScript") || value.hasKey("/JS"));
}

// RunOnDocument does nothing for these types and RunOnPage nothing for the others. A new page
// check therefore has to be added in both and here, or it would pass without being tested.
bool CQLChecks::IsPageCheck(const CheckRule& rule) {
  return rule.type == CheckType::FontsEmbedded || rule.type == CheckType::PageSize ||
         rule.type == CheckType::ColorSpaces;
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
        // The major number decides first: against a maximum of 1.7, version 2.0 is above because 2
        // > 1, although 0 < 7.
        return a > rule.versionMajor || (a == rule.versionMajor && b > rule.versionMinor);
      };
      // The structure is judged just when the stated version passes, so the rule gives one finding
      // at most. A file that states 1.4 but uses a feature of 1.5 fails a maximum of 1.4 in the
      // second branch.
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
      // The bounds are inclusive, and a negative maxPages means no upper limit.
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
        // A missing dictionary is treated like missing keys, so each listed key gets its own
        // finding. An empty or non-string value counts as missing too.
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
      // The first call tells whether the file claims to be linearised, the second whether that
      // data holds up. The order keeps checkLinearization from running on a file without it.
      if (!doc.Pdf().isLinearized() || !doc.Pdf().checkLinearization())
        report.Add(rule.severity, rule.id, group, 0, "The document is not optimised for the web (linearised).");
      break;
    case CheckType::FontsEmbedded:
    case CheckType::PageSize:
    case CheckType::ColorSpaces:
      break;
  }
}

void CQLChecks::RunOnPage(const CheckRule& rule, const std::string& group, QPDFObjectHandle page, int pageNumber,
                          CQLReport& report) {
  if (rule.type == CheckType::FontsEmbedded)
    CheckFonts(rule, group, page, pageNumber, report);
  else if (rule.type == CheckType::PageSize)
    CheckPageSize(rule, group, page, pageNumber, report);
  else if (rule.type == CheckType::ColorSpaces)
    CheckColorSpaces(rule, group, page, pageNumber, report);
}

}  // namespace cql
