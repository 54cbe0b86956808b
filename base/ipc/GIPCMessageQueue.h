#pragma once

#include <cstdint>

#include "base/ipc/GSharedMemoryStream.h"

class GBuffer;
class GString;
struct GIPCMessage;
template <class T>
class GTable;

// The message queue of one listening process: the shared block "P<pid>MQ<number>" in the
// owner's session. Layout (little-endian 32-bit): version 1, end (offset after the last record,
// 8 when empty), then the records: kind 1, size of the rest (data length + 12), sender, message
// number, data length, data. Records of another kind are skipped by their size.
class GIPCMessageQueue : public GSharedMemoryStream {
 public:
  static constexpr int kUsableSize = 0x8000;
  static constexpr int kVersion = 1;
  static constexpr int kHeaderBytes = 8;
  static constexpr int kRecordHeaderBytes = 20;
  static constexpr int kMessageKind = 1;
  // The most data that fits an empty queue: 32740 bytes.
  static constexpr int kMaxDataLength = kUsableSize - kHeaderBytes - kRecordHeaderBytes;
  static constexpr int kInvalidMessage = 40152;
  static constexpr int kUnknownVersion = 40154;

  static GString QueueName(int processId, int number);

  // A created queue gets version 1 and end 8; an opened one must have version 1 (else 40154).
  void CreateQueue(int session, int processId, int number);
  void OpenQueue(int session, int processId, int number);

  // False when the record does not fit behind the end.
  bool AppendMessage(int sender, int number, const GBuffer& data);
  bool ContainsMessage(int number, const GBuffer& data);
  // Appends unless an equal message already waits; false only for lack of room.
  bool PostMessageOnce(int number, const GBuffer& data);
  // Appends the queued messages to the list and empties the queue. A damaged record ends the
  // read: what came before it is returned, and the queue is emptied all the same, since the
  // rest could never be read.
  void ReadMessages(GTable<GIPCMessage>& messages);

 private:
  int ReadEnd();
  void CheckVersion();
  // Offset and size of the next record from the offset; false at the end or at a damaged record.
  bool NextRecord(int offset, int end, int32_t& kind, int32_t& size);
};
