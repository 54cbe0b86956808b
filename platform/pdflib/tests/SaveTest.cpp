/*
 * Saves documents through the library and judges the files with other eyes: the qpdf tool, the
 * qpdf classes and, for vouched saves, the library's own session query. RunQpdf gives the tool's
 * verdict. SaveVouched processes and saves a document, and Sessions reopens the result to report
 * its session count and the state of the last session. Settings belong to the library and not to a
 * document, so a value set in a test also governs the later saves of that test, and the order of
 * the steps matters.
 */
#include "platform/pdflib/tests/PdfLibFixture.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace cqltest {
namespace {

// Runs the qpdf tool and returns its standard output; exit status through status.
std::string RunQpdf(const std::vector<std::string>& args, int& status) {
  // out[0] is the end this process reads, out[1] the end the tool writes to.
  int out[2];
  if (pipe(out) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Just descriptor 1 is redirected, so what the tool prints to standard error does not appear in
  // the returned text.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  std::string tool = QX_QPDF_TOOL;
  // posix_spawn wants writable char pointers. They point into tool and copy, which therefore have
  // to stay unchanged and alive until the call returns.
  argv.push_back(&tool[0]);
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  pid_t pid;
  // The tool's path is used as it stands, without a search of PATH. A failure comes back as the
  // return value, not through errno.
  const int rc = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to give up its write end before it reads. While a writer remains open, read
  // would not report the end of the data and the loop below would hang.
  close(out[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  // A tool that could not be started leaves -1. Otherwise status holds the raw wait status, which
  // is 0 just for a normal exit with code 0. Waiting comes after the pipe is drained, since a tool
  // with more output than the pipe holds would block on writing and not end.
  status = -1;
  if (rc == 0) waitpid(pid, &status, 0);
  return text;
}

std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  // A folder that cannot be opened makes the condition null at once, which gives an empty list
  // instead of a crash in readdir.
  while (dirent* e = d ? readdir(d) : nullptr)
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
  if (d) closedir(d);
  return names;
}

class SaveTest : public PdfLibTest {
 protected:
  // Returns the number of sessions in the file at path, and through state the document state told
  // with the last of them. A file without sessions gives 0 and state 0; a different error also
  // gives 0 but fails the test.
  int32_t Sessions(const std::string& path, int32_t& state) {
    CQL_Handle doc = 0;
    EXPECT_EQ(Open(path, doc), CQL_OK) << LastError();
    CQL_SessionCount count{sizeof(CQL_SessionCount), &doc, -1};
    const CQL_Result r = CQL_Vigilo_GetNumSessions(&count);
    state = 0;
    if (r == CQL_OK) {
      // Without a buffer the call tells just the length of the profile name, which is enough to
      // recognise it.
      CQL_StringOut profile{sizeof(CQL_StringOut), nullptr, 0};
      CQL_SessionInfo info{};
      info.size = sizeof info;
      info.document = &doc;
      // Sessions are indexed from zero: of two sessions, the last has index 1.
      info.index = count.count - 1;
      info.encoding = CQL_ENC_UTF8;
      info.profileName = &profile;
      EXPECT_EQ(CQL_Vigilo_GetSessionInfo(&info), CQL_OK);
      state = info.documentState;
      // Set on this path alone, so after a file without sessions it still holds the length from an
      // earlier call.
      mLastProfileLength = profile.length;
    } else {
      EXPECT_EQ(r, CQL_ERR_NO_SESSIONS);
    }
    CQL_DeletePdfHandle(&doc);
    return r == CQL_OK ? count.count : 0;
  }
  // Processes a fresh document under a small profile and saves it vouched as asked.
  std::string SaveVouched(const std::string& name, int32_t mode, const std::string& from = "") {
    EXPECT_EQ(SetLong(CQL_SETTING_VOUCHED_MODE, mode), CQL_OK);
    CQL_Handle doc = 0, report = 0;
    // Input and output get different names ("first.in.pdf" and "first.pdf"). Passing an earlier
    // result as from chains the saves, so that a document already vouched is processed again.
    Run(from.empty() ? Pdf(name + ".in.pdf", PdfSpec()) : from, doc, report);
    const std::string out = File(name + ".pdf");
    EXPECT_EQ(SavePdf(doc, out, true, false), CQL_OK) << LastError();
    CQL_DeletePdfHandle(&doc);
    CQL_DeleteReportHandle(&report);
    return out;
  }
  int32_t mLastProfileLength = 0;
};

TEST_F(SaveTest, OptimisingWritesObjectStreamsOnlyWhereTheVersionAllowsAndTheWebFlagLinearises) {
  // Object streams and cross-reference streams need PDF 1.5: an older document keeps its version.
  const struct {
    const char* version;
    bool objectStreams;
  } cases[] = {{"1.3", false}, {"1.4", false}, {"1.5", true}, {"1.7", true}};
  for (const auto& c : cases) {
    // Five pages and a font that is not embedded give the document several objects that could go
    // into an object stream.
    PdfSpec spec;
    spec.version = c.version;
    spec.pages = 5;
    spec.unembeddedFont = true;
    const std::string name = std::string("v") + c.version;
    CQL_Handle doc = 0;
    // One open document serves all three saves, so a save that altered it in memory could show in
    // the next one.
    ASSERT_EQ(Open(Pdf(name + ".pdf", spec), doc), CQL_OK);
    ASSERT_EQ(SavePdf(doc, File(name + ".plain.pdf"), false, false), CQL_OK);
    ASSERT_EQ(SavePdf(doc, File(name + ".small.pdf"), true, false), CQL_OK);
    ASSERT_EQ(SavePdf(doc, File(name + ".web.pdf"), true, true), CQL_OK);
    CQL_DeletePdfHandle(&doc);
    // A plain save writes no object streams even at 1.5 and 1.7, where they would be allowed.
    // Searching the raw bytes works because the dictionary of an object stream stands uncompressed
    // in the file.
    EXPECT_EQ(ReadFile(File(name + ".plain.pdf")).find("/ObjStm"), std::string::npos) << name;
    for (const char* kind : {".small.pdf", ".web.pdf"}) {
      const std::string bytes = ReadFile(File(name + kind));
      EXPECT_EQ(bytes.find("/ObjStm") != std::string::npos, c.objectStreams) << name << kind;
      // Objects inside an object stream can be located through a cross-reference stream but not
      // through a classic table, so both kinds appear or are absent together.
      EXPECT_EQ(bytes.find("/XRef") != std::string::npos, c.objectStreams) << name << kind;
      // The first eight characters are the whole header, such as "%PDF-1.4": optimising must not
      // raise the version to gain object streams.
      EXPECT_EQ(bytes.compare(0, 8, std::string("%PDF-") + c.version), 0) << name << kind;
    }
    QPDF web;
    web.processFile(File(name + ".web.pdf").c_str());
    EXPECT_TRUE(web.isLinearized()) << name;
    EXPECT_EQ(web.getAllPages().size(), 5u) << name;
    int status = 0;
    const std::string check = RunQpdf({"--check", File(name + ".web.pdf")}, status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("File is linearized"), std::string::npos) << check;
    // The plain file is the counter-check. It shows that the linearisation found above comes from
    // the web flag and not from the input.
    EXPECT_NE(RunQpdf({"--check", File(name + ".plain.pdf")}, status).find("File is not linearized"),
              std::string::npos);
  }
}

// A trailer whose "/Size" is misspelt is repaired on opening; every save of it must be a file
// that opens without repair, with or without a cross-reference stream.
TEST_F(SaveTest, ARepairedTrailerComesOutWhole) {
  // 1.4 is too old for a cross-reference stream and 1.6 allows one, so the optimised saves cover
  // both ways of writing the trailer.
  for (const char* version : {"1.4", "1.6"}) {
    const std::string content = "0 0 1 rg 10 10 100 100 re f";
    const std::string objects[] = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
                                   "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                                       "\nendstream"};
    std::string bytes = std::string("%PDF-") + version + "\n";
    // Entries of a cross-reference table are exactly 20 bytes long, which is why a space stands
    // before each line end. Entry 0 is the head of the free list, and the four objects make five
    // entries in all.
    std::string table = "xref\n0 5\n0000000000 65535 f \n";
    for (int i = 0; i < 4; ++i) {
      char line[32];
      // The size before the object is appended is the object's offset. Object 1 follows the nine
      // bytes of "%PDF-1.4" and its line end, so its entry begins with 0000000009.
      std::snprintf(line, sizeof line, "%010zu 00000 n \n", bytes.size());
      table += line;
      bytes += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = bytes.size();
    // The offsets and the table are correct, so the misspelt key is the one thing that needs
    // repair.
    bytes += table + "trailer\n<< /Sise 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    const std::string name = std::string("damaged") + version;
    WriteFile(File(name + ".pdf"), bytes);
    CQL_Handle doc = 0;
    ASSERT_EQ(Open(File(name + ".pdf"), doc), CQL_OK) << LastError();
    // Both saves come from the same handle, so the repair has to last beyond the first of them.
    for (const bool optimise : {false, true}) {
      const std::string out = File(name + (optimise ? ".small.pdf" : ".plain.pdf"));
      ASSERT_EQ(SavePdf(doc, out, optimise, false), CQL_OK) << LastError();
      int status = 0;
      const std::string check = RunQpdf({"--check", out}, status);
      EXPECT_EQ(status, 0) << out << check;
      QPDF saved;
      // This stops qpdf from printing warnings. They are still collected, and getWarnings below
      // has to find none.
      saved.setSuppressWarnings(true);
      saved.processFile(out.c_str());
      EXPECT_TRUE(saved.getWarnings().empty()) << out;
      EXPECT_EQ(saved.getAllPages().size(), 1u) << out;
    }
    CQL_DeletePdfHandle(&doc);
  }
}

// Large streams are copied past qpdf's writer, which would hold each of them whole; what comes
// out must still be one sound document with the same content.
TEST_F(SaveTest, LargeImagesComeThroughEverySaveUnchanged) {
  PdfSpec spec;
  spec.pages = 2;
  spec.largeImages = true;
  const std::string in = Pdf("in.pdf", spec);
  // With this mode the saves below record a session, whose state at the end of the loop tells
  // whether the copied images agree with the digest.
  ASSERT_EQ(SetLong(CQL_SETTING_VOUCHED_MODE, CQL_VOUCHED_MAKE), CQL_OK);
  CQL_Handle doc = 0, report = 0;
  Run(in, doc, report);
  const struct {
    const char* name;
    bool optimise, web;
  } saves[] = {{"plain.pdf", false, false}, {"small.pdf", true, false}, {"web.pdf", true, true}};
  for (const auto& save : saves) {
    ASSERT_EQ(SavePdf(doc, File(save.name), save.optimise, save.web), CQL_OK) << save.name << LastError();
    int status = 0;
    const std::string check = RunQpdf({"--check", File(save.name)}, status);
    EXPECT_EQ(status, 0) << save.name << check;
    // Outside the linearised file the images follow qpdf's part as an update; the linearised
    // file stays one whole (an update would spoil its linearisation).
    const std::string bytes = ReadFile(File(save.name));
    // An appended update ends with a marker of its own, so the first and the last "%%EOF" lie at
    // different places.
    if (save.web)
      EXPECT_NE(check.find("File is linearized"), std::string::npos) << check;
    else
      EXPECT_NE(bytes.find("%%EOF"), bytes.rfind("%%EOF")) << save.name;

    QPDF original, saved;
    original.processFile(in.c_str());
    saved.processFile(File(save.name).c_str());
    ASSERT_EQ(saved.getAllPages().size(), 2u);
    QPDFObjectHandle first = original.getAllPages()[0], firstSaved = saved.getAllPages()[0];
    QPDFObjectHandle before = first.getKey("/Resources").getKey("/XObject");
    QPDFObjectHandle after = firstSaved.getKey("/Resources").getKey("/XObject");
    for (const char* image : {"/Jpeg", "/Raw"}) {
      QPDFObjectHandle a = before.getKey(image);
      QPDFObjectHandle b = after.getKey(image);
      ASSERT_TRUE(b.isStream()) << save.name << image;
      EXPECT_EQ(a.getDict().getKey("/Width").getIntValue(), b.getDict().getKey("/Width").getIntValue());
      // The JPEG is compared in its encoded form, which shows that it was not encoded again. The
      // other image is compared after its filters are undone, so it matches whether or not the
      // save compressed it.
      const bool jpeg = std::string(image) == "/Jpeg";
      const std::shared_ptr<Buffer> da = jpeg ? a.getRawStreamData() : a.getStreamData();
      const std::shared_ptr<Buffer> db = jpeg ? b.getRawStreamData() : b.getStreamData();
      // This has to stop the test on a difference, since memcmp below reads da's size from both
      // buffers.
      ASSERT_EQ(da->getSize(), db->getSize()) << save.name << image;
      EXPECT_EQ(std::memcmp(da->getBuffer(), db->getBuffer(), da->getSize()), 0) << save.name << image;
    }
    // The JPEG is never re-encoded; the unfiltered image is compressed when optimising.
    QPDFObjectHandle raw = after.getKey("/Raw");
    // Checked both ways: the plain save must leave the image without the filter, the two optimised
    // ones must add it.
    EXPECT_EQ(raw.getDict().getKey("/Filter").isNameAndEquals("/FlateDecode"), save.optimise) << save.name;

    int32_t state = 0;
    // One session each, although the same document is saved three times: a save does not leave its
    // session behind in the open document.
    EXPECT_EQ(Sessions(File(save.name), state), 1) << save.name;
    EXPECT_EQ(state, CQL_DOCSTATE_NOT_PREFLIGHTED) << save.name;  // the digest matches: not tampered
  }
  // The document in memory is as it was: a second save gives the same images.
  ASSERT_EQ(SavePdf(doc, File("again.pdf"), false, false), CQL_OK);
  EXPECT_EQ(ReadFile(File("again.pdf")).size(), ReadFile(File("plain.pdf")).size());
}

TEST_F(SaveTest, SavingReplacesTheTargetWholeAndLeavesNoTemporaryFile) {
  CQL_Handle doc = 0;
  ASSERT_EQ(Open(Pdf("in.pdf", PdfSpec()), doc), CQL_OK);
  // The target exists before the save, so finding "%PDF-" at its start shows that the old text was
  // replaced and not appended to.
  WriteFile(File("out.pdf"), "an older output");
  ASSERT_EQ(SavePdf(doc, File("out.pdf"), true, false), CQL_OK);
  EXPECT_EQ(ReadFile(File("out.pdf")).compare(0, 5, "%PDF-"), 0);
  // The folder "missing" was not created, so no output can be written there. The error text has to
  // name the target the caller asked for.
  EXPECT_EQ(SavePdf(doc, File("missing/out.pdf"), true, false), CQL_ERR_FILE_WRITE);
  EXPECT_NE(LastError().find("missing/out.pdf"), std::string::npos);
  // Listed after a save that worked and one that failed, so a temporary file left in this folder
  // by either would be seen.
  const std::vector<std::string> names = Listing(Dir());
  for (const std::string& name : names) EXPECT_NE(name.compare(0, 7, ".qxpdf-"), 0) << name;
}

TEST_F(SaveTest, AVouchedSaveRecordsASessionThatAChangeTurnsTampered) {
  // The profile's name goes into the session, and its one rule holds for the default document,
  // hence the OK state below.
  ASSERT_EQ(SetPath(CQL_SETTING_ADD_RULES, Rules("p.qxprofile", "QXPDF-PROFILE 1\nname: House rules\nstructure\n")),
            CQL_OK);
  ASSERT_EQ(SetString(CQL_SETTING_SESSION_COMMENT, "checked"), CQL_OK);
  const std::string vouched = SaveVouched("vouched", CQL_VOUCHED_MAKE);
  int32_t state = 0;
  EXPECT_EQ(Sessions(vouched, state), 1);
  EXPECT_EQ(state, CQL_DOCSTATE_PREFLIGHT_OK);
  EXPECT_EQ(mLastProfileLength, 11);  // "House rules"

  // Rewriting without a change of content (object streams, linearisation) is no tampering.
  {
    QPDF pdf;
    pdf.processFile(vouched.c_str());
    const std::string out = File("rewritten.pdf");
    // The new layout moves the objects to other offsets, so the digest has to depend on the
    // content and not on the bytes of the file.
    QPDFWriter w(pdf, out.c_str());
    w.setObjectStreamMode(qpdf_o_disable);
    w.setLinearization(true);
    w.write();
  }
  EXPECT_EQ(Sessions(File("rewritten.pdf"), state), 1);
  EXPECT_EQ(state, CQL_DOCSTATE_PREFLIGHT_OK);

  // Any edit afterwards shows.
  {
    QPDF pdf;
    pdf.processFile(vouched.c_str());
    // The edit touches the document information and no page, so the digest has to cover more than
    // the pages.
    QPDFObjectHandle info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    info.replaceKey("/Title", QPDFObjectHandle::newString("edited"));
    pdf.getTrailer().replaceKey("/Info", info);
    const std::string out = File("edited.pdf");
    QPDFWriter w(pdf, out.c_str());
    w.write();
  }
  // The session is still there after the edit; what changes is the state reported with it.
  EXPECT_EQ(Sessions(File("edited.pdf"), state), 1);
  EXPECT_EQ(state, CQL_DOCSTATE_TAMPERED);
  {
    QPDF pdf;
    // Starts again from the vouched file, so the rotation is the single change and the title edit
    // above cannot account for the result.
    pdf.processFile(vouched.c_str());
    QPDFObjectHandle page = pdf.getAllPages()[0];
    page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(180));
    const std::string out = File("turned.pdf");
    QPDFWriter w(pdf, out.c_str());
    w.write();
  }
  EXPECT_EQ(Sessions(File("turned.pdf"), state), 1);
  EXPECT_EQ(state, CQL_DOCSTATE_TAMPERED);
}

// The steps build on each other: first has one session, second is made from it and has two, and
// second is then the input of both third and removed.
TEST_F(SaveTest, TheVouchedSettingDecidesTheSessions) {
  const std::string plain = SaveVouched("plain", CQL_VOUCHED_KEEP);
  int32_t state = 0;
  EXPECT_EQ(Sessions(plain, state), 0);  // an unvouched document stays unvouched

  const std::string first = SaveVouched("first", CQL_VOUCHED_MAKE);
  EXPECT_EQ(Sessions(first, state), 1);
  EXPECT_EQ(state, CQL_DOCSTATE_NOT_PREFLIGHTED);  // no profile was set
  // With rollback allowed, processing the file that has one session adds another, even in the KEEP
  // mode.
  ASSERT_EQ(SetLong(CQL_SETTING_ROLLBACK, CQL_ROLLBACK_ALLOWED), CQL_OK);
  const std::string second = SaveVouched("second", CQL_VOUCHED_KEEP, first);
  EXPECT_EQ(Sessions(second, state), 2);
  // Without rollback, making a session from the file with two leaves just the new one.
  ASSERT_EQ(SetLong(CQL_SETTING_ROLLBACK, CQL_ROLLBACK_NOT_ALLOWED), CQL_OK);
  EXPECT_EQ(Sessions(SaveVouched("third", CQL_VOUCHED_MAKE, second), state), 1);
  // The input is second again, which still has its two sessions because SaveVouched writes to a
  // file of its own.
  EXPECT_EQ(Sessions(SaveVouched("removed", CQL_VOUCHED_REMOVE, second), state), 0);

  // Relies on the default PdfSpec having fewer than two pages. The rule then fails, but the
  // document is saved all the same and its session records the errors.
  ASSERT_EQ(SetPath(CQL_SETTING_ADD_RULES, Rules("p.qxprofile", "QXPDF-PROFILE 1\npage-count min=2\n")), CQL_OK);
  EXPECT_EQ(Sessions(SaveVouched("failed", CQL_VOUCHED_MAKE), state), 1);
  EXPECT_EQ(state, CQL_DOCSTATE_PREFLIGHT_ERRORS);
}

}  // namespace
}  // namespace cqltest
