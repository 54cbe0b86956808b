// The search of a folder for a profile or action list identical to one the caller has.
#pragma once

#include "platform/profilelib/CQMLibrary.h"

#include <string>

namespace cqm {

class CQMRuleText;

class CQMFolderSearch {
 public:
  // The first file of original's kind that matches it by compare (CQM_COMPARE_...), in name order
  // with a folder's own files before its sub-folders; the original file itself never matches.
  // found is empty when none does. 2020 when folder is not a folder. Symbolic links below folder
  // are not followed, and the search goes at most kMaxDepth folders deep.
  static CQM_Result FindIdentical(const CQMRuleText& original, const std::string& folder, bool subFolders,
                                  int32_t compare, std::string& found, std::string& error);

  static constexpr int kMaxDepth = 32;
};

}  // namespace cqm
