#pragma once

#include <memory>
#include <string>

class NimUIDrawingImage;
class NimUIImageCache;

// The process-wide keeper of the program's images: pictures named by a name and a group, read
// from the PNG files of the resources once and cached, and images the program composes itself
// stored under a name. The group "NimUI" holds the framework's own images. User-interface thread
// only.
class NimUIResourceManager {
 public:
  NimUIResourceManager();
  NimUIResourceManager(const NimUIResourceManager&) = delete;
  NimUIResourceManager& operator=(const NimUIResourceManager&) = delete;
  virtual ~NimUIResourceManager();

  // Made on first use.
  static NimUIResourceManager* Get();
  // Drops the manager with every cached image; the next Get makes a new one (tests, program end).
  static void Reset();

  // The image of that name in that group, null when it is neither cached nor found in the
  // resources. It stays the cache's.
  NimUIDrawingImage* GetImage(const std::string& name, const std::string& group);
  // Keeps an image under the name; the cache takes it over. Null stores nothing.
  void StoreImage(NimUIDrawingImage* image, const std::string& name, const std::string& group);
  NimUIImageCache* GetCache() const { return mCache.get(); }

 private:
  std::unique_ptr<NimUIImageCache> mCache;
};
