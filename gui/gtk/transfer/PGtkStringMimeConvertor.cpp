/*
 * Converts text between the framework's entry, UTF-16 with the low byte first, and the desktop's
 * UTF-8 or Latin-1 payloads. Encode and Decode treat Latin-1 byte by byte and leave the UTF-8
 * targets to GLib, whose failure on invalid text becomes a false result.
 */
#include "gui/gtk/transfer/PGtkStringMimeConvertor.h"

#include <glib.h>

#include "gui/dragdrop/NimUIMimeData.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/dragdrop/NimUIStringMimeData.h"

namespace {
GdkAtom Utf8StringTarget() { return gdk_atom_intern_static_string("UTF8_STRING"); }
GdkAtom Utf8PlainTarget() { return gdk_atom_intern_static_string("text/plain;charset=utf-8"); }
GdkAtom PlainTarget() { return gdk_atom_intern_static_string("text/plain"); }
GdkAtom Latin1Target() { return gdk_atom_intern_static_string("STRING"); }

bool IsUtf8Target(GdkAtom target) {
  // Plain "text/plain" names no charset and is read and written as UTF-8 here.
  return target == Utf8StringTarget() || target == Utf8PlainTarget() || target == PlainTarget();
}

// UTF-16 units, low byte first, as the framework's text entry gives and takes them.
std::vector<uint8_t> UnitsToBytes(const gunichar2* units, glong count) {
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(count) * 2);
  for (glong i = 0; i < count; ++i) {
    bytes.push_back(static_cast<uint8_t>(units[i] & 0xFF));
    // The unit 0x20AC becomes the bytes 0xAC, 0x20, whatever the machine's byte order.
    bytes.push_back(static_cast<uint8_t>(units[i] >> 8));
  }
  return bytes;
}
}  // namespace

std::vector<GdkAtom> PGtkStringMimeConvertor::GetTargets(const std::string& mimeType) const {
  if (!HandlesMimeType(mimeType)) return {};
  // "text/plain" is accepted by the other methods but not offered here.
  return {Utf8StringTarget(), Utf8PlainTarget(), Latin1Target()};
}

std::string PGtkStringMimeConvertor::GetMimeType(GdkAtom target) const {
  if (IsUtf8Target(target) || target == Latin1Target()) return NimUIStringMimeData::kMimeType;
  return std::string();
}

bool PGtkStringMimeConvertor::HandlesMimeType(const std::string& mimeType) const {
  return mimeType == NimUIStringMimeData::kMimeType;
}

bool PGtkStringMimeConvertor::Encode(GdkAtom target, NimUIMimeDataMap* map, std::vector<uint8_t>* payload) const {
  NimUIMimeData* entry = map != nullptr ? map->Get(NimUIStringMimeData::kMimeType) : nullptr;
  if (entry == nullptr || GetMimeType(target).empty()) return false;
  NimUIStringMimeData text;
  text.SetData(entry->GetData());
  const std::u16string& units = text.GetText();
  if (units.empty()) return false;
  if (target == Latin1Target()) {
    // Latin-1 only when nothing would be lost; a reader that can take UTF-8 asks for it.
    payload->clear();
    for (char16_t unit : units) {
      // The payload may already hold the characters before this one, so a caller must ignore it on
      // false. Surrogates are above 0xFF too and are refused with the rest.
      if (unit > 0xFF) return false;
      payload->push_back(static_cast<uint8_t>(unit));
    }
    return true;
  }
  glong written = 0;
  gchar* utf8 = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(units.data()), static_cast<glong>(units.size()),
                                nullptr, &written, nullptr);
  // A lone surrogate cannot be written as UTF-8; sending a mangled text would lose data silently.
  if (utf8 == nullptr) return false;
  // written counts bytes without the terminating zero, so none is sent.
  payload->assign(utf8, utf8 + written);
  g_free(utf8);
  return true;
}

bool PGtkStringMimeConvertor::Decode(GdkAtom target, const std::vector<uint8_t>& payload,
                                     std::vector<uint8_t>* bytes) const {
  if (GetMimeType(target).empty()) return false;
  // Some senders count a terminating zero into the payload; it is no character of the text.
  size_t length = payload.size();
  while (length > 0 && payload[length - 1] == 0) --length;
  if (target == Latin1Target()) {
    bytes->clear();
    for (size_t i = 0; i < length; ++i) {
      bytes->push_back(payload[i]);
      // Latin-1 codes equal the first 256 Unicode ones, so a zero high byte completes the unit:
      // 0xE9 becomes 0xE9, 0x00.
      bytes->push_back(0);
    }
    return true;
  }
  glong written = 0;
  const auto* text = reinterpret_cast<const gchar*>(payload.data());
  gunichar2* units = g_utf8_to_utf16(text, static_cast<glong>(length), nullptr, &written, nullptr);
  // Invalid or cut-off UTF-8 gives null; PGtkMimeDataProxy then goes on to the sender's next
  // matching target.
  if (units == nullptr) return false;
  *bytes = UnitsToBytes(units, written);
  g_free(units);
  return true;
}
