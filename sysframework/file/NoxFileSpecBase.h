#pragma once

#include <cstdint>
#include <string>

namespace NimSys {
// How a name edit that would exceed the length limit is cut.
enum NoxOverflowMode : int32_t {
  kNoxOverflowKeepBase = 0,     // the new name is the old base name (or the old name) alone
  kNoxOverflowShortenBase = 1,  // the base name loses the excess
  kNoxOverflowShortenExtension = 2,  // the extension loses the excess
};

// The interface through which the framework names a file or a folder: a folder text and a leaf
// name kept apart, navigation, name and extension edits, and file-system queries made on demand.
// Nothing throws: operations answer booleans, and a spec that no longer names anything becomes
// invalid. 8-bit texts are in the system code page (UTF-8 unless configured otherwise). The
// operations marked "base" are built here on the others.
class NoxFileSpecBase {
 public:
  NoxFileSpecBase(int32_t maxPathLength, int32_t maxNameLength)
      : maxPathLength(maxPathLength), maxNameLength(maxNameLength) {}
  NoxFileSpecBase(const NoxFileSpecBase&) = default;
  NoxFileSpecBase& operator=(const NoxFileSpecBase&) = default;
  virtual ~NoxFileSpecBase() = default;

  // base: replaces the extension of the name; without an extension only when forced.
  virtual bool replaceExtension(const char16_t* extension, bool force, int32_t overflowMode);
  virtual bool replaceExtension(const char* extension, bool force, int32_t overflowMode);
  // base: appends "." and the extension to the name.
  virtual bool appendExtension(const char16_t* extension, int32_t overflowMode);
  virtual bool appendExtension(const char* extension, int32_t overflowMode);
  // base: the text after the name's last "."; true when base name and extension fit.
  virtual bool getExtension(std::u16string& out);
  virtual bool getExtension(char16_t* buffer, int32_t capacity);
  // base: the name without its extension.
  virtual bool removeExtension();
  virtual bool removeName() = 0;
  // Sets the name without any check.
  virtual bool setName(const char16_t* name) = 0;
  virtual bool setName(const char* name) = 0;
  // base: the text goes between the base name and the extension.
  virtual bool insertBeforeExtension(const char16_t* text);
  // base: the 8-bit appendExtension under another name.
  virtual bool appendExtension2(const char* extension, int32_t overflowMode);
  virtual bool moveUp() = 0;
  virtual bool toContainingFolder() = 0;
  virtual bool enterSubfolder(const char16_t* name, bool create) = 0;
  virtual bool enterSubfolder(const char* name, bool create) = 0;
  // base: moveUp, then enterSubfolder.
  virtual bool enterSiblingFolder(const char16_t* name, bool create);
  virtual bool enterSiblingFolder(const char* name, bool create);
  virtual bool setFileName(const char16_t* name) = 0;
  virtual bool setFileName(const char* name) = 0;
  virtual bool isValid() = 0;
  virtual bool clear() = 0;
  virtual bool exists() = 0;
  virtual bool hasSubfolder(const char* name) = 0;
  virtual bool hasSubfolder(const char16_t* name) = 0;
  virtual bool isFolder() = 0;
  virtual bool isVisible() = 0;
  // base: through the buffer forms, with buffers of maxPathLength units.
  virtual bool getName(std::u16string& out);
  virtual bool getName(std::string& out);
  virtual bool getName(char* buffer, int32_t capacity) = 0;
  virtual bool getName(char16_t* buffer, int32_t capacity) = 0;
  virtual bool getFolderName(std::u16string& out);
  virtual bool getFolderName(std::string& out);
  // The 16-bit form into a temporary, converted to the system code page.
  virtual bool getFolderName(char* buffer, int32_t capacity);
  virtual bool getFolderName(char16_t* buffer, int32_t capacity) = 0;
  virtual bool getPath(std::u16string& out) = 0;
  virtual bool getPath(std::string& out) = 0;
  // base: false for a null buffer, a capacity of 0 or a path that does not fit (the buffer is
  // emptied then).
  virtual bool getPath(char* buffer, int32_t capacity);
  virtual bool getPath(char16_t* buffer, int32_t capacity);
  virtual bool setMaxPathLength(int32_t value) {
    maxPathLength = value;
    return true;
  }
  virtual bool setMaxNameLength(int32_t value) {
    maxNameLength = value;
    return true;
  }

  int32_t getMaxPathLength() const { return maxPathLength; }
  int32_t getMaxNameLength() const { return maxNameLength; }

  // The base name is the text before the last ".", the extension the text after it; without a
  // "." the base name is the whole name.
  static void splitName(const std::u16string& name, std::u16string& base, std::u16string& extension, bool& hasDot);

 protected:
  // The name as the 16-bit buffer form gives it, in a buffer of maxPathLength units; false
  // when the getter fails. truncated tells whether the name filled the buffer.
  bool currentName(std::u16string& name, bool& truncated);
  bool applyOverflow(std::u16string& base, std::u16string& extension, bool withDot, int32_t overflowMode,
                     std::u16string& result);

  int32_t maxPathLength;
  int32_t maxNameLength;
};
}  // namespace NimSys
