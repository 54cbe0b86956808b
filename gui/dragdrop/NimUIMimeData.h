#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One item of dragged or copied data, keyed by its MIME type. The bytes an item gives and takes
// are what travels between programs, so every kind fixes its byte format.
class NimUIMimeData {
 public:
  explicit NimUIMimeData(std::string mimeType);
  NimUIMimeData(const NimUIMimeData&) = delete;
  NimUIMimeData& operator=(const NimUIMimeData&) = delete;
  virtual ~NimUIMimeData();

  const std::string& GetMimeType() const { return mMimeType; }
  // Not const: an item read from another program fetches its bytes on first use.
  virtual std::vector<uint8_t> GetData() = 0;
  virtual void SetData(const std::vector<uint8_t>& bytes) = 0;

 private:
  std::string mMimeType;
};
