/*
 * Keeps one registry for the process and, in it, one shared encoding per code page number.
 * GetEncoding fills the map under mLock; the system and Shift-JIS encodings are also cached in
 * atomics, so later calls for them need no lock.
 */
#include "base/encoding/GCodePageRegistry.h"

#include <cstdlib>

#include "base/encoding/GCodePageEncoding.h"

namespace {
std::atomic<GCodePageRegistry*> sRegistry{nullptr};
std::mutex sRegistryLock;
}  // namespace

GCodePageRegistry::GCodePageRegistry() : mSystemCodePage(-1), mSystemEncoding(nullptr), mShiftJISEncoding(nullptr) {}

GCodePageRegistry::~GCodePageRegistry() {
  // Gives back the reference GetEncoding took for each entry; the two cached pointers hold none of
  // their own.
  GHashTableIterator<int, GEncoding*> it(mEncodings);
  while (it.Next()) it.Value()->Release();
}

GCodePageRegistry& GCodePageRegistry::Get() {
  GCodePageRegistry* registry = sRegistry.load(std::memory_order_acquire);
  if (registry != nullptr) return *registry;
  std::lock_guard<std::mutex> lock(sRegistryLock);
  // Another thread may have made the registry while this one waited for the lock.
  registry = sRegistry.load(std::memory_order_relaxed);
  if (registry == nullptr) {
    registry = new GCodePageRegistry();
    sRegistry.store(registry, std::memory_order_release);
  }
  return *registry;
}

void GCodePageRegistry::Set(GCodePageRegistry* registry) {
  std::lock_guard<std::mutex> lock(sRegistryLock);
  GCodePageRegistry* old = sRegistry.exchange(registry, std::memory_order_acq_rel);
  // References from an earlier Get are invalid from here on, so none may still be in use. After
  // Set(nullptr) the next Get makes a new registry.
  delete old;
}

GEncoding* GCodePageRegistry::GetEncoding(int codePage) {
  std::lock_guard<std::mutex> lock(mLock);
  GEncoding** found = mEncodings.Find(codePage);
  if (found != nullptr) return *found;
  GEncoding* encoding = new GCodePageEncoding(codePage);
  encoding->AddRef();
  mEncodings.Insert(codePage, encoding);
  return encoding;
}

int GCodePageRegistry::GetSystemCodePage() {
  std::lock_guard<std::mutex> lock(mLock);
  if (mSystemCodePage == -1) {
    const char* setting = std::getenv("QX_SYSTEM_CODE_PAGE");
    int codePage = setting != nullptr ? std::atoi(setting) : 0;
    // atoi gives 0 for text without a number, so "abc" and "-5" both lead to 65001, while "932" is
    // taken. The choice is kept for later calls.
    mSystemCodePage = codePage > 0 ? codePage : kUTF8CodePage;
  }
  return mSystemCodePage;
}

GEncoding* GCodePageRegistry::GetSystemEncoding() {
  GEncoding* encoding = mSystemEncoding.load(std::memory_order_acquire);
  if (encoding == nullptr) {
    // GetSystemCodePage lets go of mLock before GetEncoding takes it, which matters as the mutex
    // is not recursive. Two threads may both get here, but they store the same pointer from the
    // map.
    encoding = GetEncoding(GetSystemCodePage());
    mSystemEncoding.store(encoding, std::memory_order_release);
  }
  return encoding;
}

GEncoding* GCodePageRegistry::GetShiftJISEncoding() {
  GEncoding* encoding = mShiftJISEncoding.load(std::memory_order_acquire);
  if (encoding == nullptr) {
    encoding = GetEncoding(932);
    mShiftJISEncoding.store(encoding, std::memory_order_release);
  }
  return encoding;
}
