#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class NimUIMimeData;

// The data one drag or one clipboard transfer carries: at most one item per MIME type, kept in
// byte-wise order of the types, and owned. The receiving side of a platform may derive from it to
// keep the platform's data object alive as long as the map.
class NimUIMimeDataMap {
 public:
  NimUIMimeDataMap();
  NimUIMimeDataMap(const NimUIMimeDataMap&) = delete;
  NimUIMimeDataMap& operator=(const NimUIMimeDataMap&) = delete;
  virtual ~NimUIMimeDataMap();

  // Takes the item over; one stored before under its type is deleted. Null is ignored.
  void Put(NimUIMimeData* item);
  bool Contains(const std::string& mimeType) const;
  // Null when no item of that type is stored.
  NimUIMimeData* Get(const std::string& mimeType) const;
  // The type at a position in key order; empty outside the map.
  std::string GetTypeAt(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(mItems.size()); }
  // Deletes the item of that type, if any.
  void Remove(const std::string& mimeType);
  void Clear();

 private:
  std::map<std::string, std::unique_ptr<NimUIMimeData>> mItems;
};
