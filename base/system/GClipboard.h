#pragma once

class GBuffer;
class GString;

// The text clipboard. One object per process, installed by the library start-up
// (PPosixClipboardImp) and deleted at its shut-down.
class GClipboard {
 public:
  GClipboard() = default;
  GClipboard(const GClipboard&) = delete;
  GClipboard& operator=(const GClipboard&) = delete;
  virtual ~GClipboard() = default;

  // Bytes of the 8-bit text; 0 when there is none.
  virtual int GetTextLength() = 0;
  // The Unicode text when there is one, else the 8-bit text read in the system code page; empty
  // when the clipboard holds no text.
  virtual void GetText(GString& text) = 0;
  // Replaces the clipboard's content with the text, its line ends made the library's, both as
  // Unicode text and as 8-bit text in the system code page.
  virtual void SetText(const GString& text) = 0;
  // Replaces the clipboard's content with the bytes as 8-bit text.
  virtual void SetBytes(const GBuffer& bytes) = 0;

  static GClipboard* Get();
  // Deletes the installed object and installs the given one (or none).
  static void Set(GClipboard* clipboard);
};
