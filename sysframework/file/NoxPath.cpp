/*
 * Reduces a path text to its components and joins them again, working purely on text until Resolve
 * hands the result to a file specification.
 */
#include "sysframework/file/NoxPath.h"

#include "sysframework/file/NoxFileSpec.h"

namespace NimSys {

NoxPath::NoxPath(const std::u16string& text) {
  mAbsolute = !text.empty() && text[0] == u'/';
  size_t start = 0;
  // A trailing "/" leaves start equal to the size, which substr accepts; Append then drops the
  // empty piece.
  while (start <= text.size()) {
    size_t end = text.find(u'/', start);
    if (end == std::u16string::npos) end = text.size();
    Append(text.substr(start, end - start));
    start = end + 1;
  }
}

void NoxPath::Append(const std::u16string& component) {
  if (component.empty() || component == u".") return;
  // An absolute "/../b" becomes "/b"; a relative "a/../../b" becomes "../b".
  if (component == u"..") {
    if (!mComponents.empty() && mComponents.back() != u"..") {
      mComponents.pop_back();
    } else if (!mAbsolute) {
      mComponents.push_back(component);
    }
    return;
  }
  mComponents.push_back(component);
}

std::u16string NoxPath::GetText() const {
  std::u16string text(mAbsolute ? 1 : 0, u'/');
  for (size_t i = 0; i < mComponents.size(); ++i) {
    if (i > 0) text.push_back(u'/');
    text.append(mComponents[i]);
  }
  return text;
}

bool NoxPath::Resolve(NoxFileSpec& spec) const {
  if (!mAbsolute && mComponents.empty()) return false;
  spec.setPath(GetText().c_str());
  return spec.isValid();
}

}  // namespace NimSys
