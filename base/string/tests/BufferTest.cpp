/*
 * Checks GBuffer, the byte container that GString keeps its text in: ownership and growth of its
 * memory, editing, searching, comparison and number conversion. Each test builds its own buffers,
 * so the tests do not depend on their order. Contents are mostly compared through Str, while
 * pointers and capacities are compared directly to show when a block is reused, shared or
 * replaced. Exact capacities are part of the expectations, so another growth rule would need new
 * numbers here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>
#include <string>

#include "base/string/GBuffer.h"

namespace {
// A buffer without data returns a null pointer, so an empty literal takes its place. Passing the
// length keeps zero bytes inside the contents.
std::string Str(const GBuffer& b) { return std::string(b.Data() ? b.Data() : "", b.Length()); }
}  // namespace

TEST(BufferTest, DefaultBufferHasNoData) {
  GBuffer b;
  EXPECT_EQ(nullptr, b.Data());
  EXPECT_STREQ("", b.CStr());
  // CStr replaces missing data by an empty text, whereas TerminatedData passes the null on.
  EXPECT_EQ(nullptr, b.TerminatedData());
}

TEST(BufferTest, CStringConstructorCopiesTerminator) {
  GBuffer b("abc");
  EXPECT_EQ(3, b.Length());
  EXPECT_EQ(5u, b.Capacity());
  EXPECT_TRUE(b.IsOwned());
  // The terminator lies behind the counted length but inside the capacity.
  EXPECT_EQ(0, b.Data()[3]);
}

TEST(BufferTest, AppendGrowsByAThird) {
  GBuffer b;
  b.Append("0123456789", 10);
  // The numbers in this test fit (length + 2) * 4 / 3, rounded down and at least 10: 10 bytes give
  // 16, and 9 bytes give 14.
  EXPECT_EQ(16u, b.Capacity());
  b.Append("x", 1);
  EXPECT_EQ(16u, b.Capacity());

  GBuffer chars;
  std::vector<uint32_t> capacities;
  for (int i = 0; i < 9; ++i) {
    chars.AppendChar('a');
    capacities.push_back(chars.Capacity());
  }
  EXPECT_EQ(10u, capacities[0]);
  EXPECT_EQ(10u, capacities[7]);
  // Eight characters plus two spare bytes just fill the 10. The ninth needs 11 and makes the block
  // grow.
  EXPECT_EQ(14u, capacities[8]);
  GBuffer wide;
  wide.AppendWideChar(u'\u20AC');
  EXPECT_EQ(10u, wide.Capacity());
  EXPECT_EQ(0xAC, wide.ByteAt(0));
  EXPECT_EQ(0x20, wide.ByteAt(1));
}

TEST(BufferTest, BorrowedMemoryIsSharedAndNeverWritten) {
  char text[] = "hello";
  GBuffer b;
  b.AttachCString(text);
  EXPECT_FALSE(b.IsOwned());
  EXPECT_EQ(text, b.CStr());  // already terminated: used in place
  GBuffer copy(b);
  EXPECT_EQ(text, copy.Data());
  // The first change moves the copy to a block of its own, which is why the array still reads
  // "hello" below.
  copy.AppendChar('!');
  copy.Replace(0, 1, "J", 1);
  EXPECT_STREQ("hello", text);
  EXPECT_EQ("Jello!", Str(copy));
  EXPECT_TRUE(copy.IsOwned());

  char unterminated[4] = {'a', 'b', 'c', 'd'};
  GBuffer part;
  part.Attach(unterminated, 2, 4);
  // A terminator at index 2 would overwrite the array's 'c', so the buffer has to take its own
  // copy first.
  EXPECT_STREQ("ab", part.CStr());
  EXPECT_TRUE(part.IsOwned());
  EXPECT_EQ('c', unterminated[2]);
}

TEST(BufferTest, AssignReusesALargeEnoughBlock) {
  GBuffer b("a long enough text");
  const char* block = b.Data();
  b.SetBytes("short", 5);
  EXPECT_EQ(block, b.Data());
  EXPECT_EQ("short", Str(b));
  // Emptying keeps the block for later use.
  b.SetBytes(nullptr, 0);
  EXPECT_EQ(0, b.Length());
  EXPECT_EQ(block, b.Data());
}

TEST(BufferTest, ReplaceAndErase) {
  GBuffer b("hello world");
  b.Replace(0, 5, "goodbye", 7);
  EXPECT_EQ("goodbye world", Str(b));
  b.Erase(7, 6);
  EXPECT_EQ("goodbye", Str(b));
  // The source moves while room is made for it: "good" + "goodbye" + "bye".
  b.Replace(4, 0, b);  // the inserted bytes may be the buffer's own
  EXPECT_EQ("goodgoodbyebye", Str(b));
}

// A count of -1 or one that is too large means the rest. A position at or behind the end, a zero
// count and a count of -2 give an empty buffer.
TEST(BufferTest, MidCases) {
  GBuffer b("abcdef");
  struct Case {
    int pos, count;
    const char* expected;
  } cases[] = {{6, 1, ""}, {2, -1, "cdef"}, {2, 0, ""}, {2, 100, "cdef"}, {1, 2, "bc"}, {7, 1, ""}, {1, -2, ""}};
  for (const Case& c : cases) EXPECT_EQ(c.expected, Str(b.Mid(c.pos, c.count))) << c.pos << "," << c.count;
}

TEST(BufferTest, Searches) {
  GBuffer b("abcabc");
  // An empty pattern is found at 0 even when the start lies behind the end.
  EXPECT_EQ(0, b.Find(GBuffer(), 100, false));
  EXPECT_EQ(3, b.Find(GBuffer("ca", 2), 0, false) + 1);
  EXPECT_EQ(-1, GBuffer().Find(GBuffer("a"), 0, false));
  EXPECT_EQ(-1, b.Find(GBuffer("abcabcabc"), 0, false));
  EXPECT_EQ(4, b.FindChar('b', 2));
  EXPECT_EQ(2, b.FindFirstOf("xc", 2, 0));
  EXPECT_EQ(1, b.FindFirstNotOf("a", 1, 0));
  GBuffer wide;
  for (char16_t u : std::u16string(u"x\u0100y\u0100")) wide.AppendWideChar(u);
  EXPECT_EQ(1, wide.FindWideChar(u'\u0100', 0));
  EXPECT_EQ(3, wide.FindLastWideChar(u'\u0100', 10));
  // The limit of 2 excludes the later match at index 3.
  EXPECT_EQ(1, wide.FindLastWideChar(u'\u0100', 2));
  GBuffer needle;
  needle.AppendWideChar(u'y');
  EXPECT_EQ(2, wide.Find(needle, 0, true));
  // A wide search does not match across unit boundaries.
  GBuffer odd;
  // The stored bytes are 00 41 42 00, and the pattern 41 42 occurs at byte offset 1, between two
  // units.
  odd.AppendWideChar(0x4100);
  odd.AppendWideChar(0x0042);
  GBuffer straddling;
  straddling.AppendWideChar(0x4241);
  EXPECT_EQ(-1, odd.Find(straddling, 0, true));
}

TEST(BufferTest, ComparisonIsUnsignedLexicographic) {
  EXPECT_TRUE(GBufferLess(GBuffer("ab"), GBuffer("abc")));
  EXPECT_FALSE(GBufferLess(GBuffer("abc"), GBuffer("ab")));
  EXPECT_FALSE(GBufferLess(GBuffer("b"), GBuffer("abc")));
  // As a signed char, E9 would be negative and sort before 'a'.
  EXPECT_TRUE(GBufferLess(GBuffer("a"), GBuffer("\xE9")));
  EXPECT_TRUE(GBufferEqual(GBuffer("x"), GBuffer("x", 1)));
}

TEST(BufferTest, Numbers) {
  EXPECT_EQ("-42", Str(GBuffer(-42)));
  EXPECT_EQ("4294967295", Str(GBuffer(4294967295u)));
  EXPECT_EQ("-9000000000", Str(GBuffer(-9000000000LL)));
  EXPECT_EQ("2.50", Str(GBuffer(2.5, GBuffer("%.2f"))));
  EXPECT_EQ("179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368.000000",
            Str(GBuffer(std::numeric_limits<double>::infinity(), GBuffer("%f"))));  // clamped to the largest double
  EXPECT_EQ(-17, GBuffer(" -17x").ToInt());
  EXPECT_DOUBLE_EQ(1.25, GBuffer("1.25").ToDouble());
  struct Case {
    const char* text;
    // Backspace and tab are skipped before a number, but a form feed is not. The last text is 2^64
    // + 1, which wraps around to 1.
    long long value;
  } cases[] = {{"  +12ab", 12}, {"\b\t-7", -7}, {"x1", 0}, {"", 0}, {"\f5", 0}, {"18446744073709551617", 1}};
  for (const Case& c : cases) EXPECT_EQ(c.value, GBuffer(c.text).ToInt64()) << c.text;
}

TEST(BufferTest, SwapAndConcat) {
  GBuffer a("left");
  GBuffer b("right");
  a.Swap(b);
  EXPECT_EQ("right", Str(a));
  EXPECT_EQ("rightleft", Str(GBufferConcat(a, b)));
  // The first byte is the count, so 'z' must not be appended.
  const unsigned char counted[] = {3, 'a', 'b', 'c', 'z'};
  GBuffer c;
  c.AppendCounted(counted);
  EXPECT_EQ("abc", Str(c));
}
