/*
 * Carries a Windows error number through copies and assignment, and builds its system text on
 * demand in a mutable member.
 */
#include "base/error/PWin32SystemException.h"

PWin32SystemException::PWin32SystemException(int win32Error) : GException(kCode), mWin32Error(win32Error) {}

PWin32SystemException::PWin32SystemException(const PWin32SystemException& other)
    : GException(other), mWin32Error(other.mWin32Error), mMessage(other.mMessage) {}

PWin32SystemException& PWin32SystemException::operator=(const PWin32SystemException& other) {
  if (this != &other) {
    GException::operator=(other);
    mWin32Error = other.mWin32Error;
    mMessage = other.mMessage;
  }
  return *this;
}

const GString& PWin32SystemException::GetMessage() const {
  // The returned reference points into this object, so it must not outlive the exception.
  GWin32SystemText(mWin32Error, mMessage);
  RemoveTrailingLineEnd(mMessage);
  return mMessage;
}

void PWin32SystemException::RemoveTrailingLineEnd(GString& text) {
  if (text.IsEmpty()) return;
  text.MakeUnicode();
  int n = text.UnitLength();
  // The length test keeps n - 2 from going negative. Just one pair is removed, so "a\r\n\r\n"
  // becomes "a\r\n".
  if (n >= 2 && text.UnitAt(n - 2) == u'\r' && text.UnitAt(n - 1) == u'\n') text.EraseChars(n - 2, 2);
}
