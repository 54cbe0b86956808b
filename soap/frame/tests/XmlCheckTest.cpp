// The frame's own look at a request's document: end tags that close what they name, UTF-8 text,
// whatever the HTTP framing before it and however the bytes arrive.
#include "soap/frame/GQXCXmlCheck.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Feeds the bytes in order, at most piece at a time, and hands back the checker in the state it
// ended in, so that a test can ask it for either kind of fault. The piece must not be zero, or the
// loop would never move on; an empty input feeds nothing.
GQXCXmlCheck Checked(const std::string& bytes, size_t piece) {
  GQXCXmlCheck check;
  // The minimum cuts the last chunk to what is left: 10 bytes in pieces of 7 are fed as 7 and then
  // 3.
  for (size_t at = 0; at < bytes.size(); at += piece) check.Feed(bytes.data() + at, std::min(piece, bytes.size() - at));
  return check;
}

TEST(XmlCheckTest, TellsAWellFormedDocumentFromOneThatIsNot) {
  const std::string envelope =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<E:Envelope xmlns:E=\"urn:e\"><E:Body>";
  // The bad byte rows each break UTF-8 in their own way: C3 opens a two-byte character but 28
  // cannot continue it, C0 AF spells '/' (2F) in two bytes, and ED A0 80 would be D800. The
  // literal after \x28 is split because the escape would otherwise take in the letter b as a
  // further hex digit.
  const struct {
    const char* name;
    std::string bytes;
    const char* fault;  // part of the fault; empty for a well-formed document
  } cases[] = {
      {"bare", envelope + "<a x='1>2' y=\"/\">D\xC3\xABmo\xE2\x82\xAC</a><b/><c /></E:Body></E:Envelope>\r\n", ""},
      {"framed", "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 9\r\n\r\n" + envelope +
                     "</E:Body></E:Envelope>", ""},
      {"comment, CDATA and instruction",
       envelope + "<!-- a </b> -- > --><![CDATA[</x> ]] ]]><?pi </y> ?></E:Body></E:Envelope>", ""},
      {"a character beyond the basic plane", envelope + "<a>\xF0\x9F\x98\x80</a></E:Body></E:Envelope>", ""},
      {"the next request after the root is not looked at",
       envelope + "</E:Body></E:Envelope>\r\n<broken></other>\xFF", ""},
      {"chunked bodies are not looked at",
       "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\ntransfer-encoding: Chunked\r\n\r\n5\r\n<a></b>\r\n0\r\n\r\n", ""},
      {"mismatched end tag", envelope + "<a></b></E:Body></E:Envelope>", "the end tag </b> stands where <a> ends"},
      {"end tag without start", "<a></a></b>", ""},
      {"end tag without start inside", envelope + "</a></E:Body></E:Envelope>",
       "the end tag </a> stands where <E:Body> ends"},
      {"invalid UTF-8 in text", envelope + "<a>a\xC3\x28" "b</a></E:Body></E:Envelope>", "not UTF-8"},
      {"invalid UTF-8 in a value", envelope + "<a v=\"\xFF\"/></E:Body></E:Envelope>", "not UTF-8"},
      {"an overlong form", envelope + "<a>\xC0\xAF</a></E:Body></E:Envelope>", "not UTF-8"},
      {"a surrogate", envelope + "<a>\xED\xA0\x80</a></E:Body></E:Envelope>", "not UTF-8"},
      {"a '<' that starts no tag", envelope + "<a>1 < 2</a></E:Body></E:Envelope>", "starts no tag"},
  };
  for (const auto& each : cases) {
    // Single bytes split every multi-byte character, tag name and closing mark, sevens cut at
    // shifting places, and the full size gives one call. No row is empty, so the last size is not
    // zero.
    for (const size_t piece : {size_t{1}, size_t{7}, each.bytes.size()}) {
      const std::string fault = Checked(each.bytes, piece).Fault();
      // An empty expectation needs its own comparison, since find("") succeeds at position 0 of
      // whatever fault was reported.
      if (*each.fault == '\0')
        EXPECT_EQ("", fault) << each.name << " in pieces of " << piece;
      else
        EXPECT_NE(std::string::npos, fault.find(each.fault)) << each.name << " in pieces of " << piece << ": " << fault;
    }
  }
}

// The framing is judged line by line as it arrives, so that a request whose header never ends can
// be answered before the rest of it.
TEST(XmlCheckTest, TellsABrokenRequestLineOrHeaderAsSoonAsItsLineEnds) {
  // Most broken rows stop right after the offending line, with no blank line, so the fault has to
  // be known by then. A missing Host can only be judged once the header is over, which is why that
  // row goes on to the blank line and a body.
  const struct {
    const char* name;
    std::string bytes;
    const char* fault;  // part of the framing fault; empty when the framing is sound
    bool http;
  } cases[] = {
      {"HTTP/1.1 with Host", "POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 3\r\n\r\n<a/>", "", true},
      {"HTTP/1.0 without Host", "POST / HTTP/1.0\r\n\r\n<a/>", "", true},
      {"bare document", "\r\n <a/>", "", false},
      {"bare line", "hello\r\n", "neither an HTTP request line nor the start of an XML document", false},
      {"bare words", "hello world\n", "neither an HTTP request line", false},
      {"no target", "POST HTTP/1.1\r\n", "is not \"method target HTTP/version\"", true},
      {"no version", "POST /\r\n", "is not \"method target HTTP/version\"", true},
      {"more after the version", "POST / HTTP/1.1 x\r\n", "is not \"method target HTTP/version\"", true},
      {"a line without a field", "POST / HTTP/1.1\r\nHost: h\r\nGARBAGE\r\n", "names no field", true},
      {"a folded line", "POST / HTTP/1.1\r\nHost: h\r\n  more\r\n", "names no field", true},
      {"a blank before the colon", "POST / HTTP/1.1\r\nHost : h\r\n", "names no field", true},
      {"HTTP/1.1 without Host", "POST / HTTP/1.1\r\nContent-Length: 4\r\n\r\n<a/>", "must name its Host", true},
      {"two Hosts", "POST / HTTP/1.1\r\nHost: a\r\nHOST: b\r\n", "more than one Host", true},
  };
  for (const auto& each : cases) {
    for (const size_t piece : {size_t{1}, size_t{5}, each.bytes.size()}) {
      const GQXCXmlCheck check = Checked(each.bytes, piece);
      // A sound row must also be complete, so a checker still waiting for more bytes fails here.
      if (*each.fault == '\0') {
        EXPECT_EQ("", check.FramingFault()) << each.name << " in pieces of " << piece;
        EXPECT_TRUE(check.IsComplete()) << each.name << " in pieces of " << piece;
      } else {
        EXPECT_NE(std::string::npos, check.FramingFault().find(each.fault))
            << each.name << " in pieces of " << piece << ": " << check.FramingFault();
      }
      EXPECT_EQ(each.http, check.IsHttp()) << each.name;
      // Broken framing must not show up as a document fault; the two are reported apart.
      EXPECT_EQ("", check.Fault()) << each.name;
    }
  }
}

}  // namespace
