#pragma once

#include <vector>

#include "sysframework/file/NoxFileSpec.h"

// Mixed into the application object that takes files dropped on it or opened through it.
class NimUIDropFileHelper {
 public:
  virtual ~NimUIDropFileHelper() = default;
  // True when the files were taken.
  virtual bool OpenFiles(const std::vector<NimSys::NoxFileSpec>& files) = 0;
};
