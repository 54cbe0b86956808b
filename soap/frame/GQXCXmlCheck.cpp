/*
 * Follows a request byte by byte as it arrives and judges its framing and XML, keeping between
 * calls only what the next byte needs. The first non-blank byte picks the path: '<' opens the
 * document at once, anything else opens an HTTP header, whose lines are gathered and judged before
 * the body. In the document, a stack of open element names pairs each end tag with its start tag,
 * and closing the root ends the check. A fault text, once set, stops all further work.
 */
#include "soap/frame/GQXCXmlCheck.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Far beyond the nesting the servers read (they refuse deeper requests themselves); only keeps the
// list of open elements from growing without end on a hostile request.
constexpr size_t kMaxOpenElements = 100000;
// A header line is looked at only for its framing; what is longer is not such a line.
constexpr size_t kMaxHeaderLine = 4096;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The characters of an HTTP method or header field name.
bool IsToken(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A method as HTTP clients write one (upper case) followed by a space: the sender meant HTTP,
// however the rest of the line went wrong.
bool StartsLikeHttp(const std::string& line) {
  // "GET /x" stops at 3 on a space and counts as HTTP; "Get /x" stops at 1 on a letter and does
  // not.
  size_t end = 0;
  while (end < line.size() && line[end] >= 'A' && line[end] <= 'Z') ++end;
  return end > 0 && end < line.size() && line[end] == ' ';
}

}  // namespace

void GQXCXmlCheck::Feed(const char* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // Asked before every byte, since the previous one may have settled the matter; the rest of the
    // piece is then ignored.
    if (!mFault.empty() || !mFramingFault.empty() || mState == State::kDone || mState == State::kUnchecked) return;
    Byte(bytes[i]);
  }
}

// The state stays as it is: the non-empty text alone makes Feed stop.
void GQXCXmlCheck::Fail(const std::string& why) { mFault = "The request is not well-formed XML: " + why; }

// Every code point in its shortest form, none a surrogate or beyond U+10FFFF.
bool GQXCXmlCheck::Utf8(unsigned char c) {
  if (mContinuation > 0) {
    if ((c & 0xC0) != 0x80) return false;
    mCodePoint = (mCodePoint << 6) | (c & 0x3F);
    if (--mContinuation > 0) return true;
    // Judged once the last byte is in. C3 A9 gives 3 << 6 | 0x29 = 0xE9, which is at least 0x80
    // and passes; C0 AF gives 0x2F, below 0x80, and is refused as an overlong form.
    return mCodePoint >= mMinimum && mCodePoint <= 0x10FFFF && (mCodePoint < 0xD800 || mCodePoint > 0xDFFF);
  }
  if (c < 0x80) return true;
  if ((c & 0xE0) == 0xC0) {
    mContinuation = 1;
    mCodePoint = c & 0x1F;
    mMinimum = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    mContinuation = 2;
    mCodePoint = c & 0x0F;
    mMinimum = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    // Lead bytes F5 to F7 get in here as well; their code points start at 0x140000 and fail the
    // upper limit at the last byte.
    mContinuation = 3;
    mCodePoint = c & 0x07;
    mMinimum = 0x10000;
  } else {
    return false;
  }
  return true;
}

void GQXCXmlCheck::FailFraming(const std::string& why) {
  mFramingFault = "The request is not a well-formed request: " + why;
}

// "method SP target SP HTTP/x.y", nothing more; the target is not looked into.
void GQXCXmlCheck::EndRequestLine() {
  mAtRequestLine = false;
  // Within this method it only selects the wording of the fault.
  mHttp = StartsLikeHttp(mLine) || mLine.find(" HTTP/") != std::string::npos;
  size_t method = 0;
  while (method < mLine.size() && IsToken(mLine[method])) ++method;
  // For "POST /a HTTP/1.1" method is 4 and targetEnd 7, so the version is what starts at 8. With
  // two spaces after the method targetEnd is method + 1, an empty target, which is refused.
  const size_t targetEnd =
      method > 0 && method < mLine.size() && mLine[method] == ' ' ? mLine.find(' ', method + 1) : std::string::npos;
  const bool target = targetEnd != std::string::npos && targetEnd > method + 1 &&
                      std::none_of(mLine.begin() + static_cast<std::ptrdiff_t>(method) + 1,
                                   mLine.begin() + static_cast<std::ptrdiff_t>(targetEnd),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  const std::string version = target ? mLine.substr(targetEnd + 1) : std::string();
  // The size is tested first, so the fixed positions after it exist, and anything behind the
  // version is refused.
  if (version.size() != 8 || version.compare(0, 5, "HTTP/") != 0 || !IsDigit(version[5]) || version[6] != '.' ||
      !IsDigit(version[7])) {
    FailFraming(mHttp ? "its request line is not \"method target HTTP/version\""
                      : "its first line is neither an HTTP request line nor the start of an XML document");
    return;
  }
  // HTTP/1.0 clients may leave Host out; from 1.1 on every request names it.
  mNeedsHost = version[5] > '1' || (version[5] == '1' && version[7] != '0');
}

void GQXCXmlCheck::EndHeaderLine() {
  // The '\n' never got into the line; a line ended by '\n' alone is accepted as well.
  if (!mLine.empty() && mLine.back() == '\r') mLine.pop_back();
  if (mAtRequestLine) {
    EndRequestLine();
    mLine.clear();
    return;
  }
  if (mLine.empty()) {
    if (mNeedsHost && mHosts == 0) {
      FailFraming("an HTTP/1.1 request must name its Host");
      return;
    }
    // An empty line ends the header. The body starts as text, so blanks ahead of the first '<' do
    // no harm.
    mState = mChunked ? State::kUnchecked : State::kText;
    return;
  }
  const size_t colon = mLine.find(':');
  // A folded line (it starts with a blank) continues no field here either: no peer folds.
  if (colon == std::string::npos || colon == 0 ||
      !std::all_of(mLine.begin(), mLine.begin() + static_cast<std::ptrdiff_t>(colon), IsToken)) {
    FailFraming("a line of its HTTP header names no field");
    return;
  }
  // With the colon at 4 the comparison covers the whole name, so "Hostname" is not taken for it;
  // mHosts goes up only when the name matches.
  if (colon == 4 && strncasecmp(mLine.c_str(), "Host", 4) == 0 && ++mHosts > 1) {
    FailFraming("its HTTP header names more than one Host");
    return;
  }
  // The comparison runs over colon characters only, so a name such as "T" would match as a prefix;
  // requiring 17, the full length, rules that out.
  if (strncasecmp(mLine.c_str(), "Transfer-Encoding", colon) == 0 && colon == 17) {
    std::string value = mLine.substr(colon + 1);
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
    // The chunks' framing lies between the document's bytes here.
    if (value.find("chunked") != std::string::npos) mChunked = true;
  }
  mLine.clear();
}

void GQXCXmlCheck::Byte(char c) {
  if (mState == State::kStart) {
    if (IsBlank(c)) return;
    if (c != '<') {
      mState = State::kHeader;
      mAtRequestLine = true;
      // This byte is already the first of the request line.
      mLine.assign(1, c);
      return;
    }
    mState = State::kMarkup;
    return;
  }
  if (mState == State::kHeader) {
    if (c == '\n') {
      EndHeaderLine();
      return;
    }
    // What goes past the limit is dropped while the line runs on to its '\n', so an endless line
    // takes no more memory.
    if (mLine.size() < kMaxHeaderLine) mLine.push_back(c);
    return;
  }
  // Checked ahead of the states, so comments, values and CDATA are covered too; a character split
  // between two Feed calls is carried on in the members.
  if (!Utf8(static_cast<unsigned char>(c))) {
    Fail("it holds bytes that are not UTF-8");
    return;
  }
  // Bytes of a character beyond ASCII belong to the name or text they stand in.
  const bool ascii = (static_cast<unsigned char>(c) & 0x80) == 0;
  switch (mState) {
    case State::kText:
      if (c == '<') mState = State::kMarkup;
      return;
    case State::kMarkup:
      if (c == '/') {
        mState = State::kEndName;
        mName.clear();
      } else if (c == '!') {
        mState = State::kBang;
        mBang.clear();
      } else if (c == '?') {
        mState = State::kInstruction;
        mTail = 0;
      } else if (!ascii || (!IsBlank(c) && c != '>' && c != '=' && c != '"' && c != '\'' && c != '<')) {
        mState = State::kStartName;
        mName.assign(1, c);
      } else {
        Fail("a '<' starts no tag");
      }
      return;
    case State::kStartName:
    case State::kEmptyTagEnd:
    case State::kInStartTag:
      if (mState == State::kStartName) {
        if (ascii && (IsBlank(c) || c == '/' || c == '>')) {
          if (mOpen.size() >= kMaxOpenElements) {
            Fail("it nests too deep");
            return;
          }
          mOpen.push_back(mName);
          // The byte that ended the name is still to be handled below: in "<a>" the '>' closes the
          // tag, in "<a/>" the '/' leads to kEmptyTagEnd.
          mState = State::kInStartTag;
        } else {
          mName.push_back(c);
          return;
        }
      } else if (mState == State::kEmptyTagEnd) {
        if (c != '>') {
          Fail("a '/' in the tag <" + mOpen.back() + "> does not end it");
          return;
        }
        // mOpen cannot be empty: the name was pushed before this state was reached.
        mOpen.pop_back();
        mState = mOpen.empty() ? State::kDone : State::kText;
        return;
      }
      if (c == '"' || c == '\'') {
        mQuote = c;
        mState = State::kInValue;
      } else if (c == '/') {
        mState = State::kEmptyTagEnd;
      } else if (c == '>') {
        mState = State::kText;
      }
      return;
    case State::kInValue:
      // Until the same quote returns, '>', '/' and the other quote are plain characters of the
      // value.
      if (c == mQuote) mState = State::kInStartTag;
      return;
    case State::kEndName:
    case State::kAfterEndName:
      if (mState == State::kEndName && !(ascii && (IsBlank(c) || c == '>'))) {
        mName.push_back(c);
        return;
      }
      // Once a blank has followed the name, only blanks and '>' may come: "</a >" passes, "</a b>"
      // fails at the 'b'.
      if (IsBlank(c)) {
        mState = State::kAfterEndName;
        return;
      }
      if (c != '>' || mName.empty()) {
        Fail("the end tag </" + mName + " is not closed by '>'");
        return;
      }
      if (mOpen.empty()) {
        Fail("the end tag </" + mName + "> has no start tag");
        return;
      }
      // In "<a><b></a>" the top is "b" while the end tag says "a", so crossed elements are caught
      // here.
      if (mOpen.back() != mName) {
        Fail("the end tag </" + mName + "> stands where <" + mOpen.back() + "> ends");
        return;
      }
      mOpen.pop_back();
      // With the root closed the check is over, and Feed ignores what follows.
      mState = mOpen.empty() ? State::kDone : State::kText;
      return;
    case State::kBang: {
      mBang.push_back(c);
      static const std::string kComment = "--";
      static const std::string kCData = "[CDATA[";
      if (mBang == kComment) {
        mState = State::kComment;
        mTail = 0;
      } else if (mBang == kCData) {
        mState = State::kCData;
        // Until the bytes after "<!" equal "--" or "[CDATA[" they are kept while they are still
        // the beginning of one of them. "<!D" fits neither and becomes a declaration; "<!>" ends
        // at once.
        mTail = 0;
      } else if (kComment.compare(0, mBang.size(), mBang) != 0 && kCData.compare(0, mBang.size(), mBang) != 0) {
        mState = c == '>' ? State::kText : State::kDeclaration;
      }
      return;
    }
    case State::kComment:
    case State::kCData: {
      const char closing = mState == State::kComment ? '-' : ']';
      if (c == closing) {
        // Capped at 2 so that a longer run still closes: "]]]>" counts 1, 2, 2 and the '>' ends
        // the section.
        mTail = std::min(mTail + 1, 2);
      } else if (c == '>' && mTail == 2) {
        mState = State::kText;
      } else {
        mTail = 0;
      }
      return;
    }
    case State::kDeclaration:
      if (c == '>') mState = State::kText;
      return;
    case State::kInstruction:
      if (c == '>' && mTail == 1) {
        mState = State::kText;
      } else {
        // Only a '?' directly before the '>' ends the instruction, so "a?b>" goes on.
        mTail = c == '?' ? 1 : 0;
      }
      return;
    // The start and header states were handled above, and Feed passes no byte on in the done or
    // unchecked state.
    default:
      return;
  }
}
