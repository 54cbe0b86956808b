/*
 * Turns the text of a profile or action list into a CQLRuleFile. Load reads the file and checks
 * its kind, then Parse goes through it line by line: the header first, then headings and rules,
 * where Tokenize splits a rule and ParseCheck or ParseAction builds it. The helpers report a bad
 * value by throwing ParseError, which Parse turns into a result code and a message with path and
 * line number. The caller's pointer is set only after the whole text has been accepted, so a
 * failed parse leaves it as it was.
 */
#include "platform/pdflib/CQLRuleFile.h"

#include "platform/pdflib/CQLText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace cql {
namespace {

const char kProfileHeader[] = "QXPDF-PROFILE";
const char kActionsHeader[] = "QXPDF-ACTIONS";
constexpr int kFormatVersion = 1;
// Rule files are small; a bigger file is not one of them, and reading it whole would be a risk.
constexpr std::streamoff kMaxRuleFileBytes = 1 << 20;

// Carries only the fault itself, because the helpers know neither path nor line; Parse adds both
// where it catches this. It does not derive from std::exception, so a handler for that type would
// not catch it.
struct ParseError {
  std::string text;
};

// The casts matter because isspace is undefined for negative values, which the bytes of UTF-8 text
// can be where char is signed. For a string of white space only, b reaches the end and the result
// is empty.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// Splits a rule line at white space; double quotes group a value with spaces, and a backslash
// inside quotes takes the next character as it is.
std::vector<std::string> Tokenize(const std::string& line) {
  std::vector<std::string> tokens;
  std::string token;
  // inToken is kept apart from the token's content so that a pair of quotes with nothing between
  // them still counts as a token. Quotes may open in the middle of a token: value="My file"
  // becomes the single token value=My file.
  bool inToken = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // A backslash at the very end of the line has nothing to escape and is kept; the quote is
      // then still open, so the line is refused below.
      if (c == '\\' && i + 1 < line.size()) {
        token += line[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        token += c;
      }
    } else if (c == '"') {
      quoted = inToken = true;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      if (inToken) tokens.push_back(token);
      token.clear();
      inToken = false;
    } else {
      token += c;
      inToken = true;
    }
  }
  if (quoted) throw ParseError{"a quoted value is not closed"};
  if (inToken) tokens.push_back(token);
  return tokens;
}

using Args = std::map<std::string, std::string>;

// Splits each token after the keyword at its first equals sign, so value=a=b gives the key "value"
// with "a=b", and an empty value is allowed. Keys outside the allowed set are an error rather than
// ignored, so that a misspelt setting does not silently fall back to a default.
Args ParseArgs(const std::vector<std::string>& tokens, const std::set<std::string>& allowed) {
  Args args;
  for (size_t i = 1; i < tokens.size(); ++i) {
    const size_t eq = tokens[i].find('=');
    if (eq == std::string::npos || eq == 0) throw ParseError{"\"" + tokens[i] + "\" is not of the form key=value"};
    const std::string key = tokens[i].substr(0, eq);
    if (!allowed.count(key)) throw ParseError{"\"" + tokens[0] + "\" takes no setting \"" + key + "\""};
    if (!args.emplace(key, tokens[i].substr(eq + 1)).second) throw ParseError{"\"" + key + "\" is given twice"};
  }
  return args;
}

// The result refers into args, which must therefore outlive it. A setting given with an empty
// value counts as present.
const std::string& Required(const Args& args, const std::string& key, const std::string& rule) {
  const auto it = args.find(key);
  if (it == args.end()) throw ParseError{"\"" + rule + "\" needs \"" + key + "=\""};
  return it->second;
}

double Number(const std::string& text, const std::string& key) {
  // strtod reports a range error only through errno and never clears it, so an old value would
  // make a good number fail.
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // Comparing end with the end of the text refuses trailing characters, as in "12x". The isfinite
  // test is needed because strtod accepts "inf" and "nan" as numbers.
  if (text.empty() || end != text.c_str() + text.size() || errno != 0 || !std::isfinite(v))
    throw ParseError{"\"" + key + "\" needs a number, not \"" + text + "\""};
  return v;
}

// Going through double means "1e3" and "4.0" are accepted as 1000 and 4, while "4.5" is refused.
// The limit of 1e9 keeps the cast within the range of a 32-bit int.
int Integer(const std::string& text, const std::string& key) {
  const double v = Number(text, key);
  if (v != std::floor(v) || std::fabs(v) > 1e9)
    throw ParseError{"\"" + key + "\" needs a whole number, not \"" + text + "\""};
  return static_cast<int>(v);
}

// A length with an optional unit suffix (pt, pc, in, cm, mm), in points.
double Length(const std::string& text, const std::string& key) {
  static const std::pair<const char*, double> kUnits[] = {
      {"pt", 1.0}, {"pc", 12.0}, {"in", 72.0}, {"cm", 72.0 / 2.54}, {"mm", 72.0 / 25.4}};
  for (const auto& unit : kUnits) {
    const size_t n = std::strlen(unit.first);
    // The text must be longer than the unit, so a bare "mm" falls through to Number and is refused
    // there. "210mm" gives 210 * 72 / 25.4, about 595.28 points. Units are matched in lower case
    // only, and "210 mm" fails because Number does not accept the space left at the end.
    if (text.size() > n && text.compare(text.size() - n, n, unit.first) == 0) {
      const double v = Number(text.substr(0, text.size() - n), key) * unit.second;
      if (v < 0) throw ParseError{"\"" + key + "\" must not be negative"};
      return v;
    }
  }
  const double v = Number(text, key);
  if (v < 0) throw ParseError{"\"" + key + "\" must not be negative"};
  return v;
}

// Takes exactly one digit, a dot and one digit, with 1 or 2 as the major number: "1.7" gives 1 and
// 7, while "1.10" fails on its length.
void Version(const std::string& text, int& major, int& minor) {
  if (text.size() != 3 || !std::isdigit(static_cast<unsigned char>(text[0])) || text[1] != '.' ||
      !std::isdigit(static_cast<unsigned char>(text[2])) || text[0] < '1' || text[0] > '2')
    throw ParseError{"\"" + text + "\" is not a PDF version such as 1.4"};
  major = text[0] - '0';
  minor = text[2] - '0';
}

// Splits at commas and returns names without their leading slash: "/Title, Author" gives Title and
// Author. An empty entry between two commas is an error. The result holds at least one entry,
// which ParseAction relies on when it takes the first.
std::vector<std::string> List(const std::string& text, const std::string& key) {
  std::vector<std::string> items;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    item = Trim(item);
    if (!item.empty() && item[0] == '/') item.erase(0, 1);
    if (item.empty()) throw ParseError{"\"" + key + "\" holds an empty entry"};
    for (char c : item)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
        throw ParseError{"\"" + item + "\" is not a PDF name"};
    items.push_back(item);
  }
  if (items.empty()) throw ParseError{"\"" + key + "\" is empty"};
  return items;
}

// A rule without a severity counts as an error. Severity::Fix cannot be chosen here, so the word
// "fix" is refused like any unknown one.
Severity ParseSeverity(const Args& args) {
  const auto it = args.find("severity");
  if (it == args.end()) return Severity::Error;
  const std::string s = AsciiLower(it->second);
  if (s == "error") return Severity::Error;
  if (s == "warning") return Severity::Warning;
  if (s == "failure") return Severity::Failure;
  if (s == "noncritical") return Severity::NonCriticalFailure;
  throw ParseError{"unknown severity \"" + it->second + "\" (error, warning, failure or noncritical)"};
}

// Each branch passes ParseArgs just the settings its check understands, so one that belongs to
// another check is refused. Fields a branch does not set keep the defaults of CheckRule. The line
// number is filled in by Parse.
CheckRule ParseCheck(const std::vector<std::string>& tokens) {
  CheckRule rule;
  rule.id = tokens[0];
  const std::string& id = rule.id;
  if (id == "structure" || id == "fonts-embedded" || id == "no-javascript" || id == "linearized") {
    const Args args = ParseArgs(tokens, {"severity"});
    rule.type = id == "structure"        ? CheckType::Structure
                : id == "fonts-embedded" ? CheckType::FontsEmbedded
                : id == "no-javascript"  ? CheckType::NoJavaScript
                                         : CheckType::Linearized;
    rule.severity = ParseSeverity(args);
  } else if (id == "max-version") {
    const Args args = ParseArgs(tokens, {"severity", "version"});
    rule.type = CheckType::MaxVersion;
    rule.severity = ParseSeverity(args);
    Version(Required(args, "version", id), rule.versionMajor, rule.versionMinor);
  } else if (id == "page-count") {
    const Args args = ParseArgs(tokens, {"severity", "min", "max"});
    rule.type = CheckType::PageCount;
    rule.severity = ParseSeverity(args);
    if (!args.count("min") && !args.count("max")) throw ParseError{"\"page-count\" needs \"min=\" or \"max=\""};
    if (args.count("min")) rule.minPages = Integer(args.at("min"), "min");
    if (args.count("max")) rule.maxPages = Integer(args.at("max"), "max");
    // With max=3 alone the range is 0 to 3; with min=2 alone maxPages stays -1, which means no
    // maximum. A negative maximum written in the file therefore has to be refused separately, or
    // max=-1 would pass as no limit.
    if (rule.minPages < 0 || (rule.maxPages >= 0 && rule.maxPages < rule.minPages) ||
        (args.count("max") && rule.maxPages < 0))
      throw ParseError{"\"page-count\" has an empty range"};
  } else if (id == "page-size") {
    const Args args = ParseArgs(tokens, {"severity", "width", "height", "tolerance", "box"});
    rule.type = CheckType::PageSize;
    rule.severity = ParseSeverity(args);
    rule.width = Length(Required(args, "width", id), "width");
    rule.height = Length(Required(args, "height", id), "height");
    if (args.count("tolerance")) rule.tolerance = Length(args.at("tolerance"), "tolerance");
    // The short word is translated into the full PDF key with its slash; without this setting the
    // rule keeps /MediaBox.
    if (args.count("box")) {
      const std::string box = AsciiLower(args.at("box"));
      if (box == "media")
        rule.box = "/MediaBox";
      else if (box == "crop")
        rule.box = "/CropBox";
      else if (box == "trim")
        rule.box = "/TrimBox";
      else if (box == "bleed")
        rule.box = "/BleedBox";
      else if (box == "art")
        rule.box = "/ArtBox";
      else
        throw ParseError{"unknown box \"" + args.at("box") + "\""};
    }
  } else if (id == "info-keys") {
    const Args args = ParseArgs(tokens, {"severity", "keys"});
    rule.type = CheckType::InfoKeys;
    rule.severity = ParseSeverity(args);
    rule.keys = List(Required(args, "keys", id), "keys");
  } else if (id == "color-spaces") {
    const Args args = ParseArgs(tokens, {"severity", "allowed"});
    rule.type = CheckType::ColorSpaces;
    rule.severity = ParseSeverity(args);
    for (const std::string& family : List(Required(args, "allowed", id), "allowed")) {
      // The family is stored in lower case whatever the spelling in the file, while the error
      // message quotes it as written.
      const std::string f = AsciiLower(family);
      if (f != "gray" && f != "rgb" && f != "cmyk" && f != "lab" && f != "spot")
        throw ParseError{"unknown colour family \"" + family + "\" (gray, rgb, cmyk, lab or spot)"};
      rule.allowedColors.push_back(f);
    }
  } else {
    throw ParseError{"unknown check \"" + id + "\""};
  }
  return rule;
}

// Works like ParseCheck, with one branch and one set of settings for each action. Actions have no
// severity, so giving one is an error.
ActionRule ParseAction(const std::vector<std::string>& tokens) {
  ActionRule rule;
  rule.id = tokens[0];
  const std::string& id = rule.id;
  if (id == "set-info") {
    const Args args = ParseArgs(tokens, {"key", "value"});
    rule.type = ActionType::SetInfo;
    // List serves here to check the name and strip its slash, so key=/Title is stored as "Title".
    // at(0) cannot fail, since List throws rather than return nothing.
    rule.key = List(Required(args, "key", id), "key").at(0);
    rule.value = Required(args, "value", id);
    if (!IsValidUtf8(rule.value)) throw ParseError{"the value is not valid UTF-8"};
  } else if (id == "remove-info") {
    const Args args = ParseArgs(tokens, {"key"});
    rule.type = ActionType::RemoveInfo;
    rule.key = List(Required(args, "key", id), "key").at(0);
  } else if (id == "remove-javascript" || id == "remove-metadata") {
    // Called only for its checks: with an empty set of allowed settings, anything after the
    // keyword is an error.
    ParseArgs(tokens, {});
    rule.type = id == "remove-javascript" ? ActionType::RemoveJavaScript : ActionType::RemoveMetadata;
  } else if (id == "remove-annotations") {
    const Args args = ParseArgs(tokens, {"subtypes"});
    rule.type = ActionType::RemoveAnnotations;
    // There are three cases: without the setting the list stays empty and the flag false; "all" in
    // any case sets the flag; and subtypes=Link,/Text stores Link and Text.
    if (args.count("subtypes")) {
      if (AsciiLower(args.at("subtypes")) == "all")
        rule.allSubtypes = true;
      else
        rule.subtypes = List(args.at("subtypes"), "subtypes");
    }
  } else if (id == "rotate-pages") {
    const Args args = ParseArgs(tokens, {"angle", "pages"});
    rule.type = ActionType::RotatePages;
    rule.angle = Integer(Required(args, "angle", id), "angle");
    // Negative and large angles pass and are stored unreduced: -90 and 450 are accepted, while 0,
    // 360 and -720 are refused because they leave the page as it is.
    if (rule.angle % 90 != 0 || rule.angle % 360 == 0)
      throw ParseError{"\"angle\" must be a multiple of 90 that turns the page"};
    if (args.count("pages")) rule.pages = AsciiLower(args.at("pages"));
    if (rule.pages != "all" && rule.pages != "odd" && rule.pages != "even" && rule.pages != "portrait" &&
        rule.pages != "landscape")
      throw ParseError{"\"pages\" is all, odd, even, portrait or landscape"};
  } else if (id == "set-version") {
    const Args args = ParseArgs(tokens, {"version"});
    rule.type = ActionType::SetVersion;
    Version(Required(args, "version", id), rule.versionMajor, rule.versionMinor);
  } else {
    throw ParseError{"unknown action \"" + id + "\""};
  }
  return rule;
}

}  // namespace

// Looks at the start only, so a longer word with the same beginning passes here and is refused by
// Parse. The sizeof values are reduced by one to leave out the terminating zero. A head that is
// too short simply does not match, and kind is then left unset.
bool CQLRuleFile::SniffKind(const std::string& head, Kind& kind) {
  // A byte order mark is tolerated, as text editors like to write one.
  const size_t start = head.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (head.compare(start, sizeof kProfileHeader - 1, kProfileHeader) == 0) {
    kind = Kind::Profile;
    return true;
  }
  if (head.compare(start, sizeof kActionsHeader - 1, kActionsHeader) == 0) {
    kind = Kind::ActionList;
    return true;
  }
  return false;
}

CQL_Result CQLRuleFile::Parse(const std::string& text, const std::string& path,
                              std::shared_ptr<const CQLRuleFile>& result, std::string& error) {
  auto file = std::make_shared<CQLRuleFile>();
  file->path = path;
  std::stringstream in(text);
  std::string line;
  int number = 0;
  // Until the header has shown the kind, a fault is reported as that of a profile.
  CQL_Result malformed = CQL_ERR_PROFILE_INVALID;
  try {
    std::getline(in, line);
    ++number;
    if (!SniffKind(line, file->kind))
      throw ParseError{"the first line is not \"QXPDF-PROFILE 1\" or \"QXPDF-ACTIONS 1\""};
    if (file->kind == Kind::ActionList) malformed = CQL_ERR_ACTIONS_INVALID;
    // The mark must go before Tokenize, or it would stick to the first token and the comparison
    // with the header would fail.
    if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    const std::vector<std::string> head = Tokenize(line);
    const char* header = file->kind == Kind::Profile ? kProfileHeader : kActionsHeader;
    if (head.size() != 2 || head[0] != header || head[1].find_first_not_of("0123456789") != std::string::npos)
      throw ParseError{std::string("the first line must be \"") + header + " 1\""};
    // The version is checked before any rule is read, so a file in another format gets its own
    // result code instead of a complaint about the first line that looks unfamiliar.
    if (std::atoi(head[1].c_str()) != kFormatVersion) {
      error = path + ": format version " + head[1] + " is not supported";
      return CQL_ERR_RULES_VERSION;
    }
    while (std::getline(in, line)) {
      // Counted before blank lines and comments are skipped, so the number matches what a text
      // editor shows.
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::string trimmed = Trim(line);
      if (trimmed.empty() || trimmed[0] == '#') continue;
      if (!IsValidUtf8(trimmed)) throw ParseError{"the line is not valid UTF-8"};
      const size_t colon = trimmed.find(':');
      const size_t space = trimmed.find_first_of(" \t");
      // A line is a heading when its colon comes before the first space or tab. "name: Print" is
      // one, while in set-info key=Title value="a:b" the colon comes later and the line is read as
      // a rule.
      if (colon != std::string::npos && (space == std::string::npos || colon < space)) {
        const std::string key = trimmed.substr(0, colon);
        const std::string value = Trim(trimmed.substr(colon + 1));
        if (key == "name")
          file->name = value;
        else if (key == "description")
          file->description = value;
        else if (key == "author")
          file->author = value;
        else
          throw ParseError{"unknown heading \"" + key + ":\""};
        continue;
      }
      const std::vector<std::string> tokens = Tokenize(trimmed);
      if (file->kind == Kind::Profile) {
        file->checks.push_back(ParseCheck(tokens));
        file->checks.back().line = number;
      } else {
        file->actions.push_back(ParseAction(tokens));
        file->actions.back().line = number;
      }
    }
  } catch (const ParseError& e) {
    error = path + ", line " + std::to_string(number) + ": " + e.text;
    return malformed;
  }
  // Without a name heading, the file name without directory and last extension is used:
  // "/rules/print.v2.txt" gives "print.v2". The test dot > 0 keeps a name such as ".print" from
  // becoming empty.
  if (file->name.empty()) {
    const size_t slash = path.find_last_of('/');
    file->name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file->name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) file->name.erase(dot);
  }
  result = std::move(file);
  return CQL_OK;
}

CQL_Result CQLRuleFile::Load(const std::string& path, std::shared_ptr<const CQLRuleFile>& file, std::string& error) {
  // Opened without blocking and read only when it is a regular file: a FIFO or a device named as
  // a profile would otherwise hold the processor forever.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = path + ": the file cannot be read (" + std::strerror(errno) + ")";
    return CQL_ERR_RULES_NOT_FOUND;
  }
  struct stat status {};
  // Asking the open descriptor rather than the path makes sure that the file examined is the one
  // read, even if the path is replaced in between.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    error = path + ": the file cannot be read (not a file)";
    return CQL_ERR_RULES_NOT_FOUND;
  }
  // Tested before the buffer is allocated, as the buffer takes its size from this value.
  if (status.st_size > kMaxRuleFileBytes) {
    close(fd);
    error = path + ": not a PDF profile or action list";
    return CQL_ERR_PROFILE_INVALID;
  }
  std::string text(static_cast<size_t>(status.st_size), '\0');
  size_t done = 0;
  // A single read may deliver less than asked for or be interrupted by a signal, so it is repeated
  // until the buffer is full or nothing more comes.
  while (done < text.size()) {
    const ssize_t n = read(fd, &text[done], text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  // Drops the zero bytes left at the end if the file became shorter after its size was taken.
  text.resize(done);
  Kind kind;
  // Tested here as well as in Parse, so that a file of some other sort gets a plain message
  // without a line number.
  if (!SniffKind(text, kind)) {
    error = path + ": not a PDF profile or action list";
    return CQL_ERR_PROFILE_INVALID;
  }
  return Parse(text, path, file, error);
}

}  // namespace cql
