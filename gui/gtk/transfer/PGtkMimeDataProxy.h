#pragma once

#include <memory>

#include "gui/dragdrop/NimUIMimeData.h"

class PGtkDataSource;

// An entry of data offered by a sender, read lazily: the bytes are fetched from the source on the
// first request and kept; reading bytes into it does nothing. An empty result is fetched again on
// the next request, as the sender may not have been ready.
class PGtkMimeDataProxy : public NimUIMimeData {
 public:
  PGtkMimeDataProxy(const std::string& mimeType, std::shared_ptr<PGtkDataSource> source);

  std::vector<uint8_t> GetData() override;
  void SetData(const std::vector<uint8_t>&) override {}

 private:
  std::shared_ptr<PGtkDataSource> mSource;
  std::vector<uint8_t> mBytes;
};
