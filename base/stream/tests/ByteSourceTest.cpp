/*
 * Checks reading, stepping back and marks on a byte source that fetches 5000 bytes in chunks of
 * 1024. Most positions are chosen around the chunk borders at 1024 and 2048, because the reach of
 * a step back depends on them.
 */
#include <gtest/gtest.h>

#include "base/stream/GByteSource.h"
#include "base/stream/GStringInputStream.h"
#include "testing/StreamTestBytes.h"

namespace {
class ByteSourceTest : public ::testing::Test {
 protected:
  // Each member refers to the one declared before it, so their order matters.
  ByteSourceTest() : mData(ToBuffer(MixedBytes(5000))), mInput(mData), mSource(&mInput, 1024) {}

  // The next n bytes must be the data from offset on.
  void ExpectAt(int offset, int n) {
    GBuffer out;
    ASSERT_EQ(n, mSource.Read(out, n));
    EXPECT_EQ(Bytes(mData).substr(offset, n), Bytes(out));
  }

  GBuffer mData;
  GStringInputStream mInput;
  GByteSource mSource;
};
}  // namespace

TEST_F(ByteSourceTest, ReadsAcrossChunksToTheEnd) {
  ExpectAt(0, 10);
  ExpectAt(10, 2000);
  ExpectAt(2010, 2990);
  GBuffer out;
  EXPECT_EQ(-1, mSource.Read(out, 1));
  EXPECT_EQ(-1, mSource.Read(out, 0));
}

TEST_F(ByteSourceTest, StepsBackIntoOneChunkBefore) {
  GBuffer out;
  mSource.Read(out, 1500);
  // Position 1500 lies 476 bytes into the second chunk, so the step covers those and the whole
  // first chunk.
  EXPECT_EQ(1500, mSource.Unread(1500));
  ExpectAt(0, 1600);

  mSource.Rewind();
  mSource.Read(out, 2100);
  // 2100 is 2 * 1024 + 52: the 52 bytes of the present chunk and the one before it are within
  // reach, which ends the step at 1024.
  EXPECT_EQ(52 + 1024, mSource.Unread(3000));
  EXPECT_EQ(0, mSource.Unread(1));  // one chunk back at most
  ExpectAt(1024, 2000);
}

TEST_F(ByteSourceTest, SmallStepsBackAcrossAChunkBorder) {
  GBuffer out;
  mSource.Read(out, 1030);
  EXPECT_EQ(10, mSource.Unread(10));
  // This read stops exactly on the border at 1024, and the next step back crosses it again.
  ExpectAt(1020, 4);
  EXPECT_EQ(4, mSource.Unread(4));
  ExpectAt(1020, 20);
}

TEST_F(ByteSourceTest, MarkIsKeptWithinReach) {
  GBuffer out;
  mSource.Read(out, 700);
  mSource.Mark();
  mSource.Read(out, 800);
  mSource.Unread(100);
  // The position is 700 + 800 - 100 = 1400, which is 700 past the mark.
  EXPECT_EQ(700, mSource.ResetToMark());
  ExpectAt(700, 10);
  EXPECT_EQ(-1, mSource.ResetToMark());

  mSource.Mark();
  mSource.Read(out, 5);
  mSource.Unread(8);  // beyond the mark: it is lost
  EXPECT_EQ(-1, mSource.ResetToMark());
}

TEST_F(ByteSourceTest, SkipAndRewind) {
  EXPECT_EQ(0, mSource.Skip(0));
  EXPECT_EQ(3000, mSource.Skip(3000));
  ExpectAt(3000, 5);
  // From 3005 only 1995 bytes remain.
  EXPECT_EQ(1995, mSource.Skip(10000));
  mSource.Rewind();
  EXPECT_EQ(0, mSource.Unread(5));
  ExpectAt(0, 5000);
  EXPECT_EQ(nullptr, mSource.Clone());
}

TEST(ByteSourceOwnershipTest, OwnedSourceIsDestroyedWithIt) {
  GBuffer data = ToBuffer("abc");
  GByteSource source(std::unique_ptr<GInputStream>(new GStringInputStream(data)), 2);
  GBuffer out;
  // With chunks of 2, one read has to gather all three bytes from two chunks.
  EXPECT_EQ(3, source.Read(out, 5));
  EXPECT_EQ("abc", Bytes(out));
}
