/*
 * Subscribes itself to broadcasters and keeps a log of what they send. ListenToMessage appends one
 * sender and message code per broadcast, and Messages, SendersOf, Count and Describe work their
 * answers out from that log without changing it.
 */
#include "gui/testing/BroadcastRecorder.h"

#include <algorithm>

#include "sysframework/broadcast/Broadcaster.h"

BroadcastRecorder::BroadcastRecorder(std::initializer_list<NimSys::Broadcaster*> senders) {
  for (NimSys::Broadcaster* sender : senders) Listen(sender);
}

bool BroadcastRecorder::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter*) {
  mEntries.push_back(Entry{sender, message});
  return true;
}

void BroadcastRecorder::Listen(NimSys::Broadcaster* sender) {
  // Null senders are skipped, so the list given to the constructor may hold them.
  if (sender != nullptr) sender->AddListener(this);
}

std::vector<uint32_t> BroadcastRecorder::Messages() const {
  std::vector<uint32_t> messages;
  for (const Entry& entry : mEntries) messages.push_back(entry.message);
  return messages;
}

std::vector<NimSys::Broadcaster*> BroadcastRecorder::SendersOf(uint32_t message) const {
  std::vector<NimSys::Broadcaster*> senders;
  for (const Entry& entry : mEntries) {
    if (entry.message == message) senders.push_back(entry.sender);
  }
  return senders;
}

int32_t BroadcastRecorder::Count(uint32_t message) const {
  return static_cast<int32_t>(std::count_if(mEntries.begin(), mEntries.end(),
                                            [message](const Entry& entry) { return entry.message == message; }));
}

std::string BroadcastRecorder::Describe() const {
  std::string text;
  for (const Entry& entry : mEntries) {
    if (!text.empty()) text.push_back(' ');
    // The highest byte comes first: 0x7067666F yields 0x70, 0x67, 0x66 and 0x6F, which reads pgfo.
    for (int shift = 24; shift >= 0; shift -= 8) text.push_back(static_cast<char>((entry.message >> shift) & 0xFF));
  }
  return text;
}
