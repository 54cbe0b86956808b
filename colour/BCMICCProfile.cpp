/*
 * Reads an ICC profile from a stream on demand and keeps its header, tag table and digest once
 * they are read. ReadAt serves the header, the tags and the whole profile alike and starts from
 * the beginning each time, so calls may come in any order. Numbers are big-endian, and a field
 * that lies beyond the bytes read counts as 0.
 */
#include "colour/BCMICCProfile.h"

#include "base/digest/GStreamDigest.h"
#include "base/encoding/GEncoding.h"
#include "base/path/GPathName.h"
#include "base/stream/GFileInputStream.h"
#include "base/string/GString.h"
#include "common/colour/GCICCProfileHeader.h"
#include "colour/BCMSignatures.h"

namespace {

constexpr int kHeaderBytes = 128;
constexpr int kPiece = 65536;

uint32_t BigEndian(const GBuffer& b, int offset) {
  if (offset < 0 || offset + 4 > b.Length()) return 0;
  return (uint32_t(b.ByteAt(offset)) << 24) | (uint32_t(b.ByteAt(offset + 1)) << 16) |
         (uint32_t(b.ByteAt(offset + 2)) << 8) | uint32_t(b.ByteAt(offset + 3));
}

}  // namespace

BCMICCProfile::BCMICCProfile(const GPathName& path)
    : mOwnsStream(true), mStream(new GFileInputStream(path)), mHash(0), mTagsRead(false), mDigestCount(0) {}

BCMICCProfile::~BCMICCProfile() = default;

// Gives fewer than n bytes when the stream ends early and none when the offset lies past the end,
// so callers must check the length.
void BCMICCProfile::ReadAt(uint64_t offset, uint64_t n, GBuffer& out) {
  out.SetLength(0);
  mStream->Rewind();
  if (offset > 0 && static_cast<uint64_t>(mStream->Skip(static_cast<int64_t>(offset))) < offset) return;
  GBuffer piece;
  while (static_cast<uint64_t>(out.Length()) < n) {
    const uint64_t left = n - static_cast<uint64_t>(out.Length());
    // Reading in pieces of at most 64 KB means that an overlarge size field costs no more than the
    // bytes the stream really holds.
    const int got = mStream->Read(piece, left > kPiece ? kPiece : static_cast<int>(left));
    if (got < 1) break;
    out += piece;
  }
}

void BCMICCProfile::EnsureHeader() {
  if (mHeader.IsEmpty()) ReadAt(0, kHeaderBytes, mHeader);
}

uint32_t BCMICCProfile::HeaderField(int offset) {
  EnsureHeader();
  return BigEndian(mHeader, offset);
}

// A zero signature, which a truncated header also yields, is answered here before the lookup.
int BCMICCProfile::GetColorSpaceClass() {
  if (HeaderField(16) == 0) return 0;
  return GCICCProfileHeader::ColorSpaceOfSignature(HeaderField(16));
}

uint32_t BCMICCProfile::GetDeviceClass() {
  const uint32_t signature = HeaderField(12);
  switch (signature) {
    case kBCMClassAbstract:
    case kBCMClassLink:
    case kBCMClassMonitor:
    case kBCMClassColorSpace:
    case kBCMClassNamed:
    case kBCMClassPrinter:
    case kBCMClassScanner:
      return signature;
    default:
      return 0;
  }
}

// Covers only the 128 header bytes, so different profiles can share a hash; IsSameProfile settles
// equality. Zero marks a hash not yet computed.
uint32_t BCMICCProfile::Hash() {
  if (mHash == 0) {
    EnsureHeader();
    mHash = mHeader.Hash();
  }
  return mHash;
}

// The length comes from the profile's own size field, so bytes after it are left out.
void BCMICCProfile::ReadAll(GBuffer& out) { ReadAt(0, HeaderField(0), out); }

void BCMICCProfile::ReadTagTable() {
  if (mTagsRead) return;
  // Set before reading, so a table that turns out empty or cut short is not read again.
  mTagsRead = true;
  EnsureHeader();
  GBuffer count;
  ReadAt(kHeaderBytes, 4, count);
  const uint32_t n = BigEndian(count, 0);
  if (n == 0) return;
  // One pass over the table; a count larger than the file holds gives the complete records.
  GBuffer table;
  // The product is formed in 64 bits because a 32-bit count times 12 could overflow.
  ReadAt(kHeaderBytes + 4, uint64_t(n) * 12, table);
  for (int at = 0; at + 12 <= table.Length(); at += 12) {
    mTags.Append(Tag{BigEndian(table, at), BigEndian(table, at + 4), BigEndian(table, at + 8)});
  }
}

void BCMICCProfile::ReadTag(int index, GBuffer& out) {
  ReadTagTable();
  out.SetLength(0);
  if (index < 0 || index >= mTags.Count()) return;
  ReadAt(mTags[index].offset, mTags[index].size, out);
}

void BCMICCProfile::GetDescription(GString& out) {
  out.Clear();
  ReadTagTable();
  int found = -1;
  // Searching from the end makes the last of several description tags win.
  for (int i = mTags.Count() - 1; i >= 0 && found < 0; --i) {
    if (mTags[i].signature == kBCMTagDescription) found = i;
  }
  if (found < 0) return;
  GBuffer tag;
  ReadTag(found, tag);
  if (tag.Length() <= 3) return;
  const uint64_t length = static_cast<uint64_t>(tag.Length());
  if (BigEndian(tag, 0) != kBCMTypeMultiLocalized) {
    const uint64_t count = BigEndian(tag, 8);
    // The count includes the terminating zero: a count of 6 means 5 characters from offset 12, so
    // the tag needs at least 17 bytes.
    if (count == 0 || 12 + count - 1 > length) return;
    out = GString(tag.Data() + 12, static_cast<int>(count - 1), GEncoding::GetASCII());
    return;
  }
  // Only the first language record is used. It fills bytes 16 to 27, hence the minimum of 28, with
  // the text's size at 20 and its offset at 24.
  if (BigEndian(tag, 8) == 0 || length < 28) return;
  const uint64_t size = BigEndian(tag, 20), offset = BigEndian(tag, 24);
  // Both values are 64-bit, so their sum cannot wrap and slip past the check.
  if (offset + size > length) return;
  GBuffer units;
  // Joins big-endian byte pairs into units; an odd last byte is dropped, so a size of 5 gives 2
  // units.
  for (uint64_t i = 0; i + 1 < size; i += 2) {
    units.AppendWideChar(static_cast<char16_t>((tag.ByteAt(static_cast<int>(offset + i)) << 8) |
                                               tag.ByteAt(static_cast<int>(offset + i + 1))));
  }
  out = GString(units, GEncoding::GetUnicode());
}

// Runs over the whole stream, which is costly, so the result is kept.
const GBuffer& BCMICCProfile::Digest() {
  if (mDigest.IsEmpty()) {
    mStream->Rewind();
    GComputeStreamDigest(*mStream, mDigest);
    ++mDigestCount;
  }
  return mDigest;
}

bool BCMICCProfile::IsSameProfile(BCMICCProfile& other) {
  if (&other == this) return true;
  if (!mStream || !other.mStream) return false;
  EnsureHeader();
  other.EnsureHeader();
  // Comparing headers first spares most differing profiles the full digest.
  if (mHeader != other.mHeader) return false;
  return Digest() == other.Digest();
}
