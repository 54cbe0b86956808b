#pragma once

#include <vector>

#include "sysframework/file/NoxFileSpec.h"

namespace NimSys {
// The application's resource folders.
class NoxFileSupportBase {
 public:
  virtual ~NoxFileSupportBase() = default;
  // Once per process, whichever object calls it first: the program's folder, then "Resources"
  // beside it when that exists.
  virtual void initialise();

  const std::vector<NoxFileSpec>& getSearchFolders() const { return searchFolders; }

 protected:
  std::vector<NoxFileSpec> searchFolders;
};

class NoxFileSupport : public NoxFileSupportBase {};
}  // namespace NimSys
