/*
 * Checks the two ends of memory streaming: reading a buffer with steps back, marks and clones, and
 * appending to one. The expected counts follow from the position in a short string, so each can be
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include "base/stream/GBufferWriter.h"
#include "base/stream/GStringInputStream.h"
#include "testing/StreamTestBytes.h"

TEST(StringInputStreamTest, ReadsSkipsAndEnds) {
  GBuffer data = ToBuffer("abcdefgh");
  GStringInputStream in(data);
  GBuffer out;
  EXPECT_EQ(3, in.Read(out, 3));
  EXPECT_EQ("abc", Bytes(out));
  EXPECT_EQ(2, in.Skip(2));
  EXPECT_EQ(0, in.Skip(-4));
  // 3 read and 2 skipped leave 3 of the 8 bytes.
  EXPECT_EQ(3, in.Read(out, 10));
  EXPECT_EQ("fgh", Bytes(out));
  EXPECT_EQ(-1, in.Read(out, 10));
  // The end also empties the caller's buffer, so no old bytes are left in it.
  EXPECT_EQ(0, out.Length());
  EXPECT_EQ(0, in.Skip(5));
  in.Rewind();
  EXPECT_EQ(8, in.Skip(100));
}

TEST(StringInputStreamTest, UnreadStopsAtTheStart) {
  GBuffer data = ToBuffer("abcdef");
  GStringInputStream in(data);
  GBuffer out;
  in.Read(out, 4);
  // Only 4 bytes have been read, so the step stops at the start.
  EXPECT_EQ(4, in.Unread(10));
  EXPECT_EQ(2, in.Read(out, 2));
  EXPECT_EQ("ab", Bytes(out));
  EXPECT_EQ(1, in.Unread(1));
  in.Read(out, 1);
  EXPECT_EQ("b", Bytes(out));
}

TEST(StringInputStreamTest, MarkAndReset) {
  GBuffer data = ToBuffer("abcdef");
  GStringInputStream in(data);
  GBuffer out;
  EXPECT_EQ(-1, in.ResetToMark());
  in.Read(out, 1);
  in.Mark();
  in.Read(out, 3);
  // The mark is at 1 and the position at 4.
  EXPECT_EQ(3, in.ResetToMark());
  EXPECT_EQ(-1, in.ResetToMark());  // the mark is forgotten
  in.Read(out, 2);
  EXPECT_EQ("bc", Bytes(out));
  in.Mark();
  in.Rewind();  // clears the mark too
  EXPECT_EQ(-1, in.ResetToMark());
}

TEST(StringInputStreamTest, CloneOwnsACopyAtTheSamePlace) {
  GBuffer data = ToBuffer("abcdef");
  GStringInputStream in(data);
  GBuffer out;
  in.Read(out, 2);
  in.Mark();
  in.Read(out, 1);
  std::unique_ptr<GInputStream> clone = in.Clone();
  data.SetBytes("XXXXXX", 6);  // the clone no longer depends on the original buffer
  ASSERT_NE(nullptr, clone);
  EXPECT_EQ(3, clone->Read(out, 10));
  EXPECT_EQ("def", Bytes(out));
  // Clone returns the base type, which has no marks; the clone is of the original's kind, so the
  // cast holds.
  auto* pushback = static_cast<GStringInputStream*>(clone.get());
  // The clone took over the mark at 2 and has read to 6, hence 4.
  EXPECT_EQ(4, pushback->ResetToMark());
  clone->Read(out, 10);
  EXPECT_EQ("cdef", Bytes(out));
}

TEST(BufferWriterTest, AppendsToTheTarget) {
  GBuffer target = ToBuffer("x");
  GBufferWriter writer(target);
  EXPECT_EQ(3, writer.Write(ToBuffer("abc")));
  EXPECT_EQ(0, writer.Write(GBuffer()));
  // The explicit length keeps the zero byte, which must be appended like any other.
  EXPECT_EQ(2, writer.Write(ToBuffer(std::string("\0d", 2))));
  EXPECT_EQ(std::string("xabc\0d", 6), Bytes(target));
  EXPECT_EQ(0, writer.Skip(10));
  writer.Rewind();
  writer.Flush();
  // 1 + 3 + 0 + 2 bytes: the skip, rewind and flush have changed nothing.
  EXPECT_EQ(6, target.Length());
}
