#pragma once

#include "base/memory/GRefCounted.h"

class GBuffer;
class GCharCode;

// One text encoding of the process (one shared object per encoding). Every encoding converts a
// text of any other encoding into itself, always through UTF-16, and reports losses with a result
// code instead of failing. Unmappable characters become the replacement '@'.
class GEncoding : public GRefCounted {
 public:
  enum Kind { kUnicode, kASCII, kUTF8, kWinAnsi, kMacRoman, kPDFDoc, kCodePage };
  static constexpr int kExact = 1;
  static constexpr int kReplaced = 2;
  static constexpr int kFailed = 4;
  static constexpr char kReplacementByte = 0x40;

  ~GEncoding() override = default;

  // Converts source (bytes of sourceEncoding) into this encoding.
  virtual int Convert(const GBuffer& source, GEncoding* sourceEncoding, GBuffer& out);
  // Conversions of a text of this encoding into the target; an 8-bit source goes through UTF-16.
  virtual int ToPDFDoc(const GBuffer& source, GEncoding* target, GBuffer& out);
  virtual int ToCodePage(const GBuffer& source, GEncoding* target, GBuffer& out);
  virtual int ToWinAnsi(const GBuffer& source, GEncoding* target, GBuffer& out);
  virtual int ToASCII(const GBuffer& source, GEncoding* target, GBuffer& out);
  virtual int ToMacRoman(const GBuffer& source, GEncoding* target, GBuffer& out);
  virtual int ToUnicode(const GBuffer& source, GEncoding* target, GBuffer& out) = 0;
  // Glyph names (PDF names such as "bullet"): an empty name or code means not found.
  virtual void GetGlyphName(const GCharCode& code, GBuffer& name) const;
  virtual void GetGlyphCode(const GBuffer& name, GCharCode& code) const;
  virtual const GBuffer& GetName() const = 0;
  virtual Kind GetKind() const = 0;

  // The process's encodings; built on first use when the library start-up has not built them.
  static GEncoding* GetUnicode();
  static GEncoding* GetASCII();
  static GEncoding* GetUTF8();
  static GEncoding* GetWinAnsi();
  static GEncoding* GetMacRoman();
  static GEncoding* GetPDFDoc();
  static GEncoding* GetSystem();  // the system code page (UTF-8 unless configured otherwise)
  static GEncoding* GetCodePage(int codePage);

  // Setters take a reference to the new object and release the old one.
  static void SetUnicode(GEncoding* encoding);
  static void SetASCII(GEncoding* encoding);
  static void SetUTF8(GEncoding* encoding);
  static void SetWinAnsi(GEncoding* encoding);
  static void SetMacRoman(GEncoding* encoding);
  static void SetPDFDoc(GEncoding* encoding);

 protected:
  using Slot = int (GEncoding::*)(const GBuffer&, GEncoding*, GBuffer&);
  // Converts this encoding's text to UTF-16, then with the Unicode encoding's slot.
  int ConvertThroughUnicode(Slot slot, const GBuffer& source, GEncoding* target, GBuffer& out);
};

// Builds and installs the encodings (ASCII, MacRoman, PDFDoc, Unicode, UTF-8, WinAnsi); does
// nothing when they are installed. The uninstall releases them in the reverse order.
void GInstallEncodings();
void GUninstallEncodings();
