#pragma once

#include "base/string/GString.h"
#include "soap/frame/GQXCMethodRequest.h"

// Writes one line of tracing when it runs on the main thread, so that the trace of a served
// call appears in order with the work it describes. The producer writes the line's text (with
// its line end) into the request before queueing it.
class GQXCLogRequest : public GQXCMethodRequest {
 public:
  // -1: write at the debug output's current message level; any other value is the message level
  // of this write, after which the previous level is restored.
  explicit GQXCLogRequest(int level = -1) : mLevel(level) {}
  ~GQXCLogRequest() override;

  GQXCLogRequest& operator<<(const GString& text) {
    mText += text;
    return *this;
  }
  GQXCLogRequest& operator<<(const char* text) { return *this << GString(text); }
  GQXCLogRequest& operator<<(int value) { return *this << GString(value); }
  const GString& GetText() const { return mText; }

  // Writes the moment of the run in UTC as a PDF date ("D:" and the digits, then "Z"), " - "
  // and the text.
  void Run() override;

 private:
  GString mText;
  int mLevel;
};
