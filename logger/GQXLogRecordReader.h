#pragma once

#include <cstdint>

#include "base/stream/GPushbackInputStream.h"
#include "base/time/GDateTime.h"
#include "common/log/GQXCLogSupport.h"
#include "common/log/GQXCTokenizer.h"
#include "common/message/GQXCDataString.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

// Reads the tokens of one record of the logger's files (the event file, the earlier history
// files) and counts what it took, so that a record that does not read can be given back whole.
class GQXLogRecordReader {
 public:
  explicit GQXLogRecordReader(GPushbackInputStream& in) : mIn(in) {}

  bool Integer(int32_t& value) { return Took(GQXCTokenizer::ReadIntegerToken(mIn, value)); }
  bool Text(GString& text) { return Took(GQXCTokenizer::ReadTextToken(mIn, text)); }
  bool Message(GQXCDataString& message) {
    if (!Took(GQXCLogSupport::ReadDataString(mIn, message))) return false;
    mTaken += GQXCTokenizer::SkipWhiteSpace(mIn);
    return true;
  }
  // year-month-day hour:minute:second, each number of any length.
  bool Date(GDateTime& date) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Number(year) || !Char('-') || !Number(month) || !Char('-') || !Number(day) || !Space() || !Number(hour) ||
        !Char(':') || !Number(minute) || !Char(':') || !Number(second) || !Space())
      return false;
    date = GDateTime(day, month, year, hour, minute, second, true);
    return true;
  }
  void GiveBack() {
    if (mTaken > 0) mIn.Unread(mTaken);
    mTaken = 0;
  }
  void Keep() { mTaken = 0; }

  bool Char(char c) { return Took(GQXCTokenizer::ExpectCharacter(mIn, c)); }
  bool Space() { return Took(GQXCTokenizer::SkipWhiteSpace(mIn)); }
  int Taken() const { return mTaken; }

  // Exactly n bytes.
  bool Bytes(int n, GBuffer& out) {
    out = GBuffer();
    for (int i = 0; i < n; ++i) {
      const int byte = GQXCTokenizer::ReadByte(mIn);
      if (byte < 0) return false;
      ++mTaken;
      out.AppendChar(static_cast<char>(byte));
    }
    return true;
  }
  // Decimal digits, as many as there are.
  bool Number(int& value) {
    value = 0;
    int digits = 0;
    for (;;) {
      const int byte = GQXCTokenizer::ReadByte(mIn);
      if (byte < '0' || byte > '9') {
        if (byte >= 0) mIn.Unread(1);
        break;
      }
      ++mTaken;
      ++digits;
      if (value < 100000000) value = value * 10 + (byte - '0');
    }
    return digits > 0;
  }

  // The characters up to the next separator, then the separators: how a reader passes over what
  // does not read.
  static void SkipToken(GPushbackInputStream& in) {
    for (;;) {
      const int byte = GQXCTokenizer::ReadByte(in);
      if (byte < 0) return;
      if (GQXCTokenizer::IsWhiteSpace(byte)) break;
    }
    GQXCTokenizer::SkipWhiteSpace(in);
  }
  static bool AtEnd(GPushbackInputStream& in) {
    const int byte = GQXCTokenizer::ReadByte(in);
    if (byte < 0) return true;
    in.Unread(1);
    return false;
  }

 private:
  bool Took(int n) {
    mTaken += n;
    return n > 0;
  }
  GPushbackInputStream& mIn;
  int mTaken = 0;
};

