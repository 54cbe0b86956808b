// The file a document is read from, telling the progress callback how far reading has come. A
// damaged file is rebuilt by reading it through; on a large file that takes long enough that the
// caller must see that work goes on, and may stop it.
#pragma once

#include "platform/pdflib/CQLPreflight.h"

#include <qpdf/InputSource.hh>

#include <memory>

namespace cql {

class CQLProgressInput : public InputSource {
 public:
  // Thrown from a read when the callback asks to stop. It is no std::exception, so that no
  // recovery inside qpdf mistakes it for damage and reads on.
  struct Aborted {};

  CQLProgressInput(std::shared_ptr<InputSource> file, long long size, const CQLProgressSettings& settings);

  qpdf_offset_t findAndSkipNextEOL() override;
  std::string const& getName() const override;
  qpdf_offset_t tell() override;
  void seek(qpdf_offset_t offset, int whence) override;
  void rewind() override;
  size_t read(char* buffer, size_t length) override;
  void unreadCh(char ch) override;

 private:
  void Advance(long long bytes);

  std::shared_ptr<InputSource> mFile;
  const CQLProgressSettings& mSettings;
  long long mSize;
  long long mStep;
  long long mRead = 0;      // bytes passed over so far, re-reads included
  long long mReported = 0;  // mRead at the last call
  double mFraction = 0;     // the last one reported
};

}  // namespace cql
