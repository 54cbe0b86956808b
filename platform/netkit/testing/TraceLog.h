#pragma once

#include <mutex>
#include <string>

// Collects the network kit's trace lines while alive.
class TraceLog {
 public:
  TraceLog();
  ~TraceLog();
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;
  std::string Text() const;

 private:
  static void Callback(void* context, const char* line);
  mutable std::mutex mMutex;
  std::string mText;
};
