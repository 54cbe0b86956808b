#pragma once

#include <cstdint>

#include "engine/GQXEOldPrefsFile.h"

class GQXCDataExtended;

// The conversion of one earlier generation's hot folder definitions (group "HotFolders" of its
// system file) into current definitions, each added to the engine's hot folders. The old file
// and the engine's system preferences are marked, and a marked generation is not converted
// again.
class GQXEOldHotFolders {
 public:
  GQXEOldHotFolders(const GPathName& systemFile, const GPathName& userFile, const char* marker);
  virtual ~GQXEOldHotFolders();
  GQXEOldHotFolders(const GQXEOldHotFolders&) = delete;
  GQXEOldHotFolders& operator=(const GQXEOldHotFolders&) = delete;

  // Nothing without the old system file; errors of the preference stores propagate.
  void Convert();

 protected:
  virtual int32_t Count() const = 0;
  virtual void Read(int32_t index, GQXCDataExtended& definition) = 0;

  GQXEOldPrefsFile mSystem;
  // The user file's "Server"/"110": documents were saved without optimisation.
  bool mNoOptimisation;

 private:
  const char* mMarker;
};

// Version 3: hot folder d (1 to "1") in the keys d * 10000 + n.
class GQXEV3HotFolders : public GQXEOldHotFolders {
 public:
  GQXEV3HotFolders(const GPathName& systemFile, const GPathName& userFile);

 protected:
  int32_t Count() const override;
  void Read(int32_t index, GQXCDataExtended& definition) override;
};

// Version 4: hot folder a (0 to "HotFolderCount" - 1) in the keys that begin with "a_".
class GQXEV4HotFolders : public GQXEOldHotFolders {
 public:
  GQXEV4HotFolders(const GPathName& systemFile, const GPathName& userFile);

 protected:
  int32_t Count() const override;
  void Read(int32_t index, GQXCDataExtended& definition) override;
};
