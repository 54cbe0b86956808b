/*
 * Checks named shared memory blocks and the typed stream over them: size agreement, stale blocks,
 * separate sessions, cursor rules and nested locking. Where a block must be in use by someone
 * else, a forked child makes it and stays alive until told to go, or is killed to leave a stale
 * one. Expected failures are compared by the error code that RaisedBy returns. The files on disk
 * are checked too, by paths under mFolder.
 */
#include "base/error/GException.h"
#include "base/ipc/GIPMutexBase.h"
#include "base/ipc/GSharedMemory.h"
#include "base/ipc/GSharedMemoryStream.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "testing/FileTest.h"
#include "testing/IPCTestSupport.h"

using SharedMemoryTest = IPCTest;

namespace {
const GString kGlobal("Global\\");
}  // namespace

TEST_F(SharedMemoryTest, BlockOfAnotherSizeRaises40168) {
  ChildChannel channel;
  pid_t child = channel.Fork([](ChildChannel& c) {
    GSharedMemory block;
    bool created = false;
    block.CreateOrOpen(kGlobal, "Sized", 100, created);
    int32_t value = 4711;
    // Offset 96 plus 4 bytes ends exactly at the size of 100, the last place where an int fits.
    block.Write(96, &value, 4);
    c.TellParent(created ? 'C' : 'O');
    c.FromParent();
    return 0;
  });
  ASSERT_EQ('C', channel.FromChild());
  GSharedMemory block;
  // Starts as true, so that the false expected further down must have been written by the call
  // that opened the block.
  bool created = true;
  EXPECT_EQ(40168, RaisedBy([&] { block.CreateOrOpen(kGlobal, "Sized", 200, created); }));
  EXPECT_FALSE(block.IsOpen());
  // The same object is used again, which shows that the failed attempt left it fit to open.
  block.CreateOrOpen(kGlobal, "Sized", 100, created);
  EXPECT_FALSE(created);
  EXPECT_EQ(100, block.Size());
  int32_t value = 0;
  block.Read(96, &value, 4);
  EXPECT_EQ(4711, value);

  GSharedMemory opened;
  opened.Open(kGlobal, "Sized");
  EXPECT_EQ(100, opened.Size());
  // 97 plus 4 is 101, one byte past the end.
  EXPECT_EQ(2456, RaisedBy([&] { opened.Read(97, &value, 4); }));
  channel.TellChild('x');
  EXPECT_EQ(0, WaitForExit(child));
}

TEST_F(SharedMemoryTest, BlockOfDeadUsersIsStaleAndMadeAnew) {
  // A child makes the block, writes into it and is killed while it holds it.
  auto createAndDie = [] {
    ChildChannel channel;
    pid_t child = channel.Fork([](ChildChannel& c) {
      GSharedMemory block;
      bool created = false;
      block.CreateOrOpen(kGlobal, "Stale", 64, created);
      int32_t value = 99;
      block.Write(0, &value, 4);
      c.TellParent('C');
      pause();
      return 0;
    });
    // The child must have made and written the block before it is killed, or there would be
    // nothing stale to find.
    EXPECT_EQ('C', channel.FromChild());
    EXPECT_TRUE(GSharedMemory::Exists(kGlobal, "Stale"));
    KillAndReap(child);
  };
  createAndDie();
  EXPECT_FALSE(GSharedMemory::Exists(kGlobal, "Stale"));
  GSharedMemory block;
  EXPECT_EQ(2450, RaisedBy([&] { block.Open(kGlobal, "Stale"); }));

  // A second stale block is needed, because this part tests making it anew where the first part
  // tested opening it.
  createAndDie();
  bool created = false;
  // The size differs from the dead child's 64 on purpose: a block still in use would raise 40168
  // here.
  block.CreateOrOpen(kGlobal, "Stale", 32, created);
  EXPECT_TRUE(created) << "a stale block takes the new size";
  int32_t value = -1;
  block.Read(0, &value, 4);
  // Zero and not the child's 99, so the old contents are gone.
  EXPECT_EQ(0, value);
  block.Close();
  EXPECT_NE(0, access((mFolder + "/Global/CvnShDStale.shm").c_str(), F_OK));
}

TEST_F(SharedMemoryTest, SessionsAndKindsAreSeparateFiles) {
  GSharedMemory global;
  GSharedMemory session;
  bool created = false;
  global.CreateOrOpen(kGlobal, "Same", 16, created);
  EXPECT_TRUE(created);
  // If both names led to one block, the sizes 16 and 32 would clash and this call would raise.
  session.CreateOrOpen(GString("Session\\3\\"), "Same", 32, created);
  EXPECT_TRUE(created);
  EXPECT_EQ(0, access((mFolder + "/Session/3/CvnShDSame.shm").c_str(), F_OK));
  EXPECT_FALSE(GSharedMemory::Exists(GString("Session\\4\\"), "Same"));
}

TEST_F(SharedMemoryTest, StreamReadsAndWritesTypedValuesAtTheCursor) {
  GSharedMemoryStream stream;
  bool created = false;
  stream.Create(kGlobal, "Typed", 32, created);
  EXPECT_TRUE(created);
  EXPECT_EQ(32, stream.Size());
  stream.WriteInt(-5);
  stream.WriteBuffer(GBuffer("abc", 3));
  // 4 bytes for the int, 4 for the buffer's length and 3 for its text.
  EXPECT_EQ(11, stream.GetCursor());
  stream.SetCursor(0);
  EXPECT_EQ(-5, stream.ReadInt());
  GBuffer text;
  stream.ReadBuffer(text);
  EXPECT_EQ(GBuffer("abc", 3), text);

  // Bytes are clipped to the block; outside it nothing moves.
  char bytes[8] = "1234567";
  stream.SetCursor(28);
  // From 28 only 4 bytes are left of the 32, so 4 of the 8 are written.
  EXPECT_EQ(4, stream.WriteBytes(bytes, 8));
  EXPECT_EQ(32, stream.GetCursor());
  EXPECT_EQ(0, stream.WriteBytes(bytes, 8));
  stream.SetCursor(-1);
  EXPECT_EQ(0, stream.ReadBytes(bytes, 4));
  stream.SetCursor(30);
  EXPECT_EQ(0, stream.ReadBytes(bytes, -3));

  // A failed operation leaves the cursor where it was.
  struct Case {
    int cursor;
    std::function<void()> action;
    int code;
  } cases[] = {
      {30, [&] { stream.ReadInt(); }, 40161},
      {30, [&] { stream.WriteInt(1); }, 40160},
      {26, [&] { stream.WriteBuffer(GBuffer("abc", 3)); }, 40160},
      {40, [&] { stream.ReadInt(); }, 40161},
  };
  for (const Case& c : cases) {
    stream.SetCursor(c.cursor);
    EXPECT_EQ(c.code, RaisedBy(c.action)) << "cursor " << c.cursor;
    EXPECT_EQ(c.cursor, stream.GetCursor());
  }
  stream.SetCursor(20);
  stream.WriteInt(-1);  // a negative length
  stream.SetCursor(20);
  EXPECT_EQ(40161, RaisedBy([&] { stream.ReadBuffer(text); }));
  // The length at 20 could be read, yet the cursor goes back to stand before it.
  EXPECT_EQ(20, stream.GetCursor());
  stream.SetCursor(20);
  // After the length the cursor would be at 24 with 8 bytes left, so 9 is the smallest length that
  // is too long.
  stream.WriteInt(9);  // more than is left
  stream.SetCursor(20);
  EXPECT_EQ(40161, RaisedBy([&] { stream.ReadBuffer(text); }));
  EXPECT_EQ(20, stream.GetCursor());
}

TEST_F(SharedMemoryTest, NestedLocksHoldTheNamedMutexOnce) {
  GSharedMemoryStream stream;
  bool created = false;
  stream.Create(kGlobal, "Nested", 16, created);
  auto otherProcessCanLock = [] {
    ChildChannel channel;
    // The try needs another process, since the thread that holds the mutex would get it again. The
    // exit code carries the answer, 1 for locked.
    pid_t child = channel.Fork([](ChildChannel&) {
      GIPMutex lock(kGIPCSharedLock, "Nested");
      return lock.Wait(0) ? 1 : 0;
    });
    return WaitForExit(child) == 1;
  };
  EXPECT_TRUE(otherProcessCanLock());
  stream.Lock();
  stream.Lock();
  stream.WriteInt(1);
  EXPECT_EQ(2, stream.GetLockCount());
  EXPECT_FALSE(otherProcessCanLock());
  stream.Unlock();
  EXPECT_FALSE(otherProcessCanLock());
  stream.Unlock();
  EXPECT_TRUE(otherProcessCanLock());
  stream.Lock();
  // Close must give up the hold that is still open, without an Unlock.
  stream.Close();
  EXPECT_EQ(0, stream.GetLockCount());
  EXPECT_TRUE(otherProcessCanLock());
}

TEST_F(SharedMemoryTest, OpeningAMissingStreamRaises) {
  GSharedMemoryStream stream;
  EXPECT_EQ(2450, RaisedBy([&] { stream.Open(kGlobal, "Missing"); }));
  EXPECT_FALSE(stream.IsOpen());
}
