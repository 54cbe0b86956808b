#include "platform/pdflib/CQLProgressInput.h"

#include <algorithm>

namespace cql {
namespace {

// Ordinary opens read the header, the cross-reference and a few objects and stay below this;
// only a read through the file reaches it.
constexpr long long kMinimumStep = 1 << 20;

}  // namespace

CQLProgressInput::CQLProgressInput(std::shared_ptr<InputSource> file, long long size,
                                   const CQLProgressSettings& settings)
    : mFile(std::move(file)), mSettings(settings), mSize(std::max(size, 1LL)) {
  mStep = std::max({kMinimumStep, mSize / 100, static_cast<long long>(mSettings.minimumStep * mSize)});
}

qpdf_offset_t CQLProgressInput::findAndSkipNextEOL() {
  const qpdf_offset_t before = mFile->tell();
  const qpdf_offset_t result = mFile->findAndSkipNextEOL();
  Advance(mFile->tell() - before);
  return result;
}

std::string const& CQLProgressInput::getName() const { return mFile->getName(); }

qpdf_offset_t CQLProgressInput::tell() { return mFile->tell(); }

void CQLProgressInput::seek(qpdf_offset_t offset, int whence) { mFile->seek(offset, whence); }

void CQLProgressInput::rewind() { mFile->rewind(); }

size_t CQLProgressInput::read(char* buffer, size_t length) {
  const size_t n = mFile->read(buffer, length);
  // The buffered readers of InputSource find the start of the last read here.
  last_offset = mFile->getLastOffset();
  Advance(static_cast<long long>(n));
  return n;
}

void CQLProgressInput::unreadCh(char ch) { mFile->unreadCh(ch); }

void CQLProgressInput::Advance(long long bytes) {
  if (bytes <= 0) return;
  mRead += bytes;
  if (mSettings.callback == nullptr || mRead - mReported < mStep) return;
  mReported = mRead;
  // A rebuild reads the file from start to end; where it stands tells how far it has come.
  // Other reads jump about and repeat parts, so the fraction only ever grows, and stays short
  // of done until the document is open.
  const double fraction =
      std::min(0.99, static_cast<double>(mFile->tell()) / static_cast<double>(mSize));
  if (fraction <= mFraction) return;
  mFraction = fraction;
  const CQL_ProgressRecord record{static_cast<int32_t>(sizeof(CQL_ProgressRecord)), CQL_PROGRESS_DOCUMENT, 0, 0};
  if (mSettings.callback(fraction, &record) != 0) throw Aborted();
}

}  // namespace cql
