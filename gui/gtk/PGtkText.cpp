/*
 * Converts between 16-bit text and UTF-8 and rewrites menu access-key markers for GTK.
 */
#include "gui/gtk/PGtkText.h"

#include <glib.h>

#include "sysframework/core/NimSysConvert.h"

namespace PGtkText {
std::string ToUtf8(const std::u16string& text) { return NimSys::WideToUtf8(text); }

std::u16string FromUtf8(const std::string& text) {
  std::u16string out;
  if (NimSys::Utf8ToWide(text, out)) return out;
  // GTK hands out valid UTF-8; a broken tail is cut at the last whole character.
  const char* end = nullptr;
  // The validator leaves end at the first invalid byte, so the second conversion gets only the
  // valid start.
  g_utf8_validate(text.c_str(), static_cast<gssize>(text.size()), &end);
  out.clear();
  NimSys::Utf8ToWide(text.substr(0, static_cast<size_t>(end - text.c_str())), out);
  return out;
}

// "Cut && E&xit_1" becomes "Cut & E_xit__1"; a single marker at the very end is dropped.
std::string ToMnemonic(const std::u16string& text) {
  std::u16string marked;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        marked.push_back(u'&');
        ++i;
      } else if (i + 1 < text.size()) {
        marked.push_back(u'_');
      }
    } else if (text[i] == u'_') {
      marked += u"__";
    } else {
      marked.push_back(text[i]);
    }
  }
  return ToUtf8(marked);
}
}  // namespace PGtkText
