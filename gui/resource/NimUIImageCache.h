#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class NimUIDrawingImage;

// The process's decoded images by cache key (group, "_", name): each read from its PNG file on
// first use and kept, with the number of times it was asked for, until the cache goes. The cache
// owns its images; callers show them and never delete them.
class NimUIImageCache {
 public:
  NimUIImageCache();
  NimUIImageCache(const NimUIImageCache&) = delete;
  NimUIImageCache& operator=(const NimUIImageCache&) = delete;
  ~NimUIImageCache();

  // The key is cached, or the image's file exists.
  bool Contains(const std::string& name, const std::string& group) const;
  bool IsCached(const std::string& name, const std::string& group) const;
  // A hit counts a use; a miss reads and decodes the file and keeps the image. Null, with nothing
  // kept, when there is no file or it does not decode, so that a later call tries again.
  NimUIDrawingImage* GetImage(const std::string& name, const std::string& group);
  // The entry of the key becomes this image with one use; the cache takes it over (a previous
  // image under the key goes). Null stores nothing.
  void StoreImage(NimUIDrawingImage* image, const std::string& name, const std::string& group);
  // 0 when the key is not cached.
  int32_t GetUseCount(const std::string& name, const std::string& group) const;
  int32_t CountImages() const { return static_cast<int32_t>(mEntries.size()); }

 private:
  struct Entry {
    std::unique_ptr<NimUIDrawingImage> image;
    int32_t useCount;
  };
  std::map<std::string, Entry> mEntries;
};
