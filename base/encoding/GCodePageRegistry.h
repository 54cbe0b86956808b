#pragma once

#include <atomic>
#include <mutex>

#include "base/container/GHashTable.h"

class GEncoding;

// The process's code-page encodings, made when first asked for and kept for the process's life.
// The system code page is UTF-8 (65001) unless the environment variable QX_SYSTEM_CODE_PAGE names
// another number.
class GCodePageRegistry {
 public:
  static constexpr int kUTF8CodePage = 65001;

  GCodePageRegistry();
  virtual ~GCodePageRegistry();
  GCodePageRegistry(const GCodePageRegistry&) = delete;
  GCodePageRegistry& operator=(const GCodePageRegistry&) = delete;

  // The registry in force, made on first use; Set installs another one (and deletes the old).
  static GCodePageRegistry& Get();
  static void Set(GCodePageRegistry* registry);

  virtual GEncoding* GetSystemEncoding();
  virtual GEncoding* GetShiftJISEncoding();
  GEncoding* GetEncoding(int codePage);
  int GetSystemCodePage();

 private:
  std::mutex mLock;
  GHashTable<int, GEncoding*> mEncodings;
  int mSystemCodePage;
  std::atomic<GEncoding*> mSystemEncoding;
  std::atomic<GEncoding*> mShiftJISEncoding;
};
