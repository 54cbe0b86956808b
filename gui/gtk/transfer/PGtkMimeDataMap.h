#pragma once

#include <memory>

#include "gui/dragdrop/NimUIMimeDataMap.h"

class PGtkDataSource;

// The data map of a sender's offer: one lazily read entry per MIME type the convertors find among
// the offered targets. It keeps the source alive as long as the map.
class PGtkMimeDataMap : public NimUIMimeDataMap {
 public:
  // For each offered target, for each convertor in the manager's order, a target the convertor
  // knows gives an entry for its MIME type; one MIME type offered through several targets gives
  // one entry. A null source gives an empty map.
  static PGtkMimeDataMap* Build(std::shared_ptr<PGtkDataSource> source);

 private:
  explicit PGtkMimeDataMap(std::shared_ptr<PGtkDataSource> source);

  std::shared_ptr<PGtkDataSource> mSource;
};
