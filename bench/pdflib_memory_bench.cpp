// Peak resident memory of the PDF library stand-in on a large document: open, process (an action
// list and a profile with the stream-reading structure check), and save, optimised or not. The
// document is JPEG images, which no step may re-encode or hold whole: "photos" are many images of
// about 600 KB, "scans" four images of 256 MB (a small JPEG made long by comment segments, which
// decoders skip, so that making it costs no time).
//
// The file (1 GB by default, QX_BENCH_LARGE_MB to change it) is written into a temporary folder
// when its benchmarks start and removed before the next kind is made, so that only one is on disk
// at a time; each run's output is removed as soon as the run is measured. Each run happens in a
// child process, so that its peak resident set is its own; the counter "peak_MB" is that peak.
// The goal is below 256 MB in every mode.
#include "testing/TempFolder.h"
#include "platform/pdflib/CQLibrary.h"

#include <benchmark/benchmark.h>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_DCT.hh>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A noisy colour image, so that the JPEG stays large, as photographs do.
std::string MakeJpeg(unsigned side) {
  std::vector<unsigned char> pixels(side * side * 3);
  std::mt19937 random(7);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<unsigned char>((i / 3 % side) / 4 + (random() & 0x3F));
  Pl_Buffer out("jpeg");
  Pl_DCT dct("dct", &out, side, side, 3, JCS_RGB);
  dct.write(pixels.data(), pixels.size());
  dct.finish();
  std::unique_ptr<Buffer> data(out.getBuffer());
  return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

// Writes the document object by object, so that making it costs no more memory than one image.
class LargePdfWriter {
 public:
  static const std::string& Filler() {
    static const std::string bytes = [] {
      std::string b(65533, '\0');
      std::mt19937 random(11);
      for (char& c : b) c = static_cast<char>(random());
      return b;
    }();
    return bytes;
  }

  explicit LargePdfWriter(const std::string& path) : mOut(path, std::ios::binary) {}

  // With scans, four images share the size; else images of 1400 x 1400 pixels fill it.
  bool Write(uint64_t targetBytes, bool scans) {
    const unsigned side = scans ? 64 : 1400;
    const std::string jpeg = MakeJpeg(side);
    const uint64_t comments = scans ? targetBytes / 4 / 65537 : 0;  // segments per image
    const uint64_t imageBytes = jpeg.size() + comments * 65537;
    const int pages = static_cast<int>(targetBytes / imageBytes) + (scans ? 0 : 1);
    mOut << "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    // Objects: 1 catalog, 2 page tree, 3 font, 4 info, then per page: page, content, image.
    auto pageId = [](int i) { return 5 + 3 * i; };
    Begin(1);
    mOut << "<< /Type /Catalog /Pages 2 0 R >>";
    End();
    Begin(2);
    mOut << "<< /Type /Pages /Count " << pages << " /Kids [";
    for (int i = 0; i < pages; ++i) mOut << pageId(i) << " 0 R ";
    mOut << "] >>";
    End();
    Begin(3);
    mOut << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    End();
    Begin(4);
    mOut << "<< /Title (Large document) /Producer (pdflib_memory_bench) >>";
    End();
    for (int i = 0; i < pages; ++i) {
      Begin(pageId(i));
      mOut << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] /Contents " << pageId(i) + 1
           << " 0 R /Resources << /Font << /F1 3 0 R >> /XObject << /Im0 " << pageId(i) + 2 << " 0 R >> >> >>";
      End();
      const std::string content = "q 500 0 0 500 47 200 cm /Im0 Do Q\nBT /F1 12 Tf 72 100 Td (Page " +
                                  std::to_string(i + 1) + ") Tj ET\n";
      Begin(pageId(i) + 1);
      mOut << "<< /Length " << content.size() << " >>\nstream\n" << content << "\nendstream";
      End();
      Begin(pageId(i) + 2);
      mOut << "<< /Type /XObject /Subtype /Image /Width " << side << " /Height " << side
           << " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length " << imageBytes
           << " >>\nstream\n";
      mOut.write(jpeg.data(), 2);
      for (uint64_t k = 0; k < comments; ++k) {
        mOut.write("\xFF\xFE\xFF\xFF", 4);
        mOut.write(Filler().data(), 65533);
      }
      mOut.write(jpeg.data() + 2, static_cast<std::streamsize>(jpeg.size() - 2));
      mOut << "\nendstream";
      End();
    }
    const std::streamoff xref = mOut.tellp();
    mOut << "xref\n0 " << mOffsets.size() << "\n0000000000 65535 f \n";
    char line[32];
    for (size_t id = 1; id < mOffsets.size(); ++id) {
      std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(mOffsets[id]));
      mOut << line;
    }
    mOut << "trailer\n<< /Size " << mOffsets.size() << " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" << xref
         << "\n%%EOF\n";
    mOut.close();
    return !mOut.fail();
  }

 private:
  void Begin(int id) {
    if (mOffsets.size() <= static_cast<size_t>(id)) mOffsets.resize(id + 1);
    mOffsets[id] = mOut.tellp();
    mOut << id << " 0 obj\n";
  }
  void End() { mOut << "\nendobj\n"; }

  std::ofstream mOut;
  std::vector<std::streamoff> mOffsets{0};
};

struct LargeFile {
  TempFolder folder{"pdflib-memory"};
  std::string dir, pdf, profile, actions, output;
  std::string error;

  explicit LargeFile(bool scans) {
    if (folder.Path().empty()) {
      error = "no temporary folder";
      return;
    }
    dir = folder.Path();
    const char* mb = std::getenv("QX_BENCH_LARGE_MB");
    const uint64_t bytes = uint64_t(mb && std::atoi(mb) > 0 ? std::atoi(mb) : 1024) << 20;
    // The input and one output at a time, with room to spare.
    struct statvfs fs {};
    if (statvfs(dir.c_str(), &fs) != 0 || uint64_t(fs.f_bavail) * fs.f_frsize < 3 * bytes) {
      error = "not enough free space in " + dir;
      return;
    }
    pdf = dir + "/large.pdf";
    if (!LargePdfWriter(pdf).Write(bytes, scans)) error = "cannot write " + pdf;
    profile = dir + "/large.qxprofile";
    std::ofstream(profile) << "QXPDF-PROFILE 1\nstructure severity=failure\nmax-version version=1.4\n"
                              "fonts-embedded\npage-size width=210mm height=297mm\n";
    actions = dir + "/large.qxactions";
    std::ofstream(actions) << "QXPDF-ACTIONS 1\nset-info key=Title value=\"Measured\"\n";
    output = dir + "/out.pdf";
  }
};

// One large file on disk at a time.
const LargeFile& TheFile(bool scans) {
  static std::unique_ptr<LargeFile> file;
  static bool madeScans = false;
  if (!file || madeScans != scans) {
    file.reset();
    file = std::make_unique<LargeFile>(scans);
    madeScans = scans;
  }
  return *file;
}

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

CQL_PathIn Path(const std::u16string& text) { return CQL_PathIn{sizeof(CQL_PathIn), text.c_str(), CQL_ENC_UTF16, 0, 0}; }

// The work measured, in the child: 0 when every call succeeded, else the failing step.
int OpenProcessSave(const LargeFile& file, int mode) {
  CQL_InitParams init{};
  init.size = sizeof init;
  if (CQL_Initialize(&init) != CQL_OK) return 1;
  CQL_Handle config = 0;
  CQL_CreateConfiguration(&config);
  CQL_SetAsCurrentConfiguration(&config);
  const std::u16string profile = Wide(file.profile), actions = Wide(file.actions);
  const std::u16string input = Wide(file.pdf), output = Wide(file.output);
  CQL_PathIn p = Path(profile), a = Path(actions), in = Path(input), out = Path(output);
  if (CQL_SetFilePathToSetting(&config, CQL_SETTING_ADD_RULES, &p) ||
      CQL_SetFilePathToSetting(&config, CQL_SETTING_ADD_RULES, &a))
    return 2;
  CQL_Handle doc = 0, report = 0;
  CQL_OpenParams open{sizeof(CQL_OpenParams), &in, &doc, nullptr, nullptr};
  if (CQL_CreatePdfHandle(&open) != CQL_OK) return 3;
  CQL_ProcessParams process{sizeof(CQL_ProcessParams), &doc, &report, nullptr};
  if (CQL_Process(&process) != CQL_OK) return 4;
  if (mode > 0) {
    CQL_SavePdfParams save{sizeof(CQL_SavePdfParams), &doc, &out, mode == 2 ? 1 : 0, 0};
    if (CQL_SavePdf(&save) != CQL_OK) return 5;
  }
  CQL_DeleteReportHandle(&report);
  CQL_DeletePdfHandle(&doc);
  CQL_Finalize();
  return 0;
}

// Arguments: the kind (0 photos, 1 scans); the mode (0 open and process; 1 and save without
// optimisation; 2 and save optimised).
void BM_LargeFilePeakMemory(benchmark::State& state) {
  const LargeFile& file = TheFile(state.range(0) == 1);
  if (!file.error.empty()) {
    state.SkipWithError(file.error.c_str());
    return;
  }
  const int mode = static_cast<int>(state.range(1));
  long peakKb = 0;
  for (auto _ : state) {
    const pid_t child = fork();
    if (child == 0) _exit(OpenProcessSave(file, mode));
    int status = 0;
    struct rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError(("the run failed at step " + std::to_string(WEXITSTATUS(status))).c_str());
      break;
    }
    peakKb = std::max(peakKb, usage.ru_maxrss);
    std::remove(file.output.c_str());
  }
  std::ifstream in(file.pdf, std::ios::binary | std::ios::ate);
  state.counters["file_MB"] = static_cast<double>(in.tellg()) / (1 << 20);
  state.counters["peak_MB"] = peakKb / 1024.0;
}

BENCHMARK(BM_LargeFilePeakMemory)
    ->ArgNames({"scans", "save"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
