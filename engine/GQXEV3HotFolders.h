#pragma once

#include <cstdint>

#include "engine/GQXEOldHotFolders.h"

// Version 3: hot folder d (1 to "1") in the keys d * 10000 + n.
class GQXEV3HotFolders : public GQXEOldHotFolders {
 public:
  GQXEV3HotFolders(const GPathName& systemFile, const GPathName& userFile);

 protected:
  int32_t Count() const override;
  void Read(int32_t index, GQXCDataExtended& definition) override;
};
