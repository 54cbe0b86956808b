#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/netkit/NetKit.h"
#include "platform/netkit/testing/TestFiles.h"
#include "platform/netkit/testing/TraceLog.h"
#include "testing/TempFolder.h"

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

struct KitDeleter {
  void operator()(NetKitObject* object) const { NetKitDestroy(object); }
};
using KitObject = std::unique_ptr<NetKitObject, KitDeleter>;

inline int SetText(const KitObject& object, int property, const std::string& value) {
  return NetKitSetText(object.get(), property, value.data(), static_cast<int>(value.size()));
}
int Do(const KitObject& object, int method, const std::vector<std::string>& args = {});
