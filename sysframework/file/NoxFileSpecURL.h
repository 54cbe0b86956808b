#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sysframework/file/NoxFileSpec.h"

namespace NimSys {
// A location kept as a URL: scheme, host and unescaped path components. It converts between its
// "file:" URL text (as drag and drop and the clipboard carry file locations) and NoxFileSpec, and
// navigates on the component list without touching the file system.
class NoxFileSpecURL : public NoxFileSpecBase {
 public:
  static constexpr int32_t kMaxLength = 255;

  NoxFileSpecURL();
  explicit NoxFileSpecURL(const char* url);
  NoxFileSpecURL(const NoxFileSpecURL& other);
  NoxFileSpecURL& operator=(const NoxFileSpecURL& other);
  ~NoxFileSpecURL() override = default;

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
  bool setFileName(const char16_t* name) override { return setName(name); }
  bool setFileName(const char* name) override { return setName(name); }
  bool isValid() override { return relative || !components.empty(); }
  bool clear() override;
  bool exists() override { return isValid(); }
  bool hasSubfolder(const char*) override { return isFolder(); }
  bool hasSubfolder(const char16_t*) override { return isFolder(); }
  bool isFolder() override { return folder; }
  bool isVisible() override { return true; }
  bool getName(char* buffer, int32_t capacity) override;
  bool getName(char16_t* buffer, int32_t capacity) override;
  bool getFolderName(char16_t* buffer, int32_t capacity) override;
  bool getPath(std::u16string& out) override;
  bool getPath(std::string& out) override;

  // Appends a relative path's components; false for a text beginning with "/".
  virtual bool appendRelativePath(const char* text);
  virtual bool isRelative() { return relative; }

  // Parses a URL text. A component that decodes to a text holding "/" or a zero, or that is not
  // UTF-8, makes the URL invalid: it would name another place than its text shows.
  void setUrl(const char* text);
  // The URL text, owned by this object until the next call.
  const char* getUrl();
  bool toFileSpec(NoxFileSpec& target, bool create);
  bool setFileSpec(const NoxFileSpec& spec);

  const std::vector<std::u16string>& getComponents() const { return components; }
  const std::string& getScheme() const { return scheme; }
  const NoxUrlHost& getHost() const { return host; }

 private:
  // Appends the components of a path text and takes the folder flag from its last character;
  // false when a component is invalid.
  bool appendPathText(const std::string& path);

  bool folder;
  bool relative;
  std::string scheme;
  NoxUrlHost host;
  std::vector<std::u16string> components;
  std::string urlText;
};
}  // namespace NimSys
