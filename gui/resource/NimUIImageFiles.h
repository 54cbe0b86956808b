#pragma once

#include <string>

#include "sysframework/file/NoxFileSpec.h"

// Image resources are PNG files that the localisation service finds among the program's
// resource files, named after their cache key: the group, "_" and the name ("App_" and the name
// for the empty group), then ".png".
namespace NimUIImageFiles {
std::string CacheKey(const std::string& name, const std::string& group);
std::string FileName(const std::string& name, const std::string& group);
// True, with the file, only when the image's file exists.
bool FindImageFile(NimSys::NoxFileSpec* file, const std::string& name, const std::string& group);
bool ImageFileExists(const std::string& name, const std::string& group);
// The same for a file name that already ends in ".png".
bool FindImageFileNamed(NimSys::NoxFileSpec* file, const std::string& fileName);
}  // namespace NimUIImageFiles
