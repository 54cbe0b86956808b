#pragma once

#include <cstdint>
#include <string>

#include "sysframework/file/NoxFileSpecBase.h"

namespace NimSys {
// The host part of a "file:" URL; empty names the local machine.
struct NoxUrlHost {
  std::u16string host;
};

// A file or folder named by a POSIX path: the folder text (a full path without a trailing "/",
// the root being "/") and the leaf name, empty for a folder. Paths are resolved lexically when
// set; the file-system queries ask the system each time and keep the Windows error number of the
// last one in lastError. A spec whose folder disappears, or which is asked to enter a missing
// sub-folder without creating it, is cleared and stays invalid until it is set again.
class NoxFileSpec : public NoxFileSpecBase {
 public:
  static constexpr int32_t kMaxPathLength = 260;
  // The longest full path that setPath accepts.
  static constexpr size_t kMaxResolvedLength = 4096;

  NoxFileSpec();
  explicit NoxFileSpec(const char* path);
  explicit NoxFileSpec(const char16_t* path);
  // The copy starts with lastError 0.
  NoxFileSpec(const NoxFileSpec& other);
  // lastError stays as it was.
  NoxFileSpec& operator=(const NoxFileSpec& other);
  ~NoxFileSpec() override = default;

  using NoxFileSpecBase::getFolderName;
  using NoxFileSpecBase::getName;
  using NoxFileSpecBase::getPath;

  bool removeName() override;
  bool setName(const char16_t* name) override;
  bool setName(const char* name) override;
  bool moveUp() override;
  bool toContainingFolder() override;
  bool enterSubfolder(const char16_t* name, bool create) override;
  bool enterSubfolder(const char* name, bool create) override;
  bool setFileName(const char16_t* name) override;
  bool setFileName(const char* name) override;
  bool isValid() override;
  bool clear() override;
  bool exists() override;
  bool hasSubfolder(const char* name) override;
  bool hasSubfolder(const char16_t* name) override;
  bool isFolder() override;
  bool isVisible() override;
  bool getName(char* buffer, int32_t capacity) override;
  bool getName(char16_t* buffer, int32_t capacity) override;
  bool getFolderName(char16_t* buffer, int32_t capacity) override;
  bool getPath(std::u16string& out) override;
  bool getPath(std::string& out) override;

  // The root folder of a URL's first component: the local host ("" or "localhost") only.
  virtual bool setUrlRoot(const std::u16string& component, const std::string& scheme, const NoxUrlHost& host);
  // "/<component>/".
  virtual bool setRoot(const char16_t* component);
  virtual bool setRoot(const char* component);
  virtual bool isDirectory() { return isFolder(); }
  // True when the item exists and carries no write bit.
  virtual bool isReadOnly();
  virtual bool isPackage() { return false; }

  // Resolves the text to a full path (relative texts against the current folder) and splits it.
  void setPath(const char16_t* text);
  // Asks the file system again: a folder name moves into the folder text; a missing folder on
  // the way clears the file spec.
  void refresh();
  // The full path: the folder text, "/" and the name; a folder ends with "/".
  const char16_t* fullPath();
  // True when the item itself is a symbolic link.
  bool isLink();

  uint32_t getLastError() const { return lastError; }
  void setLastError(uint32_t error) { lastError = error; }
  const std::u16string& getParentText() const { return parent; }
  const std::u16string& getNameText() const { return name; }
  bool getFolderFlag() const { return folder; }

  // Cuts a path at its last "/": false (parent = the path) when there is none or the path is the
  // root.
  static bool splitPath(const std::u16string& path, std::u16string& parentPart, std::u16string& namePart);

 private:
  std::string nativePath();
  std::u16string childPath(const std::u16string& child) const;

  bool folder;
  uint32_t lastError;
  std::u16string parent;
  std::u16string name;
  std::u16string fullPathCache;
};
}  // namespace NimSys
