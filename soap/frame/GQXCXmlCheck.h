#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Follows the bytes of one request as they arrive and tells whether its document is well-formed
// XML: every end tag closes the element it names, and the text is valid UTF-8. gSOAP's reader is
// lenient there by design (it skips what it does not know), and its strict mode would also refuse
// what the system's own peers rely on, so the frame checks only these two rules itself. An HTTP
// header before the document is looked at only for its framing: a first line that is neither a
// request line ("method target HTTP/x.y") nor the start of a document, a header line that names
// no field, and an HTTP/1.1 request without exactly one Host are framing faults, known as soon as
// the line arrives. A chunked body is not checked. Bytes after the root element belong to the
// client's next request and are not looked at.
class GQXCXmlCheck {
 public:
  void Feed(const char* bytes, size_t count);
  // Empty while nothing was found wrong; else what was.
  const std::string& Fault() const { return mFault; }
  // Empty while the request line and header are sound; else what is wrong with them. gSOAP's
  // reader would wait for the end of a header that never comes, so such a request is answered as
  // soon as this is known, before its document.
  const std::string& FramingFault() const { return mFramingFault; }
  // Whether the request came with an HTTP request line (a framing fault is then an HTTP bad
  // request) rather than as a bare document.
  bool IsHttp() const { return mHttp; }
  // Whether the root element has ended.
  bool IsComplete() const { return mState == State::kDone; }

 private:
  enum class State {
    kStart,
    kHeader,
    kText,
    kMarkup,         // after '<'
    kStartName,
    kInStartTag,
    kInValue,        // inside a quoted attribute value
    kEmptyTagEnd,    // after '/' in a start tag
    kEndName,
    kAfterEndName,
    kBang,           // after "<!"
    kComment,
    kCData,
    kDeclaration,    // <!DOCTYPE ...> and the like
    kInstruction,    // <? ... ?>
    kDone,
    kUnchecked,
  };

  void Byte(char c);
  bool Utf8(unsigned char c);
  void Fail(const std::string& why);
  void FailFraming(const std::string& why);
  void EndHeaderLine();
  void EndRequestLine();

  State mState = State::kStart;
  std::string mFault;
  std::string mFramingFault;
  std::vector<std::string> mOpen;
  std::string mName;
  std::string mLine;
  std::string mBang;
  char mQuote = 0;
  int mTail = 0;  // recent characters of a comment, CDATA section or instruction end that match
  int mContinuation = 0;
  unsigned mCodePoint = 0;
  unsigned mMinimum = 0;
  bool mChunked = false;
  bool mAtRequestLine = false;
  bool mHttp = false;
  bool mNeedsHost = false;
  int mHosts = 0;
};
