#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace NimSys {
class NoxFileSpec;

// A kind of file by its type codes, MIME types and extensions (without the dot). The lists keep
// insertion order and hold no duplicates.
class NoxFileType {
 public:
  NoxFileType() = default;
  NoxFileType(const NoxFileType&) = default;
  NoxFileType& operator=(const NoxFileType&) = default;
  virtual ~NoxFileType() = default;

  void addTypeCode(uint32_t code);
  void addCreatorCode(uint32_t code);
  void addExtension(const std::u16string& extension);
  void addExtension(const std::string& extension);
  void addMimeType(const std::string& mimeType);
  void setDescription(const std::u16string& text) { description = text; }

  // A type with no MIME type, extension or type code matches everything. Mode 2 first sniffs
  // the content against the MIME types; then the extension decides, compared without regard to
  // ASCII case. Type and creator codes take no part: files here carry none.
  bool matches(NoxFileSpec& spec, int32_t mode) const;

  std::vector<uint32_t> typeCodes;
  std::vector<uint32_t> creatorCodes;
  std::vector<std::string> mimeTypes;
  std::vector<std::u16string> extensions;
  std::u16string description;
};

// The process-wide registry of file types by 32-bit kind code. Lookups fill it with the
// built-in types once, when nothing was registered before the first lookup. GUI thread only.
void registerFileType(uint32_t code, const NoxFileType& type);
const NoxFileType* findFileType(uint32_t code);
// Null when the code is unknown or its description is empty.
const std::u16string* getFileTypeDescription(uint32_t code);
void setFileTypeDescription(uint32_t code, const std::u16string& text);
bool matchesFileType(NoxFileSpec& spec, uint32_t code, int32_t mode, bool* known = nullptr);
// An empty list matches everything.
bool matchesAnyFileType(NoxFileSpec& spec, const std::vector<uint32_t>& codes, int32_t mode, bool* anyKnown = nullptr);
// Forgets every type and whether the built-in table was considered.
void clearFileTypeRegistry();
}  // namespace NimSys
