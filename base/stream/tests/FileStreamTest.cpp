/*
 * Exercises the file streams on real files, checking contents after each stream has closed. Inner
 * scopes matter: an output stream holds its file exclusively, so it has to be destroyed before the
 * file is read back. RaisedBy supplies the error code of a failing call; 2, 32 and 6 are the
 * Windows codes for a missing file, a sharing violation and an invalid handle.
 */
#include "base/encoding/GEncoding.h"
#include "base/file/GFile.h"
#include "base/stream/GByteSource.h"
#include "base/stream/GFileInputStream.h"
#include "base/stream/GFileOutputStream.h"
#include "base/stream/GTextWriter.h"
#include "base/text/GTextReader.h"
#include "testing/FileTest.h"
#include "testing/StreamTestBytes.h"

TEST_F(FileTest, InputStreamReadsToTheEndAndSkipsNoFurther) {
  WriteFile("in.bin", "0123456789");
  GFileInputStream in(Path("in.bin"));
  EXPECT_EQ(10, in.GetSize());
  GBuffer buffer;
  EXPECT_EQ(4, in.Read(buffer, 4));
  EXPECT_EQ("0123", Bytes(buffer));
  EXPECT_EQ(3, in.Skip(3));
  // 4 read and 3 skipped leave 3 of the 10 bytes, so the count is short of the 100 asked for.
  EXPECT_EQ(3, in.Read(buffer, 100));
  EXPECT_EQ("789", Bytes(buffer));
  EXPECT_EQ(-1, in.Read(buffer, 100));
  in.Rewind();
  EXPECT_EQ(10, in.Skip(50));
  EXPECT_EQ(0, in.Skip(1));
  EXPECT_EQ(-1, in.Read(buffer, 1));
  EXPECT_EQ(2, RaisedBy([&] { GFileInputStream missing(Path("missing")); }));
}

TEST_F(FileTest, ClonesShareTheFileButKeepTheirOwnPositions) {
  WriteFile("in.bin", "abcdefgh");
  auto first = std::make_unique<GFileInputStream>(Path("in.bin"));
  GBuffer buffer;
  first->Read(buffer, 2);
  std::unique_ptr<GInputStream> clone = first->Clone();
  EXPECT_EQ(3, first->Read(buffer, 3));
  EXPECT_EQ("cde", Bytes(buffer));
  // The first stream has just moved the shared file to 5, yet the clone goes on from its own
  // position 2.
  EXPECT_EQ(2, clone->Read(buffer, 2));
  EXPECT_EQ("cd", Bytes(buffer));
  first.reset();  // the clone keeps the file open
  EXPECT_EQ(4, clone->Read(buffer, 10));
  EXPECT_EQ("efgh", Bytes(buffer));
}

TEST_F(FileTest, OutputStreamOverwritesFromTheStartAndAppendsAfterSkippingTheSize) {
  WriteFile("out.txt", "0123456789");
  {
    GFileOutputStream out(Path("out.txt"), false);
    EXPECT_EQ(3, out.Write(ToBuffer("abc")));
    // Held exclusively while it is open.
    EXPECT_EQ(32, RaisedBy([&] { GFileInputStream reader(Path("out.txt")); }));
  }
  // Without replace, the seven bytes behind the three written ones stay.
  EXPECT_EQ("abc3456789", ReadFile("out.txt"));
  {
    GFileOutputStream out(Path("out.txt"), false);
    // A new stream starts at 0, so skipping the size of 10 puts the next write at the end.
    EXPECT_EQ(10, out.Skip(out.GetSize()));
    out.Write(ToBuffer("+"));
    out.Flush();
    EXPECT_EQ(11, out.GetSize());
    out.Rewind();
    out.Write(ToBuffer("A"));
    out.Close();
    // Close has dropped the file, so the write fails with the invalid-handle code.
    EXPECT_EQ(6, RaisedBy([&] { out.Write(ToBuffer("late")); }));
  }
  EXPECT_EQ("Abc3456789+", ReadFile("out.txt"));
  {
    GFileOutputStream out(Path("out.txt"), true);
    out.Write(ToBuffer("new"));
  }
  EXPECT_EQ("new", ReadFile("out.txt"));
}

TEST_F(FileTest, OutputStreamCreatesMissingFoldersAndRefusesRelativePaths) {
  {
    GFileOutputStream out(Path("a/b/c.txt"), false);
    out.Write(ToBuffer("c"));
  }
  EXPECT_EQ("c", ReadFile("a/b/c.txt"));
  EXPECT_EQ(40068, RaisedBy([&] { GFileOutputStream out(GPathName("relative.txt"), true); }));
}

TEST_F(FileTest, UnicodeTextRoundTripsThroughFiles) {
  {
    GFileOutputStream out(Path("text.txt"), true);
    // The writer borrows the stream and is declared after it, so it is destroyed first; then the
    // file closes.
    GTextWriter writer(&out, GEncoding::GetUnicode());
    for (int i = 0; i < 1500; ++i) {
      // The two escaped bytes are one accented letter in UTF-8. Being outside ASCII, it shows that
      // text is converted and not just widened from bytes.
      writer.Write(GString::FromUTF8(("line \xC3\xA9 " + std::to_string(i)).c_str()));
      writer.WriteLineEnd();
    }
  }
  GFileInputStream in(Path("text.txt"));
  GByteSource source(&in, GByteSource::kTextChunkSize);
  // No encoding is named here, so the reader depends on the byte-order mark that the writer put
  // first.
  GTextReader reader(&source, nullptr);
  GString line;
  int count = 0;
  while (reader.ReadLine(line)) {
    ASSERT_EQ("line \xC3\xA9 " + std::to_string(count), Utf8(line));
    ++count;
  }
  // Guards against a reader that stops early, which the loop alone would not notice.
  EXPECT_EQ(1500, count);
}
