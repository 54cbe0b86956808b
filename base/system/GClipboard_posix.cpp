/*
 * Implements the clipboard as memory inside this process, without handing anything to a desktop
 * clipboard. One shared content holds the text as Unicode units and as bytes, and every access
 * goes through its lock.
 */
#include <mutex>

#include "base/encoding/GEncoding.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/system/PPosixClipboardImp.h"
#include "base/text/GTextEscaping.h"

namespace {
struct ClipboardContent {
  std::mutex lock;
  // The flags, not the lengths, tell which form is present, so an empty text that was set still
  // counts.
  bool hasUnicode = false;
  GBuffer units;
  bool hasBytes = false;
  GBuffer bytes;

  // The caller holds the lock; taking it here again would deadlock.
  void Empty() {
    hasUnicode = false;
    units.SetLength(0);
    hasBytes = false;
    bytes.SetLength(0);
  }
};

ClipboardContent& TheContent() {
  static ClipboardContent* content = new ClipboardContent;  // never destroyed: used until exit
  return *content;
}
}  // namespace

int PPosixClipboardImp::GetTextLength() {
  ClipboardContent& content = TheContent();
  std::lock_guard<std::mutex> lock(content.lock);
  return content.hasBytes ? content.bytes.Length() : 0;
}

void PPosixClipboardImp::GetText(GString& text) {
  text.Clear();
  ClipboardContent& content = TheContent();
  std::lock_guard<std::mutex> lock(content.lock);
  if (content.hasUnicode) {
    text.Set(content.units, GEncoding::GetUnicode());
  } else if (content.hasBytes) {
    text.Set(content.bytes, GEncoding::GetSystem());
  }
}

void PPosixClipboardImp::SetText(const GString& text) {
  // Both conversions run before the lock is taken. The bytes are made from the normalised units,
  // so both forms have the same line ends.
  GBuffer units;
  text.ConvertTo(units, GEncoding::GetUnicode());
  NormalizeLineEndsUnits(units);
  GBuffer bytes;
  GString(units, GEncoding::GetUnicode()).ConvertTo(bytes, GEncoding::GetSystem());
  ClipboardContent& content = TheContent();
  std::lock_guard<std::mutex> lock(content.lock);
  content.Empty();
  content.units = units;
  content.hasUnicode = true;
  content.bytes = bytes;
  content.hasBytes = true;
}

void PPosixClipboardImp::SetBytes(const GBuffer& bytes) {
  ClipboardContent& content = TheContent();
  std::lock_guard<std::mutex> lock(content.lock);
  // This drops the Unicode form too, or GetText would go on returning the old text.
  content.Empty();
  content.bytes = bytes;
  content.hasBytes = true;
}
