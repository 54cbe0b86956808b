/*
 * Checks NoxFileIO against real files: a test writes a file, drives one or more NoxFileIO objects
 * over it, then reads the bytes back. The expectations pin down return codes, positions and sizes
 * as well as file contents. Several tests reopen the same object after close(), so state that
 * outlives a close matters. Comparing the file's contents comes after close(), because written
 * bytes may still sit in a buffer until then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sysframework/core/NimSysFourCharCode.h"
#include "sysframework/file/NoxFileIO.h"
#include "sysframework/testing/SysFileTestSupport.h"
#include "testing/FileTest.h"

using namespace NimSys;

class FileIOTest : public FileTest {
 protected:
  NoxFileSpec Spec(const std::string& relative) { return SpecOf(Native(relative)); }

  // An AppleDouble companion whose resource fork is the entry at the given index.
  std::string Companion(int forkIndex, const std::string& fork) {
    // The fork's entry comes last, so count is forkIndex + 1. For index 2 there are three entries
    // and the data starts at 26 + 12 * 3 = 62, right behind the table.
    int count = forkIndex + 1;
    // The explicit length 8 keeps the zero bytes; without it the string would end at the first one
    // and be empty.
    std::string bytes("\x00\x05\x16\x07\x00\x02\x00\x00", 8);
    bytes += std::string(16, '\0');
    bytes += std::string(1, '\0') + static_cast<char>(count);
    uint32_t dataOffset = 26 + 12 * count;
    for (int i = 0; i < count; ++i) {
      // Id 2 marks the resource fork. The entries before it get the ids 20, 21 and so on with
      // length 0, so a reader has to search the table instead of taking the first entry.
      uint32_t id = i == forkIndex ? 2 : 20 + i;
      uint32_t length = i == forkIndex ? static_cast<uint32_t>(fork.size()) : 0;
      for (uint32_t v : {id, dataOffset, length}) {
        // Each value is written high byte first, whatever the byte order of the machine: 62
        // becomes 00 00 00 3E.
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
      }
    }
    return bytes + fork;
  }
};

TEST_F(FileIOTest, OpenModes) {
  NoxFileIO missing(Spec("none.txt"));
  EXPECT_FALSE(missing.open(kNoxRead));
  MakeFolder("folder");
  NoxFileIO folder(Spec("folder/"));
  EXPECT_FALSE(folder.open(kNoxRead));

  WriteFile("f.txt", "old content");
  NoxFileIO writer(Spec("f.txt"));
  ASSERT_TRUE(writer.open(kNoxWrite));
  // Opening with kNoxWrite empties an existing file, so the eleven old bytes are gone before the
  // first write.
  EXPECT_EQ(0, writer.getSize());
  EXPECT_EQ(3u, writer.write("new", 3));
  EXPECT_TRUE(writer.close());
  EXPECT_EQ("new", ReadFile("f.txt"));

  NoxFileIO appender(Spec("f.txt"));
  ASSERT_TRUE(appender.open(kNoxAppend, kNoxSequential, 0, true));
  // An append open reports kNoxWrite as its mode; what sets it apart is that the old content stays
  // and writing starts behind it.
  EXPECT_EQ(kNoxWrite, appender.getMode());
  // Line end kind 0 writes CR LF here, which turns "new" into "newer\r\n".
  EXPECT_TRUE(appender.writeLine("er", 0));
  EXPECT_TRUE(appender.close());
  EXPECT_EQ("newer\r\n", ReadFile("f.txt"));
}

TEST_F(FileIOTest, ShareModeAsLocks) {
  WriteFile("f.txt", "data");
  NoxFileIO reader(Spec("f.txt"));
  NoxFileIO second(Spec("f.txt"));
  NoxFileIO writer(Spec("f.txt"));
  ASSERT_TRUE(reader.open(kNoxRead));
  EXPECT_TRUE(second.open(kNoxRead));
  // Readers share the file with each other, but a single open reader is enough to refuse a writer.
  // Both must close before the writer gets in, and the open writer then keeps readers out.
  EXPECT_FALSE(writer.open(kNoxReadWrite));
  reader.close();
  second.close();
  ASSERT_TRUE(writer.open(kNoxReadWrite));
  EXPECT_FALSE(reader.open(kNoxRead));
}

TEST_F(FileIOTest, ReadLines) {
  WriteFile("lines.txt", std::string("a\r\nb"));
  NoxFileIO io(Spec("lines.txt"));
  ASSERT_TRUE(io.open(kNoxRead));
  char line[16];
  // readLine() answers 1 when a line end was found, 2 when the file ended first and 3 when the
  // limit cut the line. The limit of 15 leaves one of the 16 bytes for the terminating zero.
  EXPECT_EQ(1, io.readLine(line, 15, 0));
  EXPECT_STREQ("a", line);
  EXPECT_EQ(2, io.readLine(line, 15, 0));
  EXPECT_STREQ("b", line);
  // Reading again at the end of the file repeats the answer 2 with an empty line, so a loop must
  // stop on the first 2.
  EXPECT_EQ(2, io.readLine(line, 15, 0));
  EXPECT_STREQ("", line);
  io.close();

  WriteFile("lines.txt", std::string("\r\nx\ry\r\nlonger line\n"));
  ASSERT_TRUE(io.open(kNoxRead));
  EXPECT_EQ(1, io.readLine(line, 15, 1));  // kind 1 reads as kind 3: CR LF ends a line
  EXPECT_STREQ("", line);
  EXPECT_EQ(1, io.readLine(line, 15, 3));
  EXPECT_STREQ("x\ry", line);  // a lone CR is data
  // The limit of 4 cuts "longer line" after "long". The rest stays unread, and the next call
  // returns "er line", ended by a lone LF that kind 0 accepts.
  EXPECT_EQ(3, io.readLine(line, 4, 0));
  EXPECT_EQ("long", std::string(line, 4));
  EXPECT_EQ(1, io.readLine(line, 15, 0));
  EXPECT_STREQ("er line", line);
}

TEST_F(FileIOTest, SeekRules) {
  WriteFile("four.bin", "abcd");
  NoxFileIO io(Spec("four.bin"));
  ASSERT_TRUE(io.open(kNoxRead));
  // A true answer does not mean that the position asked for was reached: here it stays 0, and the
  // seek to 100 below stops at the file size, 4.
  EXPECT_TRUE(io.seek(10, 1));
  EXPECT_EQ(0, io.getPosition());
  EXPECT_TRUE(io.seek(100, 0));
  EXPECT_EQ(4, io.getPosition());
  // Origin 2 counts from the end: 4 - 2 = 2, where the byte is 'c'.
  EXPECT_TRUE(io.seek(-2, 2));
  char c;
  EXPECT_EQ(1u, io.read(&c, 1));
  EXPECT_EQ('c', c);
  io.close();

  NoxFileIO sequential(Spec("four.bin"));
  ASSERT_TRUE(sequential.open(kNoxRead, kNoxSequential, 0, true));
  // A sequential file accepts only a seek to where it already stands. Position 2 is refused at
  // first, is accepted once two bytes have been read, and from then on 0 is refused.
  EXPECT_TRUE(sequential.seek(0, 0));
  EXPECT_FALSE(sequential.seek(2, 0));
  EXPECT_EQ(2u, sequential.read(&c, 1) + sequential.read(&c, 1));
  EXPECT_TRUE(sequential.seek(2, 0));
  EXPECT_FALSE(sequential.seek(0, 0));
}

TEST_F(FileIOTest, BufferedWritesSurviveSeeksAndSmallBuffers) {
  WriteFile("f.bin", "");
  NoxFileIO io(Spec("f.bin"));
  ASSERT_TRUE(io.open(kNoxReadWrite, kNoxRandomAccess, 8, true));
  std::string text = "0123456789abcdefghij";
  // Twenty bytes pass through a buffer of eight, so the write has to empty the buffer on its way.
  // getSize() must count bytes that have not reached the disk yet.
  EXPECT_EQ(20u, io.write(text.data(), 20));
  EXPECT_EQ(20, io.getSize());
  EXPECT_TRUE(io.seek(18, 0));
  EXPECT_EQ(2u, io.write("XY", 2));
  EXPECT_TRUE(io.seek(0, 0));  // back inside the buffer: the bytes behind stay due
  EXPECT_TRUE(io.close());
  EXPECT_EQ("0123456789abcdefghXY", ReadFile("f.bin"));

  ASSERT_TRUE(io.open(kNoxRead, kNoxRandomAccess, 8, true));
  std::vector<char> back(32, 0);
  // Asking for 32 bytes returns the 20 there are. The vector starts out as zeros, so the text is
  // terminated for the comparison below.
  EXPECT_EQ(20u, io.read(back.data(), 32));
  EXPECT_EQ("0123456789abcdefghXY", std::string(back.data()));
  io.close();

  ASSERT_TRUE(io.open(kNoxReadWrite, kNoxUnbufferedFlushed, 0, true));
  EXPECT_TRUE(io.seek(5, 0));
  // truncate() cuts at the current position, so the seek to 5 decides what remains: "01234".
  EXPECT_TRUE(io.truncate());
  EXPECT_EQ(5, io.getSize());
  io.close();
  EXPECT_EQ("01234", ReadFile("f.bin"));
}

TEST_F(FileIOTest, ValuesInEitherByteOrder) {
  WriteFile("codes.bin", "");
  NoxFileIO io(Spec("codes.bin"));
  ASSERT_TRUE(io.open(kNoxWrite));
  // FourCharCode("TEXT") holds 'T' in its high byte. The default order writes the low byte first,
  // so the file gets "TXET"; after setByteOrder(1) the same value comes out as "TEXT".
  EXPECT_TRUE(io.writeInt32(static_cast<int32_t>(FourCharCode("TEXT"))));
  io.setByteOrder(1);
  EXPECT_TRUE(io.writeInt32(static_cast<int32_t>(FourCharCode("TEXT"))));
  // With a width of 2 the line end follows the byte order set above: 00 0D 00 0A.
  EXPECT_TRUE(io.writeLineEnd(0, 2));
  io.close();
  EXPECT_EQ(std::string("\x54\x58\x45\x54\x54\x45\x58\x54\x00\x0D\x00\x0A", 12), ReadFile("codes.bin"));
  ASSERT_TRUE(io.open(kNoxRead));
  // Order 1 is still in force after close() and open(). Read high byte first, the first four bytes
  // give "TXET"; the default order would have given "TEXT".
  EXPECT_EQ(static_cast<int32_t>(FourCharCode("TXET")), io.readInt32());
  EXPECT_EQ(static_cast<int32_t>(FourCharCode("TEXT")), io.readInt32());
}

TEST_F(FileIOTest, AsynchronousTransfersWaitForEachOther) {
  WriteFile("async.bin", "");
  NoxFileIO io(Spec("async.bin"));
  ASSERT_TRUE(io.open(kNoxReadWrite, kNoxRandomAccess, 0, false));
  std::string first(100000, 'a');
  std::string second(100000, 'b');
  // The call returns the full count although the transfer may still be running, so the source
  // string must stay alive and unchanged until it has completed.
  EXPECT_EQ(100000u, io.writeAt(first.data(), 100000, false));
  io.setPosition(100000);
  EXPECT_EQ(100000u, io.writeAt(second.data(), 100000, false));  // waits for the first
  io.setPosition(150000);
  std::string back(100000, '\0');
  // The file holds 200000 bytes by now, so a read at 150000 can deliver only 50000 of the 100000
  // asked for.
  EXPECT_EQ(50000u, io.readAt(&back[0], 100000, false));  // cut at the end of the file
  // Without this wait the buffer could be compared before the read has filled it.
  io.waitForCompletion();
  EXPECT_EQ(std::string(50000, 'b'), back.substr(0, 50000));
  EXPECT_TRUE(io.close());
  EXPECT_EQ(first + second, ReadFile("async.bin"));
}

TEST_F(FileIOTest, ResourceForks) {
  WriteFile("doc.pdf", "data fork");
  WriteFile("._doc.pdf", Companion(2, "FORK"));
  NoxFileIO io(Spec("doc.pdf"));
  ASSERT_TRUE(io.openFork(1, kNoxRead));
  char fork[5] = {0};
  EXPECT_EQ(4u, io.read(fork, 4));
  EXPECT_STREQ("FORK", fork);
  // Opening the fork moves the object's file spec to the companion, the file that is really being
  // read.
  EXPECT_EQ(Native("._doc.pdf"), PathOf(io.getFileSpec()));
  io.close();

  NoxFileIO stream(Spec("doc.pdf"));
  EXPECT_FALSE(stream.openStreamFork(kNoxRead, kNoxRandomAccess, 0, true));

  // A companion without a resource-fork entry gives way to the ".rsrc" folder.
  WriteFile("other.pdf", "data");
  // Offset 26 is the id of the first and only entry. Changing it from 2 to 9 leaves a well-formed
  // companion that has no resource fork.
  WriteFile("._other.pdf", Companion(0, "").replace(26, 4, std::string("\0\0\0\x09", 4)));
  WriteFile(".rsrc/other.pdf", "RSRC");
  NoxFileIO rsrc(Spec("other.pdf"));
  ASSERT_TRUE(rsrc.openResourceFork(kNoxRead, kNoxRandomAccess, 0, true));
  EXPECT_EQ(Native(".rsrc/other.pdf"), PathOf(rsrc.getFileSpec()));
  rsrc.close();

  WriteFile("bare.pdf", "data");
  NoxFileIO bare(Spec("bare.pdf"));
  EXPECT_FALSE(bare.openResourceFork(kNoxRead, kNoxRandomAccess, 0, true));
  // A failed search must put the file spec back to the document itself instead of leaving it on
  // the last place tried.
  EXPECT_EQ(Native("bare.pdf"), PathOf(bare.getFileSpec()));
  EXPECT_FALSE(bare.isOpen());
}
