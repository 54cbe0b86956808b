#pragma once

#include <string>

#include "sysframework/file/NoxFileSpec.h"

// The NoxFileSpec of a UTF-8 path, and a NoxFileSpec's full path as UTF-8.
inline NimSys::NoxFileSpec SpecOf(const std::string& path) { return NimSys::NoxFileSpec(path.c_str()); }

inline std::string PathOf(NimSys::NoxFileSpec& spec) {
  std::string path;
  spec.getPath(path);
  return path;
}
