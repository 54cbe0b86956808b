// One PDF profile or action list as the profile library reads it: its bytes, what it is on disk
// and the parsed rules.
#pragma once

#include "platform/pdflib/CQLRuleFile.h"
#include "platform/profilelib/CQMLibrary.h"

#include <sys/types.h>

#include <ctime>
#include <memory>
#include <string>

namespace cqm {

class CQMRuleText {
 public:
  // Reads name relative to the folder descriptor (AT_FDCWD for a path). Only a regular file is
  // read, and a symbolic link only when followLinks is set, so that a FIFO or device cannot block
  // or flood the caller. 6001 when the file cannot be read, 6002 when it is not a profile or
  // action list (or is larger than one can be); without parse only the kind is checked.
  static CQM_Result Read(int folder, const std::string& name, const std::string& path, bool followLinks, bool parse,
                         CQMRuleText& text, std::string& error);

  // The content that makes two files the same for CQM_COMPARE_RULES: every line trimmed of white
  // space and its line end, without blank lines, comment lines and a byte order mark.
  static std::string Normalise(const std::string& bytes);

  bool SameFileAs(const CQMRuleText& other) const { return mDevice == other.mDevice && mInode == other.mInode; }

  std::string mPath;
  std::string mBytes;
  std::string mNormalised;
  cql::CQLRuleFile::Kind mKind = cql::CQLRuleFile::Kind::Profile;
  std::shared_ptr<const cql::CQLRuleFile> mRules;  // when parsed
  dev_t mDevice = 0;
  ino_t mInode = 0;
  time_t mModified = 0;
};

}  // namespace cqm
