/*
 * Keeps one process-wide sink, a callback with its context, and hands trace lines to it. A mutex
 * guards the pair, while a separate atomic flag lets callers ask whether tracing is on without
 * taking the lock.
 */
#include "platform/netkit/NetKitTrace.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex gTraceMutex;
NetKitTraceCallback gCallback = nullptr;
void* gContext = nullptr;
std::atomic<bool> gEnabled{false};

}  // namespace

void NetKitTrace::Install(NetKitTraceCallback callback, void* context) {
  std::lock_guard<std::mutex> lock(gTraceMutex);
  gCallback = callback;
  gContext = context;
  gEnabled = callback != nullptr;
}

bool NetKitTrace::Enabled() { return gEnabled.load(std::memory_order_relaxed); }

void NetKitTrace::Write(const std::string& line) {
  NetKitTraceCallback callback;
  void* context;
  {
    std::lock_guard<std::mutex> lock(gTraceMutex);
    callback = gCallback;
    context = gContext;
  }
  // Called outside the lock, so that a sink may itself install another sink.
  if (callback != nullptr) {
    callback(context, line.c_str());
  }
}

void NetKitTrace::Scrub(std::string& line, const std::vector<std::string>& secrets) {
  static const std::string kMask = "****";
  for (const std::string& secret : secrets) {
    if (secret.empty()) {
      continue;
    }
    // The search resumes behind the inserted mask, so a secret such as "*" cannot match its own
    // replacement and loop forever.
    for (size_t at = line.find(secret); at != std::string::npos;
         at = line.find(secret, at + kMask.size())) {
      line.replace(at, secret.size(), kMask);
    }
  }
}
