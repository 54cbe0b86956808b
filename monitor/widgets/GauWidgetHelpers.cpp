/*
 * Converts text and paths between the base library and the framework, with GString as the bridge:
 * a NoxPath is resolved to a file spec, whose native path text becomes a GString and then a
 * GPathName. A step that fails yields an empty path.
 */
#include "monitor/widgets/GauWidgetHelpers.h"

#include "base/locale/GLocalization.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/file/NoxPath.h"

std::u16string GauLocalizedString(int32_t stringID) { return GStringToWString(GGetString(stringID)); }

std::u16string GStringToWString(const GString& text) {
  // MakeUnicode converts in place and the argument is const, so a copy is converted.
  GString unicode(text);
  unicode.MakeUnicode();
  const int count = unicode.UnitLength();
  std::u16string wide;
  wide.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) wide.push_back(unicode.UnitAt(i));
  return wide;
}

GString WStringToGString(const std::u16string& text) {
  return GString::FromUnits(text.data(), static_cast<int>(text.size()));
}

GPathName GauPathFromFileSpec(NimSys::NoxFileSpec& spec) {
  std::u16string native;
  if (!spec.getPath(native)) return GPathName();
  return GPathName(WStringToGString(native));
}

void GauFileSpecToPath(NimSys::NoxFileSpec& spec, GPathName& path) { path = GauPathFromFileSpec(spec); }

GPathName GauPathFromNoxPath(const NimSys::NoxPath& path) {
  NimSys::NoxFileSpec spec;
  if (!path.Resolve(spec)) return GPathName();
  return GauPathFromFileSpec(spec);
}
