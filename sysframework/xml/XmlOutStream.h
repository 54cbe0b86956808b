#pragma once

#include <cstdint>
#include <string>

namespace Xml {
// The sink the writer puts a document's text into: it indents every line by one tab per level.
// A concrete sink supplies the raw byte output and its position.
class OutStream {
 public:
  OutStream() : mLevel(0), mAtLineStart(true) {}
  OutStream(const OutStream&) = delete;
  OutStream& operator=(const OutStream&) = delete;
  virtual ~OutStream() = default;

  virtual bool isOk() { return true; }
  virtual void putRaw(char byte) = 0;
  virtual int32_t position() = 0;
  // Moves the sink to a position. The writer never skips text it wrote before, so nothing here
  // calls it; sinks that cannot move answer false.
  virtual bool skipTo(int32_t position) = 0;

  // A byte after a line feed is preceded by the indentation; a line feed starts a new line.
  OutStream& put(char byte);
  OutStream& put(const std::string& text);
  // Bytes as they are: the line state is neither read nor changed, so a line feed inside
  // character data gets no tabs after it.
  OutStream& putRawText(const std::string& text);
  void indent() { ++mLevel; }
  void outdent() {
    if (mLevel > 0) --mLevel;
  }
  int32_t level() const { return mLevel; }

 private:
  int32_t mLevel;
  bool mAtLineStart;
};

// A sink that collects the text in memory.
class StringOutStream : public OutStream {
 public:
  void putRaw(char byte) override { mText += byte; }
  int32_t position() override { return static_cast<int32_t>(mText.size()); }
  bool skipTo(int32_t position) override;

  const std::string& str() const { return mText; }

 private:
  std::string mText;
};
}  // namespace Xml
