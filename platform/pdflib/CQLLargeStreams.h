// Large streams written past qpdf's writer. QPDFWriter holds every stream whole in memory while
// writing it (up to three times its size), so a document with a 1 GB scan needs gigabytes to be
// saved. Its large streams are therefore set aside before the write, replaced by empty stand-ins,
// and appended afterwards as an update section whose objects replace the stand-ins; their data
// is copied through a pipeline, a buffer at a time. Readers take the update's objects; the
// stand-ins are dead.
#pragma once

#include <qpdf/QPDFObjGen.hh>

#include <cstdio>
#include <string>
#include <vector>

class QPDF;
class QPDFWriter;

namespace cql {

class CQLLargeStreams {
 public:
  // Streams whose data is at least this long are set aside.
  static constexpr long long kThreshold = 8LL << 20;

  // Sets aside the large streams reachable in pdf. With compress, a large stream without a
  // filter is compressed on the way, as the optimising writer would.
  CQLLargeStreams(QPDF& pdf, bool compress);
  // Puts the streams back, so that the document is as it was.
  ~CQLLargeStreams();
  CQLLargeStreams(const CQLLargeStreams&) = delete;
  CQLLargeStreams& operator=(const CQLLargeStreams&) = delete;

  bool Empty() const { return mStreams.empty(); }

  // After writer has written the document into file (at path), appends the set-aside streams and
  // the update's cross-reference. Throws on failure.
  void Append(QPDFWriter& writer, FILE* file, const std::string& path);

 private:
  struct SetAside {
    QPDFObjGen original;  // the number the document refers to; holds the stand-in while writing
    QPDFObjGen holder;    // holds the real stream while writing
  };

  void Restore() noexcept;

  QPDF& mPdf;
  bool mCompress;
  std::vector<SetAside> mStreams;
};

}  // namespace cql
