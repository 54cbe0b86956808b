/*
 * Looks images up by key and loads the ones it lacks. GetImage goes from the map to the file, the
 * PNG reader and a new drawing image, and adds an entry only after each step has succeeded. The
 * pointers it returns stay owned by the map and last until StoreImage replaces that entry or the
 * cache is destroyed.
 */
#include "gui/resource/NimUIImageCache.h"

#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/resource/NimUIImageFiles.h"
#include "gui/resource/NimUIPngReader.h"

NimUIImageCache::NimUIImageCache() = default;

NimUIImageCache::~NimUIImageCache() = default;

bool NimUIImageCache::IsCached(const std::string& name, const std::string& group) const {
  return mEntries.count(NimUIImageFiles::CacheKey(name, group)) != 0;
}

bool NimUIImageCache::Contains(const std::string& name, const std::string& group) const {
  // An existing file is enough here, so GetImage can still return null if it does not decode.
  return IsCached(name, group) || NimUIImageFiles::ImageFileExists(name, group);
}

NimUIDrawingImage* NimUIImageCache::GetImage(const std::string& name, const std::string& group) {
  const std::string key = NimUIImageFiles::CacheKey(name, group);
  auto found = mEntries.find(key);
  if (found != mEntries.end()) {
    // Counts requests, not current holders: nothing lowers it when a caller is done.
    ++found->second.useCount;
    return found->second.image.get();
  }
  NimSys::NoxFileSpec file;
  if (!NimUIImageFiles::FindImageFile(&file, name, group)) return nullptr;
  NimUIPngReader reader(file);
  if (!reader.IsOK()) return nullptr;
  auto image = std::make_unique<NimUIDrawingImage>();
  const std::vector<uint8_t>& pixels = reader.GetPixels();
  if (!image->SetPixels(pixels.data(), pixels.size(), NimUIDrawingImage::kFormatARGB, reader.GetWidth(),
                        reader.GetHeight())) {
    return nullptr;
  }
  // Taken now because the move below leaves image null.
  NimUIDrawingImage* kept = image.get();
  mEntries[key] = Entry{std::move(image), 1};
  return kept;
}

void NimUIImageCache::StoreImage(NimUIDrawingImage* image, const std::string& name, const std::string& group) {
  if (image == nullptr) return;
  // A new key gets an entry with a null image, which the comparison below then fills.
  Entry& entry = mEntries[NimUIImageFiles::CacheKey(name, group)];
  // Storing the cached image again must not delete it.
  if (entry.image.get() != image) entry.image.reset(image);
  entry.useCount = 1;
}

int32_t NimUIImageCache::GetUseCount(const std::string& name, const std::string& group) const {
  auto found = mEntries.find(NimUIImageFiles::CacheKey(name, group));
  return found == mEntries.end() ? 0 : found->second.useCount;
}
