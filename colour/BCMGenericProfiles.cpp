/*
 * Locates colour profiles on disk: the generic ones by joining a file name to a special folder,
 * the system's by asking the colour system for its directory.
 */
#include "colour/BCMGenericProfiles.h"

#include <vector>

#include "base/error/GThrowHelpers.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "platform/colorsys/ColorSys.h"

namespace {
constexpr int kICCFolder = 23;
}

const char* GenericProfileNameOfClass(int profileClass) {
  switch (profileClass) {
    case 2: return GenericGrayProfileName();
    case 3: return GenericRGBProfileName();
    case 4: return GenericCMYKProfileName();
    case 8: return GenericLabProfileName();
    default: return nullptr;
  }
}

GPathName GenericProfilePath(const char* name) {
  GPathName path = GGetSpecialFolderPath(kICCFolder);
  path.AppendString(GString(name));
  ThrowIfRelativePath(path);
  return path;
}

GPathName GetSystemColorDirectory() {
  static GPathName cached;
  if (!cached.IsEmpty()) return cached;
  uint32_t size = 0;
  // This call only asks for the size, which counts bytes: 520 bytes give 520 / 2 + 1 = 261 units,
  // the extra one being a terminating zero.
  if (!GetColorDirectoryW(nullptr, nullptr, &size) || size < sizeof(char16_t)) return cached;
  std::vector<char16_t> text(size / sizeof(char16_t) + 1, u'\0');
  if (!GetColorDirectoryW(nullptr, text.data(), &size)) return cached;
  // The length is taken from the first zero, so the terminator and unused units stay out of the
  // path.
  int units = 0;
  while (units < static_cast<int>(text.size()) && text[units] != u'\0') ++units;
  cached = GPathName(GString::FromUnits(text.data(), units));
  return cached;
}
