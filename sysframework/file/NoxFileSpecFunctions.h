#pragma once

#include <cstdint>

namespace NimSys {
class NoxFileSpec;

class NoxFileSpecFunctionsBase {
 public:
  virtual ~NoxFileSpecFunctionsBase() = default;
};

// Creates files and gives them Mac type and creator codes, kept in an AppleDouble companion
// ("._" + name) beside the file so that Macs reading a shared folder keep the file's kind.
class NoxFileSpecFunctions : public NoxFileSpecFunctionsBase {
 public:
  static constexpr uint32_t kAlreadyExists = 183;
  static constexpr uint32_t kInvalidField = 1616;

  NoxFileSpecFunctions() : lastError(0) {}

  // Creates the empty file, never replacing anything: an existing item answers false with 183,
  // an invalid spec with 1616.
  bool createEmptyFile(NoxFileSpec& spec);
  // createEmptyFile, then the type code (when not 0) with creator 0.
  bool createFile(NoxFileSpec& spec, uint32_t type);
  // False when the file does not exist. The codes go into the companion; a companion that
  // cannot be written does not change the answer.
  bool setTypeAndCreator(NoxFileSpec& spec, uint32_t type, uint32_t creator);
  // The codes in the file's AFP stream, which this platform does not have: false.
  bool writeAfpInfo(NoxFileSpec& spec, uint32_t type, uint32_t creator);

  // The MIME type of a file from its extension and its first bytes (at most 100), XML files
  // refined by their first tag; null for a folder, a missing file or a kind it does not know.
  // contentFirst trusts the content over the name unless the content says only "text/plain".
  const char* sniffMimeType(NoxFileSpec& spec, bool contentFirst);
  // Files here carry no type and creator codes: both 0, false.
  bool getTypeAndCreator(NoxFileSpec& spec, uint32_t& type, uint32_t& creator);

  uint32_t getLastError() const { return lastError; }

 private:
  uint32_t lastError;
};
}  // namespace NimSys
