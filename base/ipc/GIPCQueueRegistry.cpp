/*
 * Keeps a session's list of listening queues as fixed-size entries in a shared block, with the end
 * offset marking how many are valid. Each step on the block takes the stream's hold and reads the
 * end afresh, since other processes change it too. AllocateQueue also notes its entries in mLocal,
 * which is private to this object, so that the destructor can take back just those. Removal fills
 * the gap with the last entry, so the order of entries is not kept.
 */
#include "base/ipc/GIPCQueueRegistry.h"

#include <chrono>
#include <random>

#include "base/error/GException.h"
#include "base/ipc/GIPCNames.h"
#include "base/ipc/GIPCSessions.h"
#include "base/ipc/GSharedMemory.h"
#include "base/string/GString.h"

namespace {
constexpr int kCounterOffset = 4;
constexpr int kEndOffset = 8;
constexpr int kUnknownVersion = 40154;
constexpr int kMaxQueueNumber = 32767;

int32_t ClockValue() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  // The cast through an unsigned type keeps the low 32 bits of the millisecond count, which is
  // enough for a seed.
  return static_cast<int32_t>(static_cast<uint32_t>(ms.count()));
}

GString RegistryName() { return GIPCName(kGIPCNameRegistry); }
}  // namespace

GIPCQueueRegistry::GIPCQueueRegistry(int session) : mSession(session) {
  bool created = false;
  mStream.Create(GIPCSessions::GetSessionPrefix(session), RegistryName(), kUsableSize, created);
  GSharedMemoryStream::Hold hold(mStream);
  if (created) {
    mStream.SetCursor(0);
    mStream.WriteInt(kVersion);
    mStream.WriteInt(ClockValue());
    mStream.WriteInt(kHeaderBytes);
  } else {
    CheckVersion();
  }
}

GIPCQueueRegistry::GIPCQueueRegistry(int session, OpenOnly) : mSession(session) {
  mStream.Open(GIPCSessions::GetSessionPrefix(session), RegistryName());
  GSharedMemoryStream::Hold hold(mStream);
  CheckVersion();
}

GIPCQueueRegistry* GIPCQueueRegistry::OpenExisting(int session) {
  GString prefix = GIPCSessions::GetSessionPrefix(session);
  // Testing first keeps this from creating a registry in a session that has none. The caller owns
  // the returned object; a block of another version raises instead of giving null.
  if (!GSharedMemory::Exists(prefix, RegistryName())) return nullptr;
  return new GIPCQueueRegistry(session, OpenOnly());
}

GIPCQueueRegistry::~GIPCQueueRegistry() {
  // RemoveEntry also takes the entry out of mLocal, so the walk runs backwards. When it raises,
  // the index still goes down and the loop ends.
  for (int i = mLocal.Count() - 1; i >= 0; --i) {
    try {
      RemoveEntry(mLocal[i].mProcess, mLocal[i].mNumber);
    } catch (const GException&) {
      // The block goes with its last user; a stale entry is cleaned by the next post.
    }
  }
}

void GIPCQueueRegistry::CheckVersion() {
  mStream.SetCursor(0);
  if (mStream.ReadInt() != kVersion) throw GSimpleException(kUnknownVersion);
}

// A damaged end word is read as the nearest whole number of entries inside the block.
int GIPCQueueRegistry::ReadEnd() {
  mStream.SetCursor(kEndOffset);
  int32_t end = mStream.ReadInt();
  if (end < kHeaderBytes) return kHeaderBytes;
  if (end > kUsableSize) end = kUsableSize;
  // An end of 30 has 18 bytes of entries, 2 more than two whole ones, and is read as 28.
  return end - (end - kHeaderBytes) % kEntryBytes;
}

int GIPCQueueRegistry::AllocateQueue(int processId) {
  try {
    GTable<int> taken;
    int32_t counter;
    {
      GSharedMemoryStream::Hold hold(mStream);
      mStream.SetCursor(kCounterOffset);
      counter = mStream.ReadInt() + 1;
      // Reading moved the cursor past the counter, so it is set back before the new value is
      // written.
      mStream.SetCursor(kCounterOffset);
      mStream.WriteInt(counter);
      int end = ReadEnd();
      for (int offset = kHeaderBytes; offset < end; offset += kEntryBytes) {
        mStream.SetCursor(offset + 4);
        taken.Append(mStream.ReadInt());
      }
    }
    // A generator of our own, seeded with the counter, leaves the program's rand() alone.
    std::minstd_rand random(static_cast<uint32_t>(counter) + 1u);
    // The counter was raised under the lock, so successive calls start from different seeds.
    std::uniform_int_distribution<int> draw(0, kMaxQueueNumber);
    int number;
    do {
      number = draw(random);
    } while (number == 0 || taken.Contains(number));

    GSharedMemoryStream::Hold hold(mStream);
    // The lock was given up during the draw, so the end may have moved and is read again.
    int end = ReadEnd();
    // The last entry that fits starts at 8196 and brings the end to 8204, the full size.
    if (end + kEntryBytes > kUsableSize) return 0;
    mStream.SetCursor(end);
    mStream.WriteInt(processId);
    mStream.WriteInt(number);
    // The entry is in place before the end takes it in, so a failed write leaves the table as it
    // was.
    mStream.SetCursor(kEndOffset);
    mStream.WriteInt(end + kEntryBytes);
    GIPCQueueEntry entry;
    entry.mSession = mSession;
    entry.mProcess = processId;
    entry.mNumber = number;
    mLocal.Append(entry);
    return number;
  } catch (const GException&) {
    return 0;
  }
}

void GIPCQueueRegistry::ListQueues(GTable<GIPCQueueEntry>& entries) {
  GSharedMemoryStream::Hold hold(mStream);
  int end = ReadEnd();
  // One positioning is enough, as the entries lie without gaps and each pass reads exactly 8
  // bytes. The session is not stored in the block and comes from this object.
  mStream.SetCursor(kHeaderBytes);
  for (int offset = kHeaderBytes; offset < end; offset += kEntryBytes) {
    GIPCQueueEntry entry;
    entry.mSession = mSession;
    entry.mProcess = mStream.ReadInt();
    entry.mNumber = mStream.ReadInt();
    entries.Append(entry);
  }
}

// The caller must hold the lock, and its end is updated for the rest of its walk. With entries at
// 12, 20 and 28 and an end of 36, removing the one at 12 copies the entry at 28 there and sets the
// end to 28. Removing the last entry only lowers the end.
void GIPCQueueRegistry::RemoveAt(int offset, int& end) {
  int last = end - kEntryBytes;
  if (offset != last) {
    mStream.SetCursor(last);
    int32_t process = mStream.ReadInt();
    int32_t number = mStream.ReadInt();
    mStream.SetCursor(offset);
    mStream.WriteInt(process);
    mStream.WriteInt(number);
  }
  end = last;
  mStream.SetCursor(kEndOffset);
  mStream.WriteInt(end);
}

void GIPCQueueRegistry::RemoveEntry(int processId, int number) {
  GSharedMemoryStream::Hold hold(mStream);
  int end = ReadEnd();
  for (int offset = kHeaderBytes; offset < end; offset += kEntryBytes) {
    // The cursor is set for each entry because the number is read only when the process id
    // matches.
    mStream.SetCursor(offset);
    if (mStream.ReadInt() == processId && mStream.ReadInt() == number) {
      RemoveAt(offset, end);
      break;
    }
  }
  GIPCQueueEntry entry;
  entry.mSession = mSession;
  entry.mProcess = processId;
  entry.mNumber = number;
  // The local note goes even when the shared entry was already missing.
  mLocal.Remove(entry);
}

void GIPCQueueRegistry::RemoveProcess(int processId) {
  GSharedMemoryStream::Hold hold(mStream);
  int end = ReadEnd();
  for (int offset = kHeaderBytes; offset < end;) {
    mStream.SetCursor(offset);
    if (mStream.ReadInt() == processId) {
      RemoveAt(offset, end);  // the last entry moved here: look at this place again
    } else {
      offset += kEntryBytes;
    }
  }
  // Running backwards keeps a removal from shifting an entry that has not been looked at yet.
  for (int i = mLocal.Count() - 1; i >= 0; --i) {
    if (mLocal[i].mProcess == processId) mLocal.RemoveAt(i);
  }
}
