#include "platform/pdflib/CQLLargeStreams.h"

#include "platform/pdflib/CQLObjectWalker.h"

#include <qpdf/Pl_Count.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_StdioFile.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFLogger.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace cql {
namespace {

// A value as it stands in the written file: references carry the numbers the writer gave.
std::string Unparse(QPDFObjectHandle value, QPDFWriter& writer) {
  // References are tested first, so the recursion never follows one and cannot loop. An object the
  // writer gave no number becomes null.
  if (value.isIndirect()) {
    const QPDFObjGen n = writer.getRenumberedObjGen(value.getObjGen());
    return n.getObj() ? std::to_string(n.getObj()) + " " + std::to_string(n.getGen()) + " R" : "null";
  }
  if (value.isArray()) {
    std::string text = "[";
    for (auto& item : value.aitems()) text += " " + Unparse(item, writer);
    return text + " ]";
  }
  if (value.isDictionary()) {
    std::string text = "<<";
    for (auto& entry : value.getDictAsMap())
      if (!entry.second.isNull())
        text += " " + QPDFObjectHandle::newName(entry.first).unparse() + " " + Unparse(entry.second, writer);
    return text + " >>";
  }
  return value.unparse();
}

// Where the cross-reference of a complete file starts, from its last "startxref".
long long LastStartXRef(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  // A file that cannot be opened gives size -1; the buffer length is clamped to 0 and the failed
  // stream leads to the throw below.
  const std::streamoff tail = std::min<std::streamoff>(size, 1024);
  std::string bytes(static_cast<size_t>(std::max<std::streamoff>(tail, 0)), '\0');
  in.seekg(size - tail);
  in.read(&bytes[0], tail);
  const size_t at = bytes.rfind("startxref");
  if (!in || at == std::string::npos) throw std::runtime_error("the written file has no cross-reference");
  // The 9 steps over the keyword itself, and strtoll skips the line end before the digits.
  return std::strtoll(bytes.c_str() + at + 9, nullptr, 10);
}

class Output {
 public:
  explicit Output(FILE* file) : mFile(file) {}
  long long Offset() {
    // ftello counts bytes still in the stdio buffer, so an offset is right without a flush.
    const off_t at = ftello(mFile);
    if (at < 0) Fail();
    return at;
  }
  void Put(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), mFile) != text.size()) Fail();
  }

 private:
  [[noreturn]] void Fail() { throw std::runtime_error(std::strerror(errno)); }
  FILE* mFile;
};

}  // namespace

CQLLargeStreams::CQLLargeStreams(QPDF& pdf, bool compress) : mPdf(pdf), mCompress(compress) {
  std::vector<QPDFObjectHandle> large;
  CQLObjectWalker::Walk(pdf, [&](QPDFObjectHandle& value, QPDFObjGen) {
    if (!value.isStream() || !value.isIndirect()) return;
    QPDFObjectHandle length = value.getDict().getKey("/Length");
    // The limit is 8,388,608 bytes, and a stream of exactly that length is taken. The streams are
    // only collected here, because swapping during the walk would change the graph being walked.
    if (length.isInteger() && length.getIntValue() >= kThreshold) large.push_back(value);
  });
  try {
    for (QPDFObjectHandle& stream : large) {
      // The stand-in keeps every entry that refers to other objects, so that the writer writes
      // them too; the filter goes, as the stand-in has no data to decode.
      QPDFObjectHandle standIn = QPDFObjectHandle::newStream(&pdf, std::string());
      QPDFObjectHandle dict = standIn.getDict();
      for (auto& entry : stream.getDict().getDictAsMap()) {
        if (entry.second.isNull() || entry.first == "/Length" || entry.first == "/Filter" || entry.first == "/DL")
          continue;
        dict.replaceKey(entry.first == "/DecodeParms" ? "/QXSetAsideDecodeParms" : entry.first, entry.second);
      }
      const QPDFObjGen original = stream.getObjGen(), holder = standIn.getObjGen();
      pdf.swapObjects(original, holder);
      mStreams.push_back({original, holder});
    }
  } catch (...) {
    // The destructor does not run when a constructor throws, so the swaps made so far are undone
    // here.
    Restore();
    throw;
  }
}

CQLLargeStreams::~CQLLargeStreams() { Restore(); }

void CQLLargeStreams::Restore() noexcept {
  for (const SetAside& s : mStreams) {
    try {
      // Swapping the same pair a second time undoes the first swap. A failure in one pair does not
      // keep the others from being put back.
      mPdf.swapObjects(s.original, s.holder);
    } catch (...) {
    }
  }
  // Emptied so that a further call cannot swap the pairs once more.
  mStreams.clear();
}

void CQLLargeStreams::Append(QPDFWriter& writer, FILE* file, const std::string& path) {
  // The file is read back by its path below, so what stdio still buffers has to reach it first.
  if (std::fflush(file) != 0) throw std::runtime_error(std::strerror(errno));
  QPDF written;
  auto silent = QPDFLogger::create();
  silent->setWarn(silent->discard());
  written.setLogger(silent);
  written.setSuppressWarnings(true);
  written.processFile(path.c_str());
  QPDFObjectHandle trailer = written.getTrailer();
  const long long previous = LastStartXRef(path);
  const bool xrefStream = trailer.getKey("/Type").isNameAndEquals("/XRef");
  // /Size is one above the highest object number, so new objects start there. With /Size 12 and
  // one stream numbered 5, its length becomes object 12, a cross-reference stream 13, and the new
  // /Size is 14.
  int next = trailer.getKey("/Size").getIntValueAsInt();

  Output out(file);
  std::vector<std::pair<int, long long>> entries;  // object number, offset; generations are 0
  for (const SetAside& s : mStreams) {
    const QPDFObjGen number = writer.getRenumberedObjGen(s.original);
    if (number.getObj() == 0) continue;
    QPDFObjectHandle real = mPdf.getObject(s.holder);
    QPDFObjectHandle dict = real.getDict();
    // Data that already has a filter is copied as it is. Metadata stays uncompressed too, which
    // keeps its XMP text findable by tools that scan the file without decoding it.
    const bool compress =
        mCompress && !dict.hasKey("/Filter") && !dict.getKey("/Type").isNameAndEquals("/Metadata");
    const int lengthNumber = next++;
    entries.emplace_back(number.getObj(), out.Offset());
    std::string head = std::to_string(number.getObj()) + " " + std::to_string(number.getGen()) + " obj\n<<";
    for (auto& entry : dict.getDictAsMap()) {
      if (entry.second.isNull() || entry.first == "/Length" || entry.first == "/DL") continue;
      // Parameters left beside the new /FlateDecode would be applied to it, for instance a
      // predictor the data was not written with.
      if (compress && entry.first == "/DecodeParms") continue;
      head += " " + QPDFObjectHandle::newName(entry.first).unparse() + " " + Unparse(entry.second, writer);
    }
    if (compress) head += " /Filter /FlateDecode";
    // The length is known once the data is through.
    out.Put(head + " /Length " + std::to_string(lengthNumber) + " 0 R >>\nstream\n");
    if (std::fflush(file) != 0) throw std::runtime_error(std::strerror(errno));
    long long length;
    {
      Pl_StdioFile sink("large stream", file);
      // Counting sits behind the compressor, so /Length gets the bytes that land in the file and
      // not the size before compression.
      Pl_Count count("large stream", &sink);
      std::unique_ptr<Pl_Flate> flate;
      if (compress) flate = std::make_unique<Pl_Flate>("large stream", &count, Pl_Flate::a_deflate);
      bool filtered = false;
      // With no decoding and no encode flags the stored bytes come through as they are, which fits
      // the /Filter copied into the head.
      if (!real.pipeStreamData(flate ? static_cast<Pipeline*>(flate.get()) : &count, &filtered, 0, qpdf_dl_none,
                               false, false))
        throw std::runtime_error("the data of object " + std::to_string(s.original.getObj()) + " cannot be read");
      length = count.getCount();
    }
    out.Put("\nendstream\nendobj\n");
    entries.emplace_back(lengthNumber, out.Offset());
    out.Put(std::to_string(lengthNumber) + " 0 obj\n" + std::to_string(length) + "\nendobj\n");
  }

  std::string carried;
  // These values come from the written file and already carry its numbers, so they need no
  // translation through the writer.
  for (const char* key : {"/Root", "/Info", "/ID"})
    if (trailer.hasKey(key)) carried += std::string(" ") + key + " " + trailer.getKey(key).unparse();
  if (xrefStream) {
    // An update of a file with a cross-reference stream gets one too.
    const int xrefNumber = next++;
    const long long at = out.Offset();
    // The cross-reference stream lists itself, so its own offset must be among the entries before
    // they are sorted.
    entries.emplace_back(xrefNumber, at);
    std::sort(entries.begin(), entries.end());
    std::string index, data;
    for (const auto& e : entries) {
      index += " " + std::to_string(e.first) + " 1";
      // Each record has 11 bytes, as /W says: type 1, the offset in 8 bytes with the highest
      // first, and generation 0 in 2. Offset 1000 ends in 03 E8 before the two zero bytes.
      data += '\x01';
      for (int shift = 56; shift >= 0; shift -= 8) data += static_cast<char>((e.second >> shift) & 0xFF);
      data += std::string(2, '\0');
    }
    out.Put(std::to_string(xrefNumber) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(next) +
            " /W [ 1 8 2 ] /Index [" + index + " ]" + carried + " /Prev " + std::to_string(previous) + " /Length " +
            std::to_string(data.size()) + " >>\nstream\n");
    out.Put(data);
    out.Put("\nendstream\nendobj\nstartxref\n" + std::to_string(at) + "\n%%EOF\n");
  } else {
    std::sort(entries.begin(), entries.end());
    const long long at = out.Offset();
    std::string table = "xref\n";
    char line[32];
    for (const auto& e : entries) {
      // Ten digits, the five-digit generation, the n and the two-character line end make exactly
      // the 20 bytes a table entry must have.
      std::snprintf(line, sizeof line, "%010lld 00000 n \n", e.second);
      table += std::to_string(e.first) + " 1\n" + line;
    }
    out.Put(table + "trailer\n<< /Size " + std::to_string(next) + carried + " /Prev " + std::to_string(previous) +
            " >>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n");
  }
}

}  // namespace cql
