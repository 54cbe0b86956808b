/*
 * Collects what each thread inserts into a line of its own and sends finished lines to the sinks
 * that are switched on. Text reaches the thread's line through LineBuffer or directly from the
 * overloads for the program's own types. A flush leads to EndLine, which applies the level,
 * empties the line and calls WriteLine under mSinkLock. While no sink is on the stream has no
 * buffer. ParseSwitch sets sinks, dump file and level from command-line arguments.
 */
#include "base/debug/GQXCDebugStream.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/container/GTable.h"
#include "base/debug/GLogSettings.h"
#include "base/debug/GQXCDebugAssertReporter.h"
#include "base/debug/GQXCTraceText.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/file/GSpecialFolders.h"
#include "base/string/GString.h"
#include "base/system/GSystem.h"
#include "base/time/GDateTime.h"

// Receives what the standard stream formats; the stream decides what becomes of it.
class GQXCDebugStream::LineBuffer : public std::streambuf {
 public:
  explicit LineBuffer(GQXCDebugStream* owner) : mOwner(owner) {}

 protected:
  // The buffer has no put area, so single characters arrive here and longer runs in xsputn.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    char ch = traits_type::to_char_type(c);
    mOwner->AppendToLine(&ch, 1);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    mOwner->AppendToLine(s, n);
    // Reports all n as taken even when AppendToLine drops them for their level: a smaller count
    // would put the stream into an error state and silence later lines.
    return n;
  }
  // Reached by any flush; std::endl inserts its line feed first, so the collected text already
  // ends with it.
  int sync() override {
    mOwner->EndLine();
    return 0;
  }

 private:
  GQXCDebugStream* mOwner;
};

// One thread's unfinished line for one stream. The line level lasts until the line ends, the scope
// level until its scope does. Separate flags say whether each is set, so 0 stays usable as a
// level.
struct GQXCDebugStream::ThreadLine {
  unsigned long serial = 0;
  std::string text;
  bool hasLineLevel = false;
  int lineLevel = 0;
  bool hasScopeLevel = false;
  int scopeLevel = 0;
};

namespace {
// Streams are told apart by number rather than address, so a new stream at a destroyed one's
// address does not inherit its lines. Starting at 1 leaves 0 for a line not yet tied to a stream.
std::atomic<unsigned long> gNextSerial{1};

// Keep in step with the branches of ParseSwitch: a name missing here is rejected before any branch
// is tried.
const char* const kSwitches[] = {"-c", "-da", "-dt", "-dc", "-dd", "-df", "-ds", "-dw", "-dl", "-de", "-dui", "-dsoap"};

const char* const kUsageLines[] = {
    "-c :show console (Windows only).",
    "-dc: Log to the console.",
    "-dd: Log to the debugger.",
    "-df (path) : log info to file.",
    " path : Optional. The location of the output file, cross platform description.",
    "-ds : Log info to stdout.",
    "-dw (time) : Wait <time> in seconds as soon as this flag is encountered, to attach your debugger. Default is 30.",
    "-dl: level of information logged. Value going from 0 (minimum) to 6 (maximum) - 3 = normal level.",
    "-dsoap: Log the soap communication.",
};

constexpr int kDefaultWaitSeconds = 30;

void WriteStdio(FILE* file, const char* data, int n) {
  std::fwrite(data, 1, static_cast<size_t>(n), file);
  // Flushed each time, so a crash soon afterwards does not lose the line in the C library's
  // buffer.
  std::fflush(file);
}
}  // namespace

std::vector<GQXCDebugStream::ThreadLine>& GQXCDebugStream::ThreadLines() {
  // The pointer itself is never destroyed, so code that logs while the thread's other objects are
  // torn down (static destructors on the main thread) still finds a line to write to.
  thread_local std::vector<ThreadLine>* lines = nullptr;
  // Frees the lines when the thread ends and nulls the pointer, so that a later call makes a new
  // vector instead of using the freed one.
  struct Cleanup {
    std::vector<ThreadLine>** owner;
    ~Cleanup() {
      delete *owner;
      *owner = nullptr;
    }
  };
  if (lines == nullptr) {
    lines = new std::vector<ThreadLine>;
    thread_local Cleanup cleanup{&lines};
  }
  return *lines;
}

GQXCDebugStream::GQXCDebugStream()
    : std::ostream(nullptr),
      mBuffer(new LineBuffer(this)),
      mSerial(gNextSerial.fetch_add(1)),
      mSinks(0),
      mConfiguredLevel(kNormalLevel),
      mMessageLevel(kNormalLevel),
      mUIDebug(false),
      mConsoleHandle(-1),
      mConsoleTaken(false) {}

// Detaches the buffer before mBuffer frees it, as the base class is destroyed later than the
// members.
GQXCDebugStream::~GQXCDebugStream() { rdbuf(nullptr); }

GQXCDebugStream& GQXCDebugStream::Get() {
  static GQXCDebugStream* stream = new GQXCDebugStream;
  return *stream;
}

bool GQXCDebugStream::IsActive() const {
  if (mSinks.load() == 0 || rdbuf() == nullptr) return false;
  // Lower numbers are more important: at a configured level of 3, a message of level 3 passes and
  // one of level 4 does not.
  return GetMessageLevel() <= mConfiguredLevel.load();
}

void GQXCDebugStream::SetSink(int bit, bool on) {
  if (on) {
    mSinks.fetch_or(bit);
    if (rdbuf() == nullptr) rdbuf(mBuffer.get());  // also clears the error state
    return;
  }
  // fetch_and returns the bits from before the change, so the mask is applied again: 5 without the
  // file bit 4 leaves 1, and the buffer stays. Only at 0 is it taken away.
  int left = mSinks.fetch_and(~bit) & ~bit;
  if (left == 0) {
    rdbuf(nullptr);
    setstate(std::ios_base::failbit);
  }
}

void GQXCDebugStream::SetFilePath(const GPathName& path) {
  std::lock_guard<std::mutex> lock(mSinkLock);
  mFilePath = path;
  if (mFileEncoding.Get() == nullptr) mFileEncoding.Set(GEncoding::GetASCII());
}

GPathName GQXCDebugStream::GetFilePath() const {
  std::lock_guard<std::mutex> lock(mSinkLock);
  return mFilePath;
}

void GQXCDebugStream::SetFileEncoding(GEncoding* encoding) {
  std::lock_guard<std::mutex> lock(mSinkLock);
  mFileEncoding.Set(encoding);
}

// Needs no lock, as it searches only the calling thread's lines. The pointer holds until a line is
// added to or erased from that vector.
GQXCDebugStream::ThreadLine* GQXCDebugStream::FindThreadLine() const {
  for (ThreadLine& line : ThreadLines()) {
    if (line.serial == mSerial) return &line;
  }
  return nullptr;
}

GQXCDebugStream::ThreadLine& GQXCDebugStream::GetThreadLine() {
  ThreadLine* line = FindThreadLine();
  if (line != nullptr) return *line;
  std::vector<ThreadLine>& lines = ThreadLines();
  lines.emplace_back();
  lines.back().serial = mSerial;
  return lines.back();
}

void GQXCDebugStream::ForgetThreadLineIfIdle() {
  std::vector<ThreadLine>& lines = ThreadLines();
  for (size_t i = 0; i < lines.size(); ++i) {
    ThreadLine& line = lines[i];
    if (line.serial != mSerial) continue;
    // Only a line without text and without either level may go, otherwise a scope still open would
    // lose its level.
    if (line.text.empty() && !line.hasLineLevel && !line.hasScopeLevel) lines.erase(lines.begin() + i);
    return;
  }
}

int GQXCDebugStream::GetMessageLevel() const {
  const ThreadLine* line = FindThreadLine();
  if (line != nullptr) {
    // With a scope level of 5 and a line level of 2 this gives 2, and 5 again once the line has
    // ended.
    if (line->hasLineLevel) return line->lineLevel;
    if (line->hasScopeLevel) return line->scopeLevel;
  }
  return mMessageLevel.load();
}

// Call it before inserting the line's text: each piece is checked against the level in force at
// that moment, and a dropped piece does not come back.
void GQXCDebugStream::SetLineLevel(int level) {
  ThreadLine& line = GetThreadLine();
  line.hasLineLevel = true;
  line.lineLevel = level;
}

void GQXCDebugStream::ExchangeScopeLevel(bool has, int level, bool& hadBefore, int& levelBefore) {
  ThreadLine& line = GetThreadLine();
  hadBefore = line.hasScopeLevel;
  levelBefore = line.scopeLevel;
  line.hasScopeLevel = has;
  line.scopeLevel = level;
  // Must be last: it may erase the line that the reference above points to.
  ForgetThreadLineIfIdle();
}

void GQXCDebugStream::AppendToLine(const char* data, std::streamsize n) {
  // Checked here as well because LineBuffer calls this without asking IsActive.
  if (n <= 0 || !IsActive()) return;
  GetThreadLine().text.append(data, static_cast<size_t>(n));
}

void GQXCDebugStream::EndLine() {
  ThreadLine* line = FindThreadLine();
  if (line == nullptr) return;
  // Decided before the line level is dropped below, since GetMessageLevel still has to see it.
  bool passes = mSinks.load() != 0 && GetMessageLevel() <= mConfiguredLevel.load();
  std::string text;
  // Takes the text out first, because ForgetThreadLineIfIdle may erase the line. A line that does
  // not pass is emptied too, so nothing of it leaks into the next one.
  text.swap(line->text);
  line->hasLineLevel = false;
  ForgetThreadLineIfIdle();
  if (!passes || text.empty()) return;
  // The line end runs inside the code that logged: nothing may escape from the sinks.
  try {
    WriteLine(text.data(), static_cast<int>(text.size()));
  } catch (...) {
  }
}

void GQXCDebugStream::WriteLine(const char* data, int n) {
  // Held over all sinks, so each of them receives the lines in the same order.
  std::lock_guard<std::mutex> lock(mSinkLock);
  int sinks = mSinks.load();
  if (sinks & kSinkStdout) WriteStdio(stdout, data, n);
  if (sinks & kSinkDebugger) WriteStdio(stderr, data, n);
  if (sinks & kSinkFile) WriteToFile(data, n);
  if (sinks & kSinkConsole) WriteToHandle(OpenConsole(), data, n);
}

// The caller holds mSinkLock, which also guards the path and encoding read here. Without a path
// the text is dropped.
void GQXCDebugStream::WriteToFile(const char* data, int n) {
  if (mFilePath.IsEmpty()) return;
  GEncoding* encoding = mFileEncoding.Get() != nullptr ? mFileEncoding.Get() : GEncoding::GetASCII();
  GBuffer bytes;
  // The collected text is UTF-8 (GString pieces are written so). ASCII files take its bytes as
  // they are: converting would turn every accented file name into replacement characters.
  bool asIs = encoding->GetKind() == GEncoding::kASCII || encoding->GetKind() == GEncoding::kUTF8;
  if (asIs) {
    bytes.SetBytes(data, n);
  } else {
    GString(data, n, GEncoding::GetUTF8()).ConvertTo(bytes, encoding);
  }
  bool wasEmpty = false;
  if (encoding->GetKind() == GEncoding::kUnicode) {
    // A Unicode file starts with its byte-order mark, once.
    GBuffer none;
    // Appending no bytes creates the file if needed and tells through wasEmpty whether it holds
    // anything yet. The mark and the first line then go out in one append.
    if (!AppendToFile(mFilePath, none, wasEmpty)) return;
    if (wasEmpty) {
      // U+FEFF in little-endian byte order.
      static const char kByteOrderMark[2] = {'\xFF', '\xFE'};
      GBuffer marked(kByteOrderMark, 2);
      marked += bytes;
      bytes.Swap(marked);
    }
  }
  AppendToFile(mFilePath, bytes, wasEmpty);
}

GQXCDebugStream& GQXCDebugStream::operator<<(std::ostream& (*manipulator)(std::ostream&)) {
  // Runs even when the level is too high to pass: the flush inside std::endl must still reach
  // EndLine, which drops the line level.
  manipulator(*this);
  // Without a buffer the stream cannot flush, yet the line still ends: its line level must not
  // outlive it.
  if (rdbuf() == nullptr) {
    using Manipulator = std::ostream& (*)(std::ostream&);
    // std::endl and std::flush are templates; the cast picks the char version so that the
    // addresses can be compared.
    if (manipulator == static_cast<Manipulator>(std::endl) || manipulator == static_cast<Manipulator>(std::flush)) {
      ThreadLine* line = FindThreadLine();
      if (line != nullptr) {
        line->text.clear();
        line->hasLineLevel = false;
        ForgetThreadLineIfIdle();
      }
    }
  }
  return *this;
}

GQXCDebugStream& GQXCDebugStream::operator<<(const GString& text) {
  if (!IsActive()) return *this;
  GBuffer utf8 = text.ToUTF8();
  // Goes straight into the line, so the stream's width and fill settings do not apply to it.
  AppendToLine(utf8.Data(), utf8.Length());
  return *this;
}

GQXCDebugStream& GQXCDebugStream::operator<<(const GPathName& path) {
  if (!IsActive()) return *this;
  return *this << GQXCTraceText(path.GetInternalString());
}

GQXCDebugStream& GQXCDebugStream::operator<<(const GException& exception) {
  if (!IsActive()) return *this;
  GString description;
  exception.GetDescription(description);
  return *this << description;
}

GQXCDebugStream& GQXCDebugStream::operator<<(const GBuffer& bytes) {
  if (!IsActive()) return *this;
  return *this << GQXCTraceText(GString(bytes, GEncoding::GetASCII()));
}

GQXCDebugStream& GQXCDebugStream::operator<<(const GDateTime& date) {
  if (!IsActive()) return *this;
  GBuffer text;
  date.WritePdfDate(text);
  AppendToLine(text.Data(), text.Length());
  return *this;
}

bool GQXCDebugStream::IsDebugSwitch(const GString& argument) {
  for (const char* name : kSwitches) {
    if (GStringEqual(argument, GString(name))) return true;
  }
  return false;
}

// With {"-df", "out.log", "-ds"} and index 0, the branch moves index to 1 to take the path and the
// increment at the end moves it to 2, the next switch. A caller can therefore loop without adding
// to index itself.
bool GQXCDebugStream::ParseSwitch(const GTable<GString>& arguments, IsOptionFn isOption, int& index,
                                  bool& freeConsole) {
  if (index < 0 || index >= arguments.Count()) return false;
  const GString& argument = arguments[index];
  if (!IsDebugSwitch(argument)) return false;
  // The next argument counts as a value unless isOption claims it; only the branches that use a
  // value step over it.
  bool hasValue = index + 1 < arguments.Count() && (isOption == nullptr || !isOption(arguments[index + 1]));
  auto is = [&argument](const char* name) { return GStringEqual(argument, GString(name)); };

  if (is("-c")) {
    // freeConsole is only cleared here, not set, so one variable passed for the whole command line
    // stays false once a switch has cleared it.
    freeConsole = false;
  } else if (is("-da")) {
  } else if (is("-dt")) {
    GLogSettings* settings = GLogSettings::Get();
    // The settings own the reporter, so none is created while there are no settings.
    if (settings != nullptr) settings->SetAssertSink(new GQXCDebugAssertReporter);
  } else if (is("-dc")) {
    SetSinkConsole(true);
    freeConsole = false;
  } else if (is("-dd")) {
    SetSinkDebugger(true);
  } else if (is("-de")) {
    SetSinkExtra(true);
  } else if (is("-df")) {
    SetSinkFile(true);
    if (hasValue) {
      ++index;
      SetFilePath(GPathName(arguments[index]));
    } else {
      // May be empty when the folder is refused; the file sink then counts as on, but WriteToFile
      // writes nothing.
      SetFilePath(GetDefaultDumpPath());
    }
  } else if (is("-ds")) {
    SetSinkStdout(true);
    freeConsole = false;
  } else if (is("-dw")) {
    int seconds = kDefaultWaitSeconds;
    if (hasValue) {
      ++index;
      seconds = arguments[index].ToInt();
    }
    // "-dw 10" blocks the calling thread for 10 seconds and a bare "-dw" for 30; zero or a
    // negative number does not wait.
    if (seconds > 0) GSystem::SleepSeconds(seconds);
  } else if (is("-dl")) {
    if (hasValue) {
      ++index;
      int level = arguments[index].ToInt();
      // 0 to 6 are taken as given; -1 or 7 falls back to 3. Without a value the level stays as it
      // was.
      SetConfiguredLevel(level < 0 || level > kMaxLevel ? kNormalLevel : level);
    }
  } else if (is("-dui")) {
    mUIDebug.store(true);
  } else if (is("-dsoap")) {
    SetSinkSoap(true);
  }
  ++index;
  return true;
}

GPathName GQXCDebugStream::GetDefaultDumpPath() {
  GPathName path;
  try {
    GGetUserDebugFolder(path);
  } catch (const GException& e) {
    // The file sink stays without a file; whoever asked for it learns why on standard error.
    GString description;
    e.GetDescription(description);
    description += GString("\n");
    GBuffer text = description.ToUTF8();
    WriteToHandle(2, text.Data(), text.Length());
    return GPathName();
  }
  // Gives Dump/QXDumpfile.log below the user's debug folder; the folder need not exist yet, as
  // AppendToFile creates it.
  path.AppendString(GString("Dump"));
  path.AppendString(GString("QXDumpfile.log"));
  return path;
}

GBuffer GQXCDebugStream::GetOptionsUsage(const char* indent) {
  GBuffer usage;
  for (const char* line : kUsageLines) {
    // A null indent means none.
    if (indent != nullptr) usage += indent;
    usage += line;
    usage += "\n";
  }
  return usage;
}
