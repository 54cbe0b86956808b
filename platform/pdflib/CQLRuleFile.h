// PDF profiles and action lists: the library's own text files (format in README.md).
#pragma once

#include "platform/pdflib/CQLibrary.h"

#include <memory>
#include <string>
#include <vector>

namespace cql {

// Report counts are kept in this order.
enum class Severity { Error = 0, Warning = 1, Fix = 2, Failure = 3, NonCriticalFailure = 4 };
constexpr int kSeverityCount = 5;

enum class CheckType {
  Structure,
  MaxVersion,
  FontsEmbedded,
  PageCount,
  PageSize,
  InfoKeys,
  NoJavaScript,
  Linearized,
  ColorSpaces
};

struct CheckRule {
  CheckType type = CheckType::Structure;
  std::string id;  // the keyword of the line
  Severity severity = Severity::Error;
  int line = 0;
  int versionMajor = 0, versionMinor = 0;       // max-version
  int minPages = 0, maxPages = -1;              // page-count; -1: no maximum
  double width = 0, height = 0, tolerance = 2;  // page-size, in points
  std::string box = "/MediaBox";
  std::vector<std::string> keys;  // info-keys
  std::vector<std::string> allowedColors;  // color-spaces: gray, rgb, cmyk, lab, spot
};

enum class ActionType {
  SetInfo,
  RemoveInfo,
  RemoveJavaScript,
  RemoveAnnotations,
  RotatePages,
  SetVersion,
  RemoveMetadata
};

struct ActionRule {
  ActionType type = ActionType::SetInfo;
  std::string id;
  int line = 0;
  std::string key, value;             // set-info, remove-info
  std::vector<std::string> subtypes;  // remove-annotations; empty: all but form fields
  bool allSubtypes = false;
  int angle = 0;  // rotate-pages
  std::string pages = "all";
  int versionMajor = 0, versionMinor = 0;  // set-version
};

class CQLRuleFile {
 public:
  enum class Kind { Profile, ActionList };

  // Parses a file's text. On failure returns 6002 (profile), 6003 (action list), 6004 (format
  // version) and describes the first fault with its line.
  static CQL_Result Parse(const std::string& text, const std::string& path, std::shared_ptr<const CQLRuleFile>& file,
                          std::string& error);
  // Reads and parses a file; 6001 when it cannot be read.
  static CQL_Result Load(const std::string& path, std::shared_ptr<const CQLRuleFile>& file, std::string& error);
  // True when the first bytes of a file announce one of these files.
  static bool SniffKind(const std::string& head, Kind& kind);

  Kind kind = Kind::Profile;
  std::string path;
  std::string name, description, author;
  std::vector<CheckRule> checks;
  std::vector<ActionRule> actions;
};

}  // namespace cql
