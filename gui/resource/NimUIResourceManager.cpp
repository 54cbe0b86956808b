/*
 * Keeps one lazily made manager in a function-local static and answers image requests from the
 * cache it owns.
 */
#include "gui/resource/NimUIResourceManager.h"

#include "gui/resource/NimUIImageCache.h"

namespace {
std::unique_ptr<NimUIResourceManager>& Instance() {
  static std::unique_ptr<NimUIResourceManager> instance;
  return instance;
}
}  // namespace

NimUIResourceManager::NimUIResourceManager() : mCache(std::make_unique<NimUIImageCache>()) {}

// Defaulted here, where the cache's header is included, because unique_ptr needs the complete type
// to delete it.
NimUIResourceManager::~NimUIResourceManager() = default;

NimUIResourceManager* NimUIResourceManager::Get() {
  if (Instance() == nullptr) Instance() = std::make_unique<NimUIResourceManager>();
  return Instance().get();
}

void NimUIResourceManager::Reset() { Instance().reset(); }

NimUIDrawingImage* NimUIResourceManager::GetImage(const std::string& name, const std::string& group) {
  // A file that exists passes this test, yet the call below can still give null when the file does
  // not decode.
  if (!mCache->Contains(name, group)) return nullptr;
  return mCache->GetImage(name, group);
}

void NimUIResourceManager::StoreImage(NimUIDrawingImage* image, const std::string& name, const std::string& group) {
  mCache->StoreImage(image, name, group);
}
