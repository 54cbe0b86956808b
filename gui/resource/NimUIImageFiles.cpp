/*
 * Builds resource names and resolves them through the localisation service. The name "Ok" with an
 * empty group gives the key "App_Ok" and the file "App_Ok.png".
 */
#include "gui/resource/NimUIImageFiles.h"

#include "sysframework/locale/Localization.h"

namespace NimUIImageFiles {
std::string CacheKey(const std::string& name, const std::string& group) {
  // An empty group and the group "App" therefore share their keys.
  return (group.empty() ? std::string("App") : group) + "_" + name;
}

std::string FileName(const std::string& name, const std::string& group) { return CacheKey(name, group) + ".png"; }

bool FindImageFileNamed(NimSys::NoxFileSpec* file, const std::string& fileName) {
  NimSys::NoxFileSpec found = NimSys::Localization::getLocalizedFileSpec(fileName, std::string());
  if (!found.isValid() || !found.exists() || found.isFolder()) return false;
  // Null asks only whether the file exists; on failure the caller's file is left unchanged.
  if (file != nullptr) *file = found;
  return true;
}

bool FindImageFile(NimSys::NoxFileSpec* file, const std::string& name, const std::string& group) {
  return FindImageFileNamed(file, FileName(name, group));
}

bool ImageFileExists(const std::string& name, const std::string& group) {
  return FindImageFileNamed(nullptr, FileName(name, group));
}
}  // namespace NimUIImageFiles
