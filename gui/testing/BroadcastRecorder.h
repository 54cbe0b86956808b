#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sysframework/broadcast/Listener.h"

namespace NimSys {
class Broadcaster;
class BroadcastParameter;
}  // namespace NimSys

// A listener that records every message it hears, with its sender, in order.
class BroadcastRecorder : public NimSys::Listener {
 public:
  struct Entry {
    NimSys::Broadcaster* sender;
    uint32_t message;
  };

  BroadcastRecorder() = default;
  // Listens to the broadcasters given.
  explicit BroadcastRecorder(std::initializer_list<NimSys::Broadcaster*> senders);

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  void Listen(NimSys::Broadcaster* sender);
  const std::vector<Entry>& Entries() const { return mEntries; }
  // The messages heard, or the senders of one message, in order.
  std::vector<uint32_t> Messages() const;
  std::vector<NimSys::Broadcaster*> SendersOf(uint32_t message) const;
  int32_t Count(uint32_t message) const;
  void Clear() { mEntries.clear(); }
  // A readable form of the codes, "pgfo plfo", for failure messages.
  std::string Describe() const;

 private:
  std::vector<Entry> mEntries;
};
