/*
 * Routes conversions between encodings and holds the shared built-in ones. Convert is called on
 * the target, whose kind selects a method of the source encoding; the default versions of those
 * methods go through UTF-16 and let the Unicode encoding do the second half. The built-in
 * encodings sit in global slots that the first getter fills and that GUninstallEncodings empties.
 * Code page encodings come from GCodePageRegistry instead.
 */
#include "base/encoding/GEncoding.h"

#include <atomic>
#include <mutex>

#include "base/encoding/GASCIIEncoding.h"
#include "base/encoding/GCharCode.h"
#include "base/encoding/GCodePageRegistry.h"
#include "base/encoding/GMacRomanEncoding.h"
#include "base/encoding/GPDFDocEncoding.h"
#include "base/encoding/GUTF8Encoding.h"
#include "base/encoding/GUnicodeEncoding.h"
#include "base/encoding/GWinAnsiEncoding.h"
#include "base/string/GBuffer.h"

namespace {
GEncoding* sUnicode = nullptr;
GEncoding* sASCII = nullptr;
GEncoding* sUTF8 = nullptr;
GEncoding* sWinAnsi = nullptr;
GEncoding* sMacRoman = nullptr;
GEncoding* sPDFDoc = nullptr;
std::atomic<bool> sInstalled{false};
// A function-local static is built on first use, so the lock is ready even if an encoding is asked
// for during static initialisation.
std::recursive_mutex& InstallLock() {
  static std::recursive_mutex lock;
  return lock;
}

inline void EnsureInstalled() {
  // The acquire load pairs with the release store at the end of the installation: a thread that
  // sees true also sees the filled slots.
  if (!sInstalled.load(std::memory_order_acquire)) GInstallEncodings();
}

// Takes the new reference before dropping the old one, since putting the same encoding into its
// slot again could otherwise destroy it. Null empties the slot.
void Replace(GEncoding*& slot, GEncoding* encoding) {
  if (encoding != nullptr) encoding->AddRef();
  GEncoding* old = slot;
  slot = encoding;
  if (old != nullptr) old->Release();
}
}  // namespace

// Here "this" is the target. For a Windows code page target, for example, the source encoding's
// ToCodePage runs and receives the target as an argument, from which it can learn the page number.
int GEncoding::Convert(const GBuffer& source, GEncoding* sourceEncoding, GBuffer& out) {
  switch (GetKind()) {
    case kPDFDoc: return sourceEncoding->ToPDFDoc(source, this, out);
    case kCodePage: return sourceEncoding->ToCodePage(source, this, out);
    case kWinAnsi: return sourceEncoding->ToWinAnsi(source, this, out);
    case kASCII: return sourceEncoding->ToASCII(source, this, out);
    case kMacRoman: return sourceEncoding->ToMacRoman(source, this, out);
    case kUnicode:
    case kUTF8: break;
  }
  return sourceEncoding->ToUnicode(source, this, out);
}

int GEncoding::ConvertThroughUnicode(Slot slot, const GBuffer& source, GEncoding* target, GBuffer& out) {
  GEncoding* unicode = GetUnicode();
  GBuffer wide;
  int result = ToUnicode(source, unicode, wide);
  // On failure the intermediate text is dropped, even if ToUnicode left a lenient conversion in
  // it.
  if (result == kFailed) {
    out.SetBytes(nullptr, 0);
    return result;
  }
  // The member pointer dispatches virtually to the Unicode encoding, which therefore has to
  // override these five methods itself; the defaults below would come straight back here. Results
  // are combined as bits, so a replacement in either half is reported: 2 from the first and 4 from
  // the second give 6, and a caller must test bits, not equality.
  return result | (unicode->*slot)(wide, target, out);
}

int GEncoding::ToPDFDoc(const GBuffer& source, GEncoding* target, GBuffer& out) {
  return ConvertThroughUnicode(&GEncoding::ToPDFDoc, source, target, out);
}
int GEncoding::ToCodePage(const GBuffer& source, GEncoding* target, GBuffer& out) {
  return ConvertThroughUnicode(&GEncoding::ToCodePage, source, target, out);
}
int GEncoding::ToWinAnsi(const GBuffer& source, GEncoding* target, GBuffer& out) {
  return ConvertThroughUnicode(&GEncoding::ToWinAnsi, source, target, out);
}
int GEncoding::ToASCII(const GBuffer& source, GEncoding* target, GBuffer& out) {
  return ConvertThroughUnicode(&GEncoding::ToASCII, source, target, out);
}
int GEncoding::ToMacRoman(const GBuffer& source, GEncoding* target, GBuffer& out) {
  return ConvertThroughUnicode(&GEncoding::ToMacRoman, source, target, out);
}

// The defaults for encodings without glyph names: an empty name and an empty code both mean "not
// found".
void GEncoding::GetGlyphName(const GCharCode&, GBuffer& name) const { name.SetBytes(nullptr, 0); }
void GEncoding::GetGlyphCode(const GBuffer&, GCharCode& code) const { code.Clear(); }

// The getters lend the slot's pointer without adding a reference. A caller that keeps it beyond
// GUninstallEncodings or a replacement needs a reference of its own.
GEncoding* GEncoding::GetUnicode() { EnsureInstalled(); return sUnicode; }
GEncoding* GEncoding::GetASCII() { EnsureInstalled(); return sASCII; }
GEncoding* GEncoding::GetUTF8() { EnsureInstalled(); return sUTF8; }
GEncoding* GEncoding::GetWinAnsi() { EnsureInstalled(); return sWinAnsi; }
GEncoding* GEncoding::GetMacRoman() { EnsureInstalled(); return sMacRoman; }
GEncoding* GEncoding::GetPDFDoc() { EnsureInstalled(); return sPDFDoc; }
// These two do not trigger the installation, and GUninstallEncodings leaves their encodings alone.
GEncoding* GEncoding::GetSystem() { return GCodePageRegistry::Get().GetSystemEncoding(); }
GEncoding* GEncoding::GetCodePage(int codePage) { return GCodePageRegistry::Get().GetEncoding(codePage); }

// Installing fills all six slots, so a replacement set before the first installation is
// overwritten; call GInstallEncodings first.
void GEncoding::SetUnicode(GEncoding* encoding) { Replace(sUnicode, encoding); }
void GEncoding::SetASCII(GEncoding* encoding) { Replace(sASCII, encoding); }
void GEncoding::SetUTF8(GEncoding* encoding) { Replace(sUTF8, encoding); }
void GEncoding::SetWinAnsi(GEncoding* encoding) { Replace(sWinAnsi, encoding); }
void GEncoding::SetMacRoman(GEncoding* encoding) { Replace(sMacRoman, encoding); }
void GEncoding::SetPDFDoc(GEncoding* encoding) { Replace(sPDFDoc, encoding); }

void GInstallEncodings() {
  std::lock_guard<std::recursive_mutex> lock(InstallLock());
  // Makes repeated calls harmless, including that of a thread that waited while another installed.
  if (sInstalled.load(std::memory_order_relaxed)) return;
  GEncoding::SetASCII(new GASCIIEncoding());
  GEncoding::SetMacRoman(new GMacRomanEncoding());
  GEncoding::SetPDFDoc(new GPDFDocEncoding());
  GEncoding::SetUnicode(new GUnicodeEncoding());
  GEncoding::SetUTF8(new GUTF8Encoding());
  GEncoding::SetWinAnsi(new GWinAnsiEncoding());
  // Set last, because the getters skip the lock once they see it.
  sInstalled.store(true, std::memory_order_release);
}

void GUninstallEncodings() {
  std::lock_guard<std::recursive_mutex> lock(InstallLock());
  if (!sInstalled.load(std::memory_order_relaxed)) return;
  // Cleared before the slots are emptied, so that a later getter installs a new set instead of
  // returning null.
  sInstalled.store(false, std::memory_order_release);
  GEncoding::SetWinAnsi(nullptr);
  GEncoding::SetUTF8(nullptr);
  GEncoding::SetUnicode(nullptr);
  GEncoding::SetPDFDoc(nullptr);
  GEncoding::SetMacRoman(nullptr);
  GEncoding::SetASCII(nullptr);
}
