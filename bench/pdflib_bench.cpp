// The PDF library stand-in against the same work done with direct qpdf calls: open, two actions
// (set the title, remove annotations), six checks, an optimised save through a temporary file.
// The difference is the cost of the C interface, configuration, rule files and report model.
#include "platform/pdflib/CQLibrary.h"
#include "testing/TempFolder.h"

#include <benchmark/benchmark.h>
#include <qpdf/Pl_Discard.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFLogger.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Both benchmarks multiply their iterations by this count, so the reported rate is per document,
// while the time is for a pass over all twelve.
constexpr int kDocuments = 12;
constexpr int kPages = 25;

// Keeps the folder object beside the paths inside it, so that the folder lives as long as they are
// used.
struct Corpus {
    std::unique_ptr<TempFolder> folder;
    std::string dir;
    std::vector<std::string> files;
    std::string profile, actions;
};

void MakeDocument(const std::string& path, int seed) {
    QPDF pdf;
    pdf.emptyPDF();
    // Indirect, so that all 25 pages refer to one font object. It has no descriptor, so the
    // embedded-font check in DirectDocument counts it.
    QPDFObjectHandle font = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    QPDFPageDocumentHelper pages(pdf);
    for (int p = 0; p < kPages; ++p) {
        std::string content;
        // Baselines run from 780 down to 780 - 39 * 18 = 78, so all 40 lines stay on the page.
        for (int line = 0; line < 40; ++line)
            content += "BT /F1 10 Tf 56 " + std::to_string(780 - line * 18) + " Td (Document " +
                       std::to_string(seed) + ", page " + std::to_string(p + 1) + ", line " +
                       std::to_string(line) +
                       ": the quick brown fox jumps over the lazy dog) Tj ET\n";
        QPDFObjectHandle page = QPDFObjectHandle::parse(
            "<< /Type /Page /MediaBox [0 0 595.28 841.89] /Resources << /Font << >> >> >>");
        page.getKey("/Resources").getKey("/Font").replaceKey("/F1", font);
        page.replaceKey("/Contents", pdf.newStream(content));
        page.replaceKey(
            "/Annots",
            QPDFObjectHandle::parse(
                "[<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (note) >>]"));
        pages.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
    }
    QPDFWriter w(pdf, path.c_str());
    w.forcePDFVersion("1.7");
    w.write();
}

const Corpus& TheCorpus() {
    // Built on the first call and shared by both benchmarks. Each calls it before its timed loop,
    // so making the files is never measured.
    static const Corpus corpus = [] {
        Corpus c;
        c.folder = std::make_unique<TempFolder>("pdflib-bench");
        c.dir = c.folder->Path();
        for (int i = 0; i < kDocuments; ++i) {
            c.files.push_back(c.dir + "/doc" + std::to_string(i) + ".pdf");
            MakeDocument(c.files.back(), i);
        }
        c.profile = c.dir + "/bench.qxprofile";
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before it is read.
        std::ofstream(c.profile) << "QXPDF-PROFILE 1\nstructure severity=failure\n"
                                    "max-version severity=warning version=1.4\nfonts-embedded\n"
                                    "page-size width=210mm height=297mm\ninfo-keys keys=Author\n"
                                    "no-javascript\n";
        c.actions = c.dir + "/bench.qxactions";
        std::ofstream(c.actions) << "QXPDF-ACTIONS 1\nset-info key=Title value=\"Benchmark\"\n"
                                    "remove-annotations\n";
        return c;
    }();
    return corpus;
}

// The result points into the text and does not own it, so pass a named string that outlives every
// use, not a temporary.
CQL_PathIn Path(const std::u16string& text) {
    return CQL_PathIn{sizeof(CQL_PathIn), text.c_str(), CQL_ENC_UTF16, 0, 0};
}

// Widens each byte to one UTF-16 unit, which is right for ASCII only.
std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

void BM_StandIn(benchmark::State& state) {
    const Corpus& corpus = TheCorpus();
    CQL_InitParams init{};
    init.size = sizeof init;
    if (CQL_Initialize(&init) != CQL_OK) state.SkipWithError("initialise");
    CQL_Handle config = 0;
    CQL_CreateConfiguration(&config);
    CQL_SetAsCurrentConfiguration(&config);
    const std::u16string profile = Wide(corpus.profile), actions = Wide(corpus.actions);
    CQL_PathIn p = Path(profile), a = Path(actions);
    CQL_SetFilePathToSetting(&config, CQL_SETTING_ADD_RULES, &p);
    CQL_SetFilePathToSetting(&config, CQL_SETTING_ADD_RULES, &a);
    std::vector<std::u16string> inputs;
    for (const std::string& f : corpus.files) inputs.push_back(Wide(f));
    const std::u16string output = Wide(corpus.dir + "/out-standin.pdf");
    int64_t hits = 0;
    for (auto _ : state) {
        for (const std::u16string& input : inputs) {
            CQL_Handle doc = 0, report = 0;
            CQL_PathIn in = Path(input), out = Path(output);
            CQL_OpenParams open{sizeof(CQL_OpenParams), &in, &doc, nullptr, nullptr};
            CQL_ProcessParams process{sizeof(CQL_ProcessParams), &doc, &report, nullptr};
            CQL_ReportStats stats{};
            stats.size = sizeof stats;
            stats.report = &report;
            // The 1 asks for the optimised save, the counterpart of the writer settings in
            // DirectDocument.
            CQL_SavePdfParams save{sizeof(CQL_SavePdfParams), &doc, &out, 1, 0};
            // A non-zero result means failure, and || stops at the first one, so the calls run in
            // the order open, process, statistics, save.
            if (CQL_CreatePdfHandle(&open) || CQL_Process(&process) ||
                CQL_GetReportStatsForReport(&stats) || CQL_SavePdf(&save))
                state.SkipWithError("stand-in call failed");
            hits += stats.errors + stats.warnings + stats.fixes;
            CQL_DeleteReportHandle(&report);
            CQL_DeletePdfHandle(&doc);
        }
    }
    benchmark::DoNotOptimize(hits);
    CQL_Finalize();
    state.SetItemsProcessed(state.iterations() * kDocuments);
}

// The same work written directly against qpdf.
int DirectDocument(const std::string& input, const std::string& output) {
    // Made once and shared by all calls, so that its setup is not paid for each document.
    static const std::shared_ptr<QPDFLogger> silent = [] {
        auto l = QPDFLogger::create();
        l->setInfo(l->discard());
        l->setWarn(l->discard());
        l->setError(l->discard());
        return l;
    }();
    QPDF pdf;
    // Set before processFile, which may already warn while it parses.
    pdf.setLogger(silent);
    pdf.setSuppressWarnings(true);
    pdf.processFile(input.c_str());
    int hits = 0;
    // Actions.
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    // MakeDocument writes no /Info, so this branch runs for the corpus. The handle shares the
    // dictionary with the trailer, so later reads through it see the new title.
    if (!info.isDictionary()) {
        info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        pdf.getTrailer().replaceKey("/Info", info);
    }
    info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString("Benchmark"));
    ++hits;
    bool removed = false;
    for (QPDFObjectHandle page : pdf.getAllPages())
        if (page.hasKey("/Annots")) {
            page.removeKey("/Annots");
            removed = true;
        }
    // Counts the action once per document, not once for each of its 25 pages.
    hits += removed;
    // Checks: streams decode and no scripts, over everything reachable.
    std::set<QPDFObjGen> seen;
    std::deque<QPDFObjectHandle> queue{pdf.getTrailer()};
    // Direct values are walked at once by recursion, while references are queued the first time
    // they are met. Recursion is thus only as deep as direct nesting, and cycles such as a page
    // and its /Parent end.
    std::function<void(QPDFObjectHandle, bool)> walk = [&](QPDFObjectHandle v, bool own) {
        if (v.isIndirect() && !own) {
            if (seen.insert(v.getObjGen()).second) queue.push_back(v);
        } else if (v.isArray()) {
            for (auto& item : v.aitems()) walk(item, false);
        } else if (v.isDictionary() || v.isStream()) {
            QPDFObjectHandle dict = v.isStream() ? v.getDict() : v;
            if (v.isStream()) {
                Pl_Discard discard;
                bool filtered = false;
                // Decodes the whole stream into a sink that keeps nothing; a failed decode counts
                // as one hit.
                hits += !v.pipeStreamData(&discard, &filtered, 0, qpdf_dl_specialized, true, false);
            }
            // The || gives 0 or 1, so a dictionary that has both signs of a script counts once.
            hits += dict.getKey("/S").isNameAndEquals("/JavaScript") || dict.hasKey("/JS");
            for (const std::string& key : dict.getKeys()) walk(dict.getKey(key), false);
        }
    };
    while (!queue.empty()) {
        QPDFObjectHandle next = queue.front();
        queue.pop_front();
        // Passing true opens the object itself. With false, a queued reference would be found in
        // the seen set and its contents never visited.
        walk(next, true);
    }
    // Compared as text, which orders versions correctly while each part has one digit: "1.7" >
    // "1.4" adds one.
    hits += pdf.getPDFVersion() > std::string("1.4");
    QPDFObjectHandle author = info.getKey("/Author");
    hits += !author.isString() || author.getUTF8Value().empty();
    // Fonts are counted per page, so the one shared Helvetica adds 25 hits to a document.
    for (QPDFObjectHandle page : pdf.getAllPages()) {
        QPDFPageObjectHelper helper(page);
        QPDFObjectHandle fonts = helper.getAttribute("/Resources", false).getKey("/Font");
        if (fonts.isDictionary())
            for (const std::string& key : fonts.getKeys()) {
                QPDFObjectHandle d = fonts.getKey(key).getKey("/FontDescriptor");
                hits += !(d.isDictionary() && (d.hasKey("/FontFile") || d.hasKey("/FontFile2") ||
                                               d.hasKey("/FontFile3")));
            }
        const auto r = helper.getMediaBox().getArrayAsRectangle();
        // A4 is 595.28 x 841.89 points, and a side may differ by 2.83 points, about 1 mm. Corpus
        // pages match and add nothing.
        hits +=
            std::fabs(r.urx - r.llx - 595.28) > 2.83 || std::fabs(r.ury - r.lly - 841.89) > 2.83;
    }
    // Durable save, as the stand-in writes it: a temporary file synced and renamed into place.
    std::string temp = output + ".XXXXXX";
    // mkstemp replaces the six X characters in the string itself, so temp then holds the real
    // name. Being beside the output, the file can be renamed without crossing file systems.
    const int fd = mkstemp(&temp[0]);
    FILE* file = fdopen(fd, "wb");
    // The false leaves the file open after writing, so that it can still be flushed and synced
    // here.
    QPDFWriter writer(pdf, output.c_str(), file, false);
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.setCompressStreams(true);
    writer.setDecodeLevel(qpdf_dl_generalized);
    writer.write();
    // The order matters: fflush hands the buffered bytes to the system, fsync puts them on disk,
    // and only then does the rename replace the previous output.
    std::fflush(file);
    fsync(fd);
    std::fclose(file);
    std::rename(temp.c_str(), output.c_str());
    // For a corpus document this is 2 actions, 1 for the version, 1 for the missing author and 25
    // for fonts: 29.
    return hits;
}

void BM_DirectQpdf(benchmark::State& state) {
    const Corpus& corpus = TheCorpus();
    const std::string output = corpus.dir + "/out-direct.pdf";
    int64_t hits = 0;
    for (auto _ : state)
        for (const std::string& input : corpus.files) hits += DirectDocument(input, output);
    // Uses the total, so that the compiler cannot drop the work that produced it.
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kDocuments);
}

BENCHMARK(BM_StandIn)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_DirectQpdf)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

// Defines main, so it must stand outside the unnamed namespace.
BENCHMARK_MAIN();
