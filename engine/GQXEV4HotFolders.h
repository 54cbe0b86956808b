#pragma once

#include <cstdint>

#include "engine/GQXEOldHotFolders.h"

// Version 4: hot folder a (0 to "HotFolderCount" - 1) in the keys that begin with "a_".
class GQXEV4HotFolders : public GQXEOldHotFolders {
 public:
  GQXEV4HotFolders(const GPathName& systemFile, const GPathName& userFile);

 protected:
  int32_t Count() const override;
  void Read(int32_t index, GQXCDataExtended& definition) override;
};
