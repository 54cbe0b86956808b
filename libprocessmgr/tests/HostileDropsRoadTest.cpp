// What a shared input folder receives besides ordinary PDF files, on the whole real server: links to
// files the dropping user may not read, links inside the input folder, names near the file
// system's limit, documents whose streams do not decode, a file swapped for a link while it
// waits, files that are no PDF, encrypted, object-stream and hand-written documents, and a name
// dropped twice or in two sub-folders at once.
// Every drop ends in exactly one outcome, its reports exist and parse, no byte of a private file
// reaches anything the server wrote, and every job has its history entry.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/hotfolder/GQXCDataExtended.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

namespace fs = std::filesystem;
using qxroad::ServerRoadTest;

const char kMarker[] = "PRIVATE-MARKER-5c1e";

// A one-page PDF with a document title and the given content stream (dictionary entries and data).
std::string Pdf(const std::string& title, const std::string& streamEntries = "",
                const std::string& content = "0 0 m 100 100 l S") {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + streamEntries + " >>\nstream\n" + content + "\nendstream",
      "<< /Title (" + title + ") /Producer (road test) >>"};
  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// The same document rewritten by qpdf: with object streams (PDF 1.5), or encrypted with an empty
// user password, as readers open without asking.
std::string Rewritten(const std::string& pdf, bool encrypt) {
  QPDF in;
  in.processMemoryFile("road", pdf.data(), pdf.size());
  QPDFWriter writer(in);
  writer.setOutputMemory();
  if (encrypt) {
    writer.setR6EncryptionParameters("", "owner", true, true, true, true, true, true, qpdf_r3p_full, true);
  } else {
    writer.setObjectStreamMode(qpdf_o_generate);
  }
  writer.write();
  std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

// The document title of a PDF file, empty when it cannot be read.
std::string TitleOf(const fs::path& path) {
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(path.c_str());
    return pdf.getTrailer().getKey("/Info").getKey("/Title").getUTF8Value();
  } catch (const std::exception&) {
    return "";
  }
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

bool IsValidUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// A PDF report opens without a repair; an XML report is one element from start to end.
std::string ReportProblem(const fs::path& report) {
  const std::string bytes = ReadAll(report);
  if (report.extension() == ".xml") {
    const size_t open = bytes.find('<', bytes.find("?>") == std::string::npos ? 0 : bytes.find("?>") + 2);
    if (bytes.rfind("<?xml", 0) != 0 || open == std::string::npos) return "no XML declaration or root";
    const size_t end = bytes.find_first_of(" >/", open + 1);
    const std::string root = bytes.substr(open + 1, end - open - 1);
    const size_t last = bytes.find_last_not_of(" \r\n\t");
    if (bytes.compare(last + 1 - (root.size() + 3), root.size() + 3, "</" + root + ">") != 0) return "unclosed <" + root + ">";
    return "";
  }
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile(report.c_str(), bytes.data(), bytes.size());
    if (pdf.getAllPages().empty()) return "no pages";
    if (!pdf.getWarnings().empty()) return "needs repair";
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// The history entries of one input file name in the logger's database.
int HistoryEntries(const std::string& root, const std::string& input) {
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(root, ignored)) {
    if (entry.path().filename() != "history.db") continue;
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* query = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM History_Log WHERE InputJobName = CAST(?1 AS BLOB);", -1, &query, nullptr) ==
          SQLITE_OK) {
        sqlite3_bind_text(query, 1, input.c_str(), static_cast<int>(input.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(query) == SQLITE_ROW) count = sqlite3_column_int(query, 0);
      }
      sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return count;
  }
  return -1;
}

struct Drop {
  std::string leaf;     // the file's name
  std::string outcome;  // the one outcome folder of every file of its jobs
  bool output;          // a processed file in "out"
  int jobs = 1;         // files dropped under that name
};

class HostileDropsRoadTest : public ServerRoadTest {
 protected:
  // Several processors, so that jobs finish in any order, as on a real server.
  void SetUp() override { ASSERT_TRUE(Open(3)); }

  // Every regular file the server wrote below the hot folder (links are not followed: a link
  // filed as an original is the dropped link itself).
  std::vector<fs::path> Written() {
    std::vector<fs::path> files;
    std::error_code ignored;
    const fs::path base = mRoot + "/hf/HF";
    for (const auto& entry : fs::recursive_directory_iterator(base, ignored)) {
      const fs::path relative = fs::relative(entry.path(), base);
      if (*relative.begin() == "in" || !entry.is_regular_file(ignored) || entry.is_symlink(ignored)) continue;
      files.push_back(entry.path());
    }
    return files;
  }
  // The job's files: names that begin with the stem followed by ".", "_" or the end; for a long
  // stem, which may have been shortened, names that begin with its first 200 bytes.
  std::vector<std::string> FilesOf(const std::string& stem) {
    std::vector<std::string> found;
    for (const std::string& each : Outcomes("HF")) {
      const std::string leaf = fs::path(each).filename().string();
      const bool match = stem.size() > 200 ? leaf.compare(0, 200, stem, 0, 200) == 0
                                           : leaf.compare(0, stem.size(), stem) == 0 &&
                                                 (leaf.size() == stem.size() || leaf[stem.size()] == '.' ||
                                                  leaf[stem.size()] == '_');
      if (match) found.push_back(each);
    }
    return found;
  }
};

TEST_F(HostileDropsRoadTest, EveryHostileDropEndsInOneOutcomeWithSoundReportsNoPrivateByteAndAHistoryEntry) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  // Files of sub-folders are filed flat, so that one name in two sub-folders meets itself there.
  AddHotFolder("HF", [](GQXCDataExtended& d) { d.SetSubFolderHandling(2); });
  const std::string in = InputFolder("HF");

  // A private file of the server's user outside the input folder, and links to it made by another
  // user (as root the test gives the links to "nobody"; otherwise they point at a file of root's).
  const bool root = geteuid() == 0;
  const std::string privateFile = mRoot + "/private/secret.pdf";
  fs::create_directories(mRoot + "/private");
  Write(privateFile, Pdf(kMarker));
  chmod(privateFile.c_str(), 0600);
  const std::string privateTarget = root ? privateFile : "/etc/passwd";
  auto dropLink = [&](const std::string& leaf, const std::string& target) {
    const std::string link = in + "/" + leaf;
    ASSERT_EQ(0, symlink(target.c_str(), link.c_str()));
    if (root) {
      ASSERT_EQ(0, lchown(link.c_str(), 65534, 65534));
    }
  };

  const std::string long241 = std::string(237, 'l') + ".pdf";
  const std::string long250 = std::string(246, 'm') + ".pdf";
  std::string long255;  // two-byte characters, so a name cut in the middle of one would show
  for (int i = 0; i < 125; ++i) long255 += "\xC3\xA9";
  long255 += "x.pdf";
  ASSERT_EQ(long241.size(), 241u);
  ASSERT_EQ(long255.size(), 255u);

  const std::vector<Drop> drops = {
      {"linkprivate.pdf", "failure", false},
      {"linkinside.pdf", "success", true},
      {"linknotes.pdf", "nonpdf", false},
      {long241, "success", true},
      {long250, "success", true},
      {long255, "success", true},
      {"undecodable.pdf", "failure", false},
      {"swapped.pdf", "failure", false},
      {"notes.pdf", "nonpdf", false},
      {"photo.pdf", "nonpdf", false},
      {"objstream.pdf", "warning", true},
      {"encrypted.pdf", "failure", false},
      {"twice.pdf", "success", true, 2},
      {"dup.pdf", "success", true, 2},
      {"minimal.pdf", "fix", true},
  };

  dropLink("linkprivate.pdf", privateTarget);
  // A file under a name the input monitor passes over, inside the input folder.
  Write(in + "/thumbs.db", Pdf("inside"));
  dropLink("linkinside.pdf", in + "/thumbs.db");
  Write(in + "/.DS_Store", "Notes beside the files, not a PDF document.\n");
  dropLink("linknotes.pdf", in + "/.DS_Store");
  DropFile("HF", long241, Pdf("long 241"));
  DropFile("HF", long250, Pdf("long 250"));
  DropFile("HF", long255, Pdf("long 255"));
  DropFile("HF", "undecodable.pdf", Pdf("undecodable", " /Filter /FlateDecode", "this is not deflated data"));
  DropFile("HF", "notes.pdf", "These are notes, not a PDF document.\n");
  DropFile("HF", "photo.pdf", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20) +
                                  std::string(2000, '\x55') + "\xFF\xD9");
  DropFile("HF", "objstream.pdf", Rewritten(Pdf("objects"), false));
  DropFile("HF", "encrypted.pdf", Rewritten(Pdf("encrypted"), true));
  // Taken for a job only after the processing delay: the link that replaces it is what the
  // processor meets.
  DropFile("HF", "swapped.pdf", Pdf("swapped"));
  {
    const std::string link = in + "/swap.tmp";
    ASSERT_EQ(0, symlink(privateTarget.c_str(), link.c_str()));
    if (root) {
      ASSERT_EQ(0, lchown(link.c_str(), 65534, 65534));
    }
    ASSERT_EQ(0, rename(link.c_str(), (in + "/swapped.pdf").c_str()));
  }
  // One name in two sub-folders at once: the outcome folders are flat, so the two jobs meet there.
  fs::create_directories(in + "/a");
  fs::create_directories(in + "/b");
  Write(in + "/a/dup.pdf", Pdf("dup a"));
  Write(in + "/b/dup.pdf", Pdf("dup b"));
  // A hand-written file without a cross-reference table, which readers rebuild.
  DropFile("HF", "minimal.pdf",
           "%PDF-1.1\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
           "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 300 144] >> endobj\n"
           "3 0 obj << /Type /Page /Parent 2 0 R >> endobj\ntrailer << /Size 4 /Root 1 0 R >>\n%%EOF\n");
  DropFile("HF", "twice.pdf", Pdf("First"));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(mRoot + "/hf/HF/success/original/twice.pdf"); }, 120))
      << Listing(Outcomes("HF")) << EngineDump();
  DropFile("HF", "twice.pdf", Pdf("Second"));

  auto stemOf = [](const std::string& leaf) { return leaf.substr(0, leaf.size() - 4); };
  auto originals = [&](const Drop& d) {
    int n = 0;
    for (const std::string& each : FilesOf(stemOf(d.leaf)))
      if (each.find("/original/") != std::string::npos) ++n;
    return n;
  };
  const bool done = WaitFor([&] {
    for (const Drop& d : drops)
      if (originals(d) < d.jobs) return false;
    return true;
  }, 240);
  const std::string listing = Listing(Outcomes("HF"));
  ASSERT_TRUE(done) << listing << EngineDump();
  // The history is written after the files are filed.
  EXPECT_TRUE(WaitFor([&] {
    for (const Drop& d : drops)
      if (HistoryEntries(mRoot, d.leaf) < d.jobs) return false;
    return true;
  }, 60)) << listing;

  for (const Drop& d : drops) {
    SCOPED_TRACE(d.leaf.size() > 40 ? std::to_string(d.leaf.size()) + "-byte name" : d.leaf);
    const std::vector<std::string> files = FilesOf(stemOf(d.leaf));
    const int jobs = d.jobs;
    int outputs = 0, xmlReports = 0, pdfReports = 0;
    for (const std::string& each : files) {
      EXPECT_EQ(0u, each.rfind(d.outcome + "/", 0)) << listing;
      const std::string leaf = fs::path(each).filename().string();
      EXPECT_LE(leaf.size(), 255u);
      EXPECT_TRUE(IsValidUtf8(leaf)) << leaf;
      if (each.find("/out/") != std::string::npos) ++outputs;
      if (each.find("/reports/") != std::string::npos) {
        (fs::path(each).extension() == ".xml" ? xmlReports : pdfReports)++;
        EXPECT_EQ(ReportProblem(mRoot + "/hf/HF/" + each), "") << each;
      }
    }
    EXPECT_EQ(outputs, d.output ? jobs : 0) << listing;
    EXPECT_EQ(xmlReports, jobs) << listing;
    EXPECT_EQ(pdfReports, jobs) << listing;
    EXPECT_EQ(originals(d), jobs) << listing;
    EXPECT_EQ(HistoryEntries(mRoot, d.leaf), jobs);
    EXPECT_FALSE(fs::exists(fs::symlink_status(in + "/" + d.leaf))) << listing;
  }

  // A name dropped twice, and one name in two sub-folders: the first result stays, and the other
  // job's files follow its original's new name ("_" and the processor id with a number), so each
  // processed file has its own reports.
  auto secondStem = [&](const std::string& stem) {
    for (const std::string& each : Outcomes("HF")) {
      const std::string leaf = fs::path(each).filename().string();
      if (each.rfind("success/out/", 0) == 0 && leaf.rfind(stem + "_p", 0) == 0) return stem + "_" + leaf.substr(stem.size() + 1, leaf.size() - stem.size() - 5);
    }
    return std::string("none");
  };
  for (const std::string& stem : {std::string("twice"), secondStem("twice"), std::string("dup"), secondStem("dup")}) {
    for (const std::string& file : {"success/out/" + stem + ".pdf", "success/original/" + stem + ".pdf",
                                    "success/reports/" + stem + "_log.pdf", "success/reports/" + stem + "_log.xml"})
      EXPECT_TRUE(fs::exists(mRoot + "/hf/HF/" + file)) << file << "\n" << listing;
  }
  EXPECT_EQ(TitleOf(mRoot + "/hf/HF/success/out/twice.pdf"), "First");
  EXPECT_EQ(TitleOf(mRoot + "/hf/HF/success/out/" + secondStem("twice") + ".pdf"), "Second");
  std::vector<std::string> dups = {TitleOf(mRoot + "/hf/HF/success/out/dup.pdf"),
                                   TitleOf(mRoot + "/hf/HF/success/out/" + secondStem("dup") + ".pdf")};
  std::sort(dups.begin(), dups.end());
  EXPECT_EQ(dups, (std::vector<std::string>{"dup a", "dup b"})) << listing;

  // No byte of the private file went anywhere the server wrote, and the link that was refused is
  // named in its report, never its target.
  const std::string secret = root ? std::string(kMarker) : std::string("root:x:0:0");
  for (const fs::path& file : Written()) EXPECT_EQ(ReadAll(file).find(secret), std::string::npos) << file;
  const std::string report = ReadAll(mRoot + "/hf/HF/failure/reports/linkprivate_log.xml");
  EXPECT_NE(report.find("linkprivate.pdf"), std::string::npos) << report;
  EXPECT_EQ(report.find(privateTarget), std::string::npos) << report;
  // The file the link inside the input folder named stays where it is.
  EXPECT_TRUE(fs::exists(in + "/thumbs.db"));
}

}  // namespace
