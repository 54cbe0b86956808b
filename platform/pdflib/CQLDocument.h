// One open PDF document: the qpdf object, what opening found, and saving.
#pragma once

#include "platform/pdflib/CQLibrary.h"
#include "platform/pdflib/CQLPreflight.h"
#include "platform/pdflib/CQLSessions.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class QPDF;
class QPDFExc;

namespace cql {

class CQLConfiguration;

class CQLDocument {
 public:
  ~CQLDocument();

  // 3002 missing, 3003 unreadable, 3017 not a PDF (3021/3022 one of the library's own rule
  // files), 3027 encrypted, 3004 damaged beyond repair: unreadable, without pages, or repaired
  // at the price of lost objects or a lost end, as a half-copied file is. A read through a
  // damaged file reports progress; 2402 when the callback stops it.
  // With an expected identity the file is opened without following a link in its last step, must
  // be that device and inode, and is read only through what was opened (3003 otherwise).
  struct Identity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
  };
  static CQL_Result Open(const std::string& path, const CQLProgressSettings& progress,
                         std::unique_ptr<CQLDocument>& document, std::string& error,
                         const Identity* expected = nullptr);

  // The file opens without repair, every page's contents parse and every stream decodes, as a
  // reader that shows every page needs: 0, else 3004 with the first problem in error.
  static CQL_Result Check(const std::string& path, std::string& error);

  QPDF& Pdf() { return *mPdf; }
  const std::string& Path() const { return mPath; }
  int PageCount();

  // The version the document will be written with.
  void EffectiveVersion(int& major, int& minor);
  void ForceVersion(int major, int minor);
  // The lowest version whose readers can read the file's structure as it came (1.5 for
  // cross-reference or object streams, else 1.0), with the feature that needs it. The structure
  // does not matter once a version is forced: the document is then written for that version.
  void StructureVersion(int& major, int& minor, std::string& feature) const;

  // The sessions of the file as it was opened, and the state of one; the newest session of a
  // document whose content no longer matches its digest is tampered.
  const std::vector<CQLSession>& Sessions() const { return mSessions; }
  int32_t SessionState(size_t index);

  // Records the outcome of processing, for the session a later save adds.
  void SetProcessed(bool withProfile, bool withErrors, const std::string& profileName);

  // Writes the document in its current state to target, adding or removing the vouched session
  // the configuration asks for.
  CQL_Result Save(const std::string& target, bool optimise, bool web, const CQLConfiguration& config,
                  std::string& error);

  bool mRepaired = false;
  std::string mRepairNote;
  // What qpdf warned about while opening (and repairing): what the repair, one fix, mended.
  std::vector<std::string> mOpenWarnings;
  std::string mJobName, mJobComment;

 private:
  CQLDocument() = default;

  struct CloseFile {
    void operator()(std::FILE* file) const;
  };

  std::string mPath;
  // The judged file the document is read from, owned here and not by qpdf's input source (which
  // does not close a file it was handed): declared before mPdf, so it is closed only after qpdf,
  // which reads from it until then, is gone.
  std::unique_ptr<std::FILE, CloseFile> mFile;
  std::unique_ptr<QPDF> mPdf;
  std::vector<CQLSession> mSessions;
  bool mTampered = false;
  int mForcedMajor = 0, mForcedMinor = 0;
  bool mXRefStream = false, mObjectStreams = false;
  bool mProcessed = false, mProcessedWithProfile = false, mProcessedWithErrors = false;
  std::string mProcessedProfile;
};

// A warning of qpdf as the structure check reports it.
std::string DescribeWarning(const QPDFExc& warning);

}  // namespace cql
