/*
 * Keeps the messages waiting for one process as records laid end to end in a shared block. Senders
 * add a record at the end offset and then move that offset; the reader walks the records from the
 * header and sets the offset back to empty. Appending, searching and reading each hold the
 * stream's lock throughout, and since holds nest, PostMessageOnce can combine two of them into one
 * step.
 */
#include "base/ipc/GIPCMessageQueue.h"

#include <cstring>

#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/ipc/GIPCMessage.h"
#include "base/ipc/GIPCNames.h"
#include "base/ipc/GIPCProcess.h"
#include "base/ipc/GIPCSessions.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

namespace {
constexpr int kEndOffset = 4;
}  // namespace

GString GIPCMessageQueue::QueueName(int processId, int number) {
  GString name = GIPCName(kGIPCNameProcess);
  name += GString(processId);
  name += GIPCName(kGIPCNameMessageQueue);
  name += GString(number);
  return name;
}

void GIPCMessageQueue::CreateQueue(int session, int processId, int number) {
  bool created = false;
  Create(GIPCSessions::GetSessionPrefix(session), QueueName(processId, number), kUsableSize, created);
  Hold hold(*this);
  if (created) {
    SetCursor(0);
    WriteInt(kVersion);
    WriteInt(kHeaderBytes);
  } else {
    CheckVersion();
  }
}

void GIPCMessageQueue::OpenQueue(int session, int processId, int number) {
  Open(GIPCSessions::GetSessionPrefix(session), QueueName(processId, number));
  Hold hold(*this);
  CheckVersion();
}

void GIPCMessageQueue::CheckVersion() {
  SetCursor(0);
  if (ReadInt() != kVersion) throw GSimpleException(kUnknownVersion);
}

// The end as written, or the empty queue's when the word is out of range.
int GIPCMessageQueue::ReadEnd() {
  // Falling back to the header size makes a damaged end word read as an empty queue, so the next
  // append starts over at offset 8.
  SetCursor(kEndOffset);
  int32_t end = ReadInt();
  return end >= kHeaderBytes && end <= Size() ? end : kHeaderBytes;
}

bool GIPCMessageQueue::NextRecord(int offset, int end, int32_t& kind, int32_t& size) {
  // The size is checked before it is used to step on: a damaged one must not send the walk
  // backwards, in circles or past the end.
  if (end - offset < 8) return false;
  // On success the cursor is left just behind the size word, on the sender of a message record;
  // the callers read on from there.
  SetCursor(offset);
  kind = ReadInt();
  size = ReadInt();
  if (size < 0 || size > end - offset - 8) return false;
  // A message needs at least 12 bytes after its size word, for sender, number and data length.
  // Other kinds may be shorter, since they are only stepped over.
  return kind != kMessageKind || size >= kRecordHeaderBytes - 8;
}

bool GIPCMessageQueue::AppendMessage(int sender, int number, const GBuffer& data) {
  Hold hold(*this);
  int end = ReadEnd();
  // An empty queue ends at 8, so 32740 bytes of data plus 20 just fill the 32760 bytes left of
  // 32768. The sum is made in 64 bits so that a huge length cannot wrap.
  if (static_cast<int64_t>(data.Length()) + kRecordHeaderBytes > Size() - end) return false;
  SetCursor(end);
  WriteInt(kMessageKind);
  // The size leaves out the kind and size words: 5 bytes of data give 17, and the next record
  // starts 8 + 17 = 25 bytes further on.
  WriteInt(data.Length() + kRecordHeaderBytes - 8);
  WriteInt(sender);
  WriteInt(number);
  WriteBuffer(data);
  // The end moves only after the whole record is written. If a write raises before that, the old
  // end still hides the partial record.
  int newEnd = GetCursor();
  SetCursor(kEndOffset);
  WriteInt(newEnd);
  return true;
}

bool GIPCMessageQueue::ContainsMessage(int number, const GBuffer& data) {
  Hold hold(*this);
  int end = ReadEnd();
  int offset = kHeaderBytes;
  int32_t kind;
  int32_t size;
  GBuffer queued;
  while (NextRecord(offset, end, kind, size)) {
    // Comparing sizes first avoids copying data that cannot be equal.
    if (kind == kMessageKind && size == data.Length() + kRecordHeaderBytes - 8) {
      ReadInt();  // sender
      if (ReadInt() == number) {
        ReadBuffer(queued);
        if (queued == data) return true;
      }
    }
    // The step uses the record's offset and not the cursor, which may have stopped anywhere inside
    // the record.
    offset += 8 + size;
  }
  return false;
}

bool GIPCMessageQueue::PostMessageOnce(int number, const GBuffer& data) {
  Hold hold(*this);
  // The outer hold keeps another process from posting between the search and the append. The
  // sender is not compared, so an equal message from another process counts as already posted.
  if (ContainsMessage(number, data)) return true;
  return AppendMessage(GIPCCurrentProcessId(), number, data);
}

void GIPCMessageQueue::ReadMessages(GTable<GIPCMessage>& messages) {
  Hold hold(*this);
  int end = ReadEnd();
  int offset = kHeaderBytes;
  int32_t kind;
  int32_t size;
  while (NextRecord(offset, end, kind, size)) {
    if (kind == kMessageKind) {
      GIPCMessage message;
      message.mSender = ReadInt();
      message.mNumber = ReadInt();
      int start = GetCursor();
      int32_t length = ReadInt();
      if (length != size - (kRecordHeaderBytes - 8)) break;
      // ReadBuffer reads the length word itself, so the cursor goes back in front of it after the
      // check.
      SetCursor(start);
      ReadBuffer(message.mData);
      messages.Append(message);
    }
    offset += 8 + size;
  }
  SetCursor(kEndOffset);
  WriteInt(kHeaderBytes);
}
