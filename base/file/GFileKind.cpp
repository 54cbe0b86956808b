/*
 * Keeps one process-wide table of document kinds, searched from the front by number or by
 * extension, and adds an entry when an extension is new. GRegisterFileKinds must run before the
 * first lookup by extension: a kind made earlier for "pdf" would stand ahead of the built-in one
 * and win later searches. Lookups return pointers into the table after the lock is released, so
 * GClearFileKinds may run only once nobody uses them.
 */
#include "base/file/GFileKind.h"

#include <mutex>

#include "base/container/GTable.h"
#include "base/file/GFileKindDescriber.h"
#include "base/locale/GBuiltInString.h"
#include "base/locale/GLocalization.h"
#include "base/text/GStringUtilities.h"

namespace {
// Any thread may ask for a kind and so add one; the table and the describer are guarded.
struct FileKinds {
  std::mutex lock;
  GTable<GFileKind*> kinds;
  // Owned by the table: GSetFileKindDescriber deletes it on replacement. While it is null, kinds
  // made on the spot have an empty name.
  GFileKindDescriber* describer = nullptr;
};

FileKinds& TheKinds() {
  static FileKinds* kinds = new FileKinds;  // never destroyed: GClearFileKinds empties it
  return *kinds;
}

// The IDs in kBuiltInKinds fit when -1 counts on from the entry before: from 7000, the sixth
// entry, "ICC Profile", is 7005, the ID that icc, icm and pf share. An entry inserted in the
// middle would shift the names after it. 7022 is written out because the count would give 7021
// there.
const GBuiltInString kFileKindNames[] = {
    {7000, "PDF Files"},
    {-1, "Corvane PDF Profiles"},
    {-1, "Corvane Ravelin Job Profiles"},
    {-1, "Corvane Mirelle Preflight Profiles"},
    {-1, "Corvane Action Lists"},
    {-1, "ICC Profile"},
    {-1, "Temporary File"},
    {-1, "Text Document"},
    {-1, "PostScript Document"},
    {-1, "QuarkXPress PDF Export Options"},
    {-1, "Adobe PDF Settings"},
    {-1, "QuarkXPress Print Styles"},
    {-1, "InDesign PDF Styles"},
    {-1, "InDesign Printer Styles"},
    {-1, "Corvane Quenby PDF Queue"},
    {-1, "PostScript Printer Definition"},
    {-1, "Executable Files"},
    {-1, "Corvane Page Cropping Templates"},
    {-1, "Corvane Guides Templates"},
    {-1, "Adobe Print Settings"},
    {-1, "Corvane View and File Settings"},
    {7022, "Corvane Hot Folder"},
    {-1, "XML File"},
    {-1, "QuarkXPress PDF Output Style"},
    {-1, "QuarkXPress PS Output Style"},
    {-1, "Corvane Output Intent Templates"},
    // Document and font formats.
    {7200, "Undefined"},
    {-1, "Not Implemented"},
    {-1, "Empty"},
    {-1, "Portable Document Format (PDF)"},
    {-1, "PostScript"},
    {-1, "Extended PostScript"},
    {-1, "JPG"},
    {-1, "GIF"},
    {-1, "TIFF"},
    {-1, "Bitmap"},
    {-1, "CMap"},
    {-1, "MMType1"},
    {-1, "WinType1"},
    {-1, "PS Type1"},
    {-1, "OpenType CFF"},
    {-1, "TrueType"},
    {-1, "OpenType CFF TrueType"},
    {-1, "TrueType Collection"},
    {-1, "Type1 Mac SFNT"},
    {-1, "TrueType Mac"},
    {-1, "Mac Resource Fork"},
    {-1, "ICC Profile"},
    {-1, "FontMetrics"},
};

struct BuiltInKind {
  int number;
  int nameID;
  const char* extension;
  const char* type;
  const char* creator;
};

// Order matters for a repeated extension: a search for "xml" stops at number 26, so 27 and 28 are
// found only by number.
const BuiltInKind kBuiltInKinds[] = {
    {1, 7000, "pdf", "PDF ", "CARO"},
    {2, 7001, "qpp", "CqPp", "CvPr"},
    {3, 7002, "rvp", "CrJp", "CvRp"},
    {4, 7003, "mcp", "TEXT", "????"},
    {5, 7004, "cal", "CqAl", "CvPr"},
    {6, 7005, "icc", "prof", "sync"},
    {7, 7005, "icm", "prof", "sync"},
    {8, 7005, "pf", "prof", "KCMM"},
    {9, 7006, "tmp", "TEXT", "????"},
    {12, 7010, "joboptions", "JOpt", "DSTL"},
    {14, 7007, "txt", "TEXT", "????"},
    {15, 7008, "ps", "TEXT", "LMAN"},
    {16, 7009, "qpo", "XQPO", "LMAN"},
    {17, 7011, "qpj", "XQPJ", "XPR3"},
    {18, 7012, "pdfs", "TEXT", "LMAN"},
    {19, 7013, "prst", "TEXT", "LMAN"},
    {20, 7014, "cpq", "QCPQ", "CvQp"},
    {21, 7015, "ppd", "TEXT", "ALD5"},
    {10, 7016, "exe", "APPL", "????"},
    {13, 7017, "cpc", "CqPt", "CvPr"},
    {22, 7018, "gds", "CqGt", "CvPr"},
    {23, 7019, "printsettings", "????", "????"},
    {24, 7020, "cvf", "CqPm", "CvPr"},
    {25, 7022, "chf", "????", "????"},
    {26, 7023, "xml", "????", "????"},
    {27, 7024, "xml", "XML ", "XPR3"},
    {28, 7025, "xml", "XML ", "XPR3"},
    {29, 7026, "coi", "CqOi", "CvPr"},
};

// Takes exactly four bytes without looking for the terminator, hence the padding space in "PDF "
// and "XML ".
GBuffer Code(const char* fourCharacters) { return GBuffer(fourCharacters, 4); }
}  // namespace

GFileKind::GFileKind(int nameID, const GString& name, const GString& extension, const GBuffer& creator,
                     const GBuffer& type, int number)
    : mNameID(nameID), mName(name), mExtension(extension), mCreator(creator), mType(type), mNumber(number) {}

GString GFileKind::GetName() const { return mNameID == -1 ? mName : GGetString(mNameID); }

void GRegisterFileKinds() {
  GLocalization::RegisterStringTable(GLocalization::kDefault, "WinAnsiEncoding", kFileKindNames,
                                     static_cast<int>(sizeof kFileKindNames / sizeof kFileKindNames[0]), false);
  for (const BuiltInKind& kind : kBuiltInKinds) {
    // The struct holds type before creator but the function takes creator first; both are const
    // char*, so a swap would compile unnoticed.
    GRegisterFileKind(kind.nameID, GString(kind.extension), kind.creator, kind.type, kind.number);
  }
}

void GRegisterFileKind(int nameID, const GString& extension, const char* creator, const char* type, int number) {
  FileKinds& kinds = TheKinds();
  auto* kind = new GFileKind(nameID, GString(""), extension, Code(creator), Code(type), number);
  std::lock_guard<std::mutex> lock(kinds.lock);
  try {
    // The table owns the kind only once Append has succeeded; until then a throw must free it
    // here.
    kinds.kinds.Append(kind);
  } catch (...) {
    delete kind;
    throw;
  }
}

const GFileKind* GFindFileKind(int number) {
  FileKinds& kinds = TheKinds();
  std::lock_guard<std::mutex> lock(kinds.lock);
  for (const GFileKind* kind : kinds.kinds) {
    if (kind->GetNumber() == number) return kind;
  }
  return nullptr;
}

const GFileKind* GFindOrAddFileKind(const GString& extension) {
  FileKinds& kinds = TheKinds();
  // Held across both search and append, so two threads asking for the same new extension get the
  // same kind.
  std::lock_guard<std::mutex> lock(kinds.lock);
  for (const GFileKind* kind : kinds.kinds) {
    if (GStringEqualIgnoreCase(kind->GetExtension(), extension)) return kind;
  }
  GString name("");
  // Runs under the lock, which is not recursive: a describer must not call back into the table.
  // Its result can be ignored, because on false the name stays empty.
  if (kinds.describer != nullptr) kinds.describer->Describe(extension, name);
  auto* kind = new GFileKind(-1, name, extension, Code("????"), Code("TEXT"), 0);
  try {
    kinds.kinds.Append(kind);
  } catch (...) {
    delete kind;
    throw;
  }
  return kind;
}

void GSetFileKindDescriber(GFileKindDescriber* describer) {
  FileKinds& kinds = TheKinds();
  GFileKindDescriber* old;
  {
    std::lock_guard<std::mutex> lock(kinds.lock);
    old = kinds.describer;
    kinds.describer = describer;
  }
  // Deleted outside the lock, and no Describe call can still be using it, since those run under
  // the lock. Installing the same describer again must not delete it.
  if (old != describer) delete old;
}

void GClearFileKinds() {
  FileKinds& kinds = TheKinds();
  std::lock_guard<std::mutex> lock(kinds.lock);
  kinds.kinds.DeleteAll();
}
