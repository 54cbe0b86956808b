#pragma once

#include <cstdint>

#include "base/container/GTable.h"
#include "base/holder/GAutoPtr.h"
#include "base/string/GBuffer.h"

class GFileInputStream;
class GPathName;
class GString;

// The engine's own reader of ICC profile files: just enough of the header, the tag table and the
// description to classify profiles, show them and recognise identical ones. The header is read
// once, the tag table once and the digest of the whole file once, on first need. A short or
// malformed file gives short reads, never an exception from the reader itself.
class BCMICCProfile {
 public:
  struct Tag {
    uint32_t signature;
    uint32_t offset;
    uint32_t size;
    bool operator==(const Tag& other) const {
      return signature == other.signature && offset == other.offset && size == other.size;
    }
  };

  // Raises the file layer's exception when the file cannot be opened. Nothing else is read.
  explicit BCMICCProfile(const GPathName& path);
  ~BCMICCProfile();
  BCMICCProfile(const BCMICCProfile&) = delete;
  BCMICCProfile& operator=(const BCMICCProfile&) = delete;

  // 2 gray, 3 RGB, 4 CMYK, 8 Lab, 15 XYZ, 0 any other data colour space.
  int GetColorSpaceClass();
  // The profile class signature ('mntr', 'prtr', 'scnr', 'link', 'spac', 'abst', 'nmcl'), else 0.
  uint32_t GetDeviceClass();
  bool IsValid() { return GetColorSpaceClass() != 0; }
  // The last 'desc' tag's text; empty when there is none or it is too short for what it declares.
  void GetDescription(GString& out);
  bool IsSameProfile(BCMICCProfile& other);
  // Hash of the 128-byte header, computed once.
  uint32_t Hash();
  // As many bytes as the header's profile size (fewer when the file is shorter).
  void ReadAll(GBuffer& out);
  void ReadTagTable();
  void ReadTag(int index, GBuffer& out);
  const GTable<Tag>& GetTags() const { return mTags; }
  // A header field (big-endian) at the offset; 0 beyond a short header.
  uint32_t HeaderField(int offset);
  // How often the digest of the file was computed (it is kept after the first time).
  int GetDigestCount() const { return mDigestCount; }

 private:
  void EnsureHeader();
  const GBuffer& Digest();
  // From the start of the file: skips the offset, then reads up to n bytes in pieces, so that a
  // size declared by the file never becomes one allocation larger than the file.
  void ReadAt(uint64_t offset, uint64_t n, GBuffer& out);

  bool mOwnsStream;
  GAutoPtr<GFileInputStream> mStream;
  GBuffer mHeader;
  uint32_t mHash;
  GTable<Tag> mTags;
  bool mTagsRead;
  GBuffer mDigest;
  int mDigestCount;
};
