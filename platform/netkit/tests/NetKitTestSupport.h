#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/netkit/NetKit.h"

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& Path() const { return mPath; }
  std::string File(const std::string& name) const { return mPath + "/" + name; }

 private:
  std::string mPath;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// Deterministic bytes that include CR, LF, NUL and '.' so that any text conversion shows.
std::string BinaryBytes(size_t count);
std::string Base64Decode(const std::string& text);
std::string Base64Encode(const std::string& bytes);

// Records the events a component sends; thread-safe because an abort test reads it elsewhere.
class EventLog {
 public:
  struct Event {
    int number;
    std::vector<std::string> params;
  };
  static int Callback(void* context, int event, int count, const char* const* params,
                      const int* lengths);
  std::vector<Event> Events() const;
  std::vector<Event> Of(int number) const;

 private:
  mutable std::mutex mMutex;
  std::vector<Event> mEvents;
};

// Collects the kit's trace lines while alive.
class TraceLog {
 public:
  TraceLog();
  ~TraceLog();
  std::string Text() const;

 private:
  static void Callback(void* context, const char* line);
  mutable std::mutex mMutex;
  std::string mText;
};

struct KitDeleter {
  void operator()(NetKitObject* object) const { NetKitDestroy(object); }
};
using KitObject = std::unique_ptr<NetKitObject, KitDeleter>;

inline int SetText(const KitObject& object, int property, const std::string& value) {
  return NetKitSetText(object.get(), property, value.data(), static_cast<int>(value.size()));
}
int Do(const KitObject& object, int method, const std::vector<std::string>& args = {});
