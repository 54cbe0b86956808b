#include "platform/pdflib/CQLDocument.h"

#include "platform/pdflib/CQLAtomicFile.h"
#include "platform/pdflib/CQLConfiguration.h"
#include "platform/pdflib/CQLLargeStreams.h"
#include "platform/pdflib/CQLProgressInput.h"
#include "platform/pdflib/CQLRuleFile.h"

#include <qpdf/FileInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFLogger.hh>
#include <qpdf/Pl_Discard.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <new>
#include <set>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cql {
namespace {

constexpr size_t kHeaderWindow = 1024;

// qpdf would print warnings and linearisation checks to the process's output; the library
// reports them itself.
std::shared_ptr<QPDFLogger> SilentLogger() {
  static const std::shared_ptr<QPDFLogger> logger = [] {
    auto l = QPDFLogger::create();
    l->setInfo(l->discard());
    l->setWarn(l->discard());
    l->setError(l->discard());
    return l;
  }();
  return logger;
}

bool ParseVersion(const std::string& text, int& major, int& minor) {
  return std::sscanf(text.c_str(), "%d.%d", &major, &minor) == 2;
}

// References to objects the file does not hold (absent from the cross-reference, or listed but
// unreadable). In a file whose cross-reference had to be rebuilt they are what was lost, as the
// second half of a half-copied file is. Dictionaries are read with their null entries, because
// qpdf hides keys whose value is a missing object.
class LostObjects {
 public:
  explicit LostObjects(QPDF& pdf) : mXRef(pdf.getXRefTable()) {
    Value(pdf.getTrailer());
    while (!mQueue.empty()) {
      QPDFObjectHandle next = mQueue.front();
      mQueue.pop_front();
      Direct(next);
    }
  }

  size_t count = 0;
  QPDFObjGen first;

 private:
  void Value(QPDFObjectHandle v) {
    if (!v.isIndirect()) return Direct(v);
    const QPDFObjGen og = v.getObjGen();
    if (!mSeen.insert(og).second) return;
    if (!mXRef.count(og) || v.isNull()) {
      if (count++ == 0) first = og;
      return;
    }
    mQueue.push_back(v);
  }

  void Direct(QPDFObjectHandle v) {
    if (v.isArray()) {
      for (auto& item : v.aitems()) Value(item);
    } else if (v.isDictionary() || v.isStream()) {
      for (auto& entry : (v.isStream() ? v.getDict() : v).getDictAsMap()) Value(entry.second);
    }
  }

  const std::map<QPDFObjGen, QPDFXRefEntry> mXRef;
  std::set<QPDFObjGen> mSeen;
  std::deque<QPDFObjectHandle> mQueue;
};

// A complete file ends with its end-of-file marker; one that was cut short lost it.
bool EndsWithEofMarker(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  if (!in || size < 0) return false;
  const std::streamoff tail = std::min<std::streamoff>(size, 1024);
  std::string bytes(static_cast<size_t>(tail), '\0');
  in.seekg(size - tail);
  in.read(&bytes[0], tail);
  return in && bytes.find("%%EOF") != std::string::npos;
}

}  // namespace

std::string DescribeWarning(const QPDFExc& w) {
  return "Structure problem at " +
         (w.getObject().empty() ? "file offset " + std::to_string(w.getFilePosition()) : w.getObject()) + ": " +
         w.getMessageDetail();
}

CQLDocument::~CQLDocument() = default;

void CQLDocument::CloseFile::operator()(std::FILE* file) const { std::fclose(file); }

CQL_Result CQLDocument::Open(const std::string& path, const CQLProgressSettings& progress,
                              std::unique_ptr<CQLDocument>& document, std::string& error,
                              const Identity* expected) {
  // Every read below goes through `source`: the path itself, or the descriptor opened and
  // checked here, so a file swapped in after the check is never read.
  std::string source = path;
  struct Descriptor {
    int fd = -1;
    ~Descriptor() {
      if (fd >= 0) close(fd);
    }
  } opened;
  if (expected != nullptr) {
    opened.fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened.fd < 0) {
      const int e = errno;
      error = e == ELOOP ? path + " is a symbolic link and is not opened." : path + ": " + std::strerror(e);
      return e == ENOENT || e == ENOTDIR ? CQL_ERR_FILE_NOT_FOUND : CQL_ERR_FILE_READ;
    }
    struct stat checked {};
    if (fstat(opened.fd, &checked) != 0 || static_cast<unsigned long long>(checked.st_dev) != expected->device ||
        static_cast<unsigned long long>(checked.st_ino) != expected->inode) {
      error = path + " was replaced after it was checked and is not opened.";
      return CQL_ERR_FILE_READ;
    }
    source = "/proc/self/fd/" + std::to_string(opened.fd);
  }
  struct stat st {};
  if (stat(source.c_str(), &st) != 0) {
    error = path + ": " + std::strerror(errno);
    return errno == ENOENT || errno == ENOTDIR ? CQL_ERR_FILE_NOT_FOUND : CQL_ERR_FILE_READ;
  }
  if (!S_ISREG(st.st_mode)) {
    error = path + " is not a file.";
    return CQL_ERR_FILE_TYPE;
  }
  std::string head(kHeaderWindow, '\0');
  {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
      error = path + " cannot be read: " + std::strerror(errno);
      return CQL_ERR_FILE_READ;
    }
    in.read(&head[0], kHeaderWindow);
    head.resize(static_cast<size_t>(in.gcount()));
  }
  if (head.find("%PDF-") == std::string::npos) {
    CQLRuleFile::Kind kind;
    if (CQLRuleFile::SniffKind(head, kind)) {
      error = path + " is a " + (kind == CQLRuleFile::Kind::Profile ? "PDF profile" : "action list") +
              ", not a PDF document.";
      return kind == CQLRuleFile::Kind::Profile ? CQL_ERR_IS_PROFILE : CQL_ERR_IS_ACTION_LIST;
    }
    error = path + " is not a PDF document.";
    return CQL_ERR_NOT_PDF;
  }

  std::unique_ptr<CQLDocument> doc(new CQLDocument());
  doc->mPath = path;
  if (source != path) {
    // A file of its own, so that qpdf's reads and seeks are not shared with the checked
    // descriptor, which closes when this call returns.
    doc->mFile.reset(std::fopen(source.c_str(), "rbe"));
    if (doc->mFile == nullptr) {
      error = path + " cannot be read: " + std::strerror(errno);
      return CQL_ERR_FILE_READ;
    }
  }
  doc->mPdf = std::make_unique<QPDF>();
  QPDF& pdf = *doc->mPdf;
  pdf.setLogger(SilentLogger());
  pdf.setSuppressWarnings(true);
  std::vector<QPDFExc> warnings;
  try {
    auto input = std::make_shared<FileInputSource>();
    if (doc->mFile == nullptr) {
      input->setFilename(path.c_str());
    } else {
      input->setFile(path.c_str(), doc->mFile.get(), false);
    }
    pdf.processInputSource(
        std::make_shared<CQLProgressInput>(input, static_cast<long long>(st.st_size), progress));
    if (pdf.isEncrypted()) {
      error = path + " is encrypted.";
      return CQL_ERR_ENCRYPTED;
    }
    warnings = pdf.getWarnings();
    const bool rebuilt = !warnings.empty();
    size_t lost = 0;
    QPDFObjGen firstLost;
    if (rebuilt) {
      const LostObjects found(pdf);
      lost = found.count;
      firstLost = found.first;
    }
    const size_t pages = pdf.getAllPages().size();  // a page tree qpdf cannot walk throws
    for (const QPDFExc& w : pdf.getWarnings()) warnings.push_back(w);
    if (pages == 0) {
      error = path + (rebuilt ? " is damaged and no page of it could be recovered." : " has no pages.");
      return CQL_ERR_DAMAGED;
    }
    if (lost > 0) {
      error = path + " is damaged beyond repair: " + std::to_string(lost) +
              " objects it refers to are missing, the first is object " + std::to_string(firstLost.getObj()) + " " +
              std::to_string(firstLost.getGen()) + ".";
      return CQL_ERR_DAMAGED;
    }
    if (rebuilt && !EndsWithEofMarker(source)) {
      error = path + " is damaged beyond repair: the file ends early, as one copied only in part does.";
      return CQL_ERR_DAMAGED;
    }
  } catch (const CQLProgressInput::Aborted&) {
    error = "The user aborted the operation.";
    return CQL_ERR_USER_ABORT;
  } catch (const QPDFExc& e) {
    error = e.what();
    return e.getErrorCode() == qpdf_e_password ? CQL_ERR_ENCRYPTED : CQL_ERR_DAMAGED;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    error = e.what();
    return CQL_ERR_DAMAGED;
  }
  if (!warnings.empty()) {
    doc->mRepaired = true;
    doc->mRepairNote = warnings.front().getMessageDetail();
    for (const QPDFExc& w : warnings) doc->mOpenWarnings.push_back(DescribeWarning(w));
  }
  QPDFObjectHandle trailer = pdf.getTrailer();
  // A hybrid file keeps a classic cross-reference that older readers use.
  if (!trailer.hasKey("/XRefStm")) {
    doc->mXRefStream = trailer.getKey("/Type").isNameAndEquals("/XRef");
    for (const auto& entry : pdf.getXRefTable())
      if (entry.second.getType() == 2) {
        doc->mObjectStreams = true;
        break;
      }
  }
  try {
    doc->mSessions = CQLSessions::Read(pdf);
    // Judged on the file as it came, before any action changes the document.
    if (!doc->mSessions.empty()) doc->mTampered = CQLSessions::Digest(pdf) != doc->mSessions.back().digest;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    doc->mSessions.clear();  // unreadable records are no records
  }
  document = std::move(doc);
  return CQL_OK;
}

int CQLDocument::PageCount() { return static_cast<int>(mPdf->getAllPages().size()); }

void CQLDocument::EffectiveVersion(int& major, int& minor) {
  if (mForcedMajor) {
    major = mForcedMajor;
    minor = mForcedMinor;
    return;
  }
  major = 1, minor = 0;
  ParseVersion(mPdf->getPDFVersion(), major, minor);
  // The catalog may raise the header's version.
  QPDFObjectHandle v = mPdf->getRoot().getKey("/Version");
  int cmaj, cmin;
  if (v.isName() && ParseVersion(v.getName().substr(1), cmaj, cmin) &&
      (cmaj > major || (cmaj == major && cmin > minor))) {
    major = cmaj;
    minor = cmin;
  }
}

void CQLDocument::StructureVersion(int& major, int& minor, std::string& feature) const {
  major = 1, minor = 0;
  feature.clear();
  if (mForcedMajor) return;
  if (mXRefStream || mObjectStreams) {
    minor = 5;
    feature = mObjectStreams ? "object streams" : "a cross-reference stream";
  }
}

void CQLDocument::ForceVersion(int major, int minor) {
  mForcedMajor = major;
  mForcedMinor = minor;
  mPdf->getRoot().removeKey("/Version");
}

void CQLDocument::SetProcessed(bool withProfile, bool withErrors, const std::string& profileName) {
  mProcessed = true;
  mProcessedWithProfile = withProfile;
  mProcessedWithErrors = withErrors;
  mProcessedProfile = profileName;
}

int32_t CQLDocument::SessionState(size_t index) {
  const CQLSession& s = mSessions.at(index);
  return index + 1 == mSessions.size() && mTampered ? CQL_DOCSTATE_TAMPERED : s.state;
}

CQL_Result CQLDocument::Save(const std::string& target, bool optimise, bool web, const CQLConfiguration& config,
                             std::string& error) {
  std::vector<CQLSession> sessions = mSessions;
  if (config.mVouchedMode == CQL_VOUCHED_REMOVE) {
    sessions.clear();
  } else if (config.mVouchedMode == CQL_VOUCHED_MAKE || !sessions.empty()) {
    CQLSession s;
    s.date = CQLDate::Now();
    s.state = !mProcessed || !mProcessedWithProfile ? CQL_DOCSTATE_NOT_PREFLIGHTED
              : mProcessedWithErrors                ? CQL_DOCSTATE_PREFLIGHT_ERRORS
                                                    : CQL_DOCSTATE_PREFLIGHT_OK;
    // A vouched document stays bound to its profile unless the caller moves it to the
    // profile it was processed with now.
    const std::string current = config.mProfile.file ? mProcessedProfile : std::string();
    s.profile = (config.mChangeProfile || sessions.empty()) ? current : sessions.back().profile;
    s.comment = config.mSessionComment;
    s.user = config.mUserInfo[0];
    s.rollbackAllowed = config.mRollbackAllowed;
    // Without rollback the document carries only its newest session.
    if (!config.mRollbackAllowed) sessions.clear();
    sessions.push_back(s);
  }

  CQLAtomicFile file;
  if (!file.Open(target, error)) return CQL_ERR_FILE_WRITE;
  QPDFObjectHandle root = mPdf->getRoot();
  QPDFObjectHandle previous = root.getKey(CQLSessions::kKey);
  auto restore = [&] {
    if (previous.isNull())
      root.removeKey(CQLSessions::kKey);
    else
      root.replaceKey(CQLSessions::kKey, previous);
  };
  try {
    root.removeKey(CQLSessions::kKey);
    if (!sessions.empty()) {
      sessions.back().digest = CQLSessions::Digest(*mPdf);
      root.replaceKey(CQLSessions::kKey, CQLSessions::ToObject(sessions));
    }
    // A linearised file cannot take an update section; linearising keeps qpdf's writer whole.
    std::unique_ptr<CQLLargeStreams> large;
    if (!web) large = std::make_unique<CQLLargeStreams>(*mPdf, optimise);
    // qpdf's writer copies the trailer's keys and writes the new size only in place of an
    // existing "/Size": a file repaired from a misspelt key would come out without one, and a
    // cross-reference stream without it cannot be read.
    QPDFObjectHandle trailer = mPdf->getTrailer();
    if (trailer.isDictionary() && !trailer.getKey("/Size").isInteger())
      trailer.replaceKey("/Size", QPDFObjectHandle::newInteger(0));
    // Object streams would raise the file to PDF 1.5, above what the document and the profile
    // that checked it allow; an older document is made smaller by compression alone.
    int major = 1, minor = 0;
    EffectiveVersion(major, minor);
    const bool streamsAllowed = major > 1 || (major == 1 && minor >= 5);
    QPDFWriter writer(*mPdf, target.c_str(), file.Stream(), false);
    if (optimise) {
      writer.setObjectStreamMode(streamsAllowed ? qpdf_o_generate : qpdf_o_disable);
      writer.setCompressStreams(true);
      writer.setDecodeLevel(qpdf_dl_generalized);
    } else {
      // Without optimisation the streams and object streams stay as they came.
      writer.setObjectStreamMode(qpdf_o_preserve);
      writer.setCompressStreams(false);
      writer.setDecodeLevel(qpdf_dl_none);
    }
    if (mForcedMajor) writer.forcePDFVersion(std::to_string(mForcedMajor) + "." + std::to_string(mForcedMinor));
    // A file whose streams came in object streams keeps them when they are preserved.
    if (!streamsAllowed && (optimise || mForcedMajor)) writer.setObjectStreamMode(qpdf_o_disable);
    writer.setLinearization(web);
    writer.write();
    if (large && !large->Empty()) large->Append(writer, file.Stream(), file.TempPath());
    large.reset();
    restore();
  } catch (const std::bad_alloc&) {
    restore();
    throw;
  } catch (const std::exception& e) {
    restore();
    error = "Cannot write " + target + ": " + e.what();
    return CQL_ERR_FILE_WRITE;
  }
  if (!file.Commit(error)) return CQL_ERR_FILE_WRITE;
  return CQL_OK;
}

CQL_Result CQLDocument::Check(const std::string& path, std::string& error) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    error = path + ": " + std::strerror(errno);
    return errno == ENOENT || errno == ENOTDIR ? CQL_ERR_FILE_NOT_FOUND : CQL_ERR_FILE_READ;
  }
  QPDF pdf;
  pdf.setLogger(SilentLogger());
  pdf.setSuppressWarnings(true);
  try {
    pdf.processFile(path.c_str());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    if (pages.empty()) {
      error = path + " has no pages.";
      return CQL_ERR_DAMAGED;
    }
    // Every page's contents, as a reader draws them.
    struct Discard : QPDFObjectHandle::ParserCallbacks {
      void handleObject(QPDFObjectHandle) override {}
      void handleEOF() override {}
    } ignore;
    std::set<QPDFObjGen> parsed;
    for (size_t i = 0; i < pages.size(); ++i) {
      try {
        pages[i].parseContents(&ignore);
        for (QPDFObjectHandle& content : pages[i].getPageContents()) parsed.insert(content.getObjGen());
      } catch (const std::exception& e) {
        error = path + ": page " + std::to_string(i + 1) + " cannot be read: " + e.what();
        return CQL_ERR_DAMAGED;
      }
    }
    // Every other object read and every other stream decoded, as a full rewrite reads them; a
    // page's contents were decoded once above. A stream that does not decode leaves a warning.
    for (QPDFObjectHandle& object : pdf.getAllObjects()) {
      if (!object.isStream() || parsed.count(object.getObjGen()) != 0) continue;
      Pl_Discard discard;
      object.pipeStreamData(&discard, 0, qpdf_dl_all);
    }
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    error = e.what();
    return CQL_ERR_DAMAGED;
  }
  const std::vector<QPDFExc> warnings = pdf.getWarnings();
  if (!warnings.empty()) {
    error = path + " is not sound: " + DescribeWarning(warnings.front());
    return CQL_ERR_DAMAGED;
  }
  return CQL_OK;
}

}  // namespace cql
