#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <ostream>
#include <utility>
#include <vector>

#include "base/encoding/GEncodingRef.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"

class GDateTime;
class GEncoding;
class GException;
class GString;
template <class T>
class GTable;

// The process's diagnostic stream. It is silent until switches give it sinks (standard output,
// the debugger, which is standard error here, the dump file, the console); a line passes when its
// message level is at most the configured level. A line is exactly what its writer inserted, up
// to std::endl (or any flush), with no prefix of its own.
//
// Several threads write to it at once. Each thread collects its own line and its own line level,
// and finished lines reach the sinks one at a time, so lines of different threads never mix and a
// level chosen for one thread's line does not filter another thread's lines.
class GQXCDebugStream : public std::ostream {
 public:
  enum : int {
    kSinkStdout = 1,
    kSinkDebugger = 2,
    kSinkFile = 4,
    kSinkConsole = 8,
    kSinkExtra = 0x20,  // counts as switched on, writes nowhere
    kSinkSoap = 0x40,   // the same, for SOAP traffic logging
  };
  static constexpr int kNormalLevel = 3;
  static constexpr int kMaxLevel = 6;

  // Tells whether a command-line argument is one of the program's options, which can then not be
  // the value of a debug switch. Null: no argument is an option.
  using IsOptionFn = bool (*)(const GString& argument);

  GQXCDebugStream();
  ~GQXCDebugStream() override;

  // The process-wide stream; it is never destroyed, so code running at exit may still log.
  static GQXCDebugStream& Get();

  // Whether a line written now by this thread reaches a sink. Log sites test it before building
  // costly texts.
  bool IsActive() const;

  void SetSinkStdout(bool on) { SetSink(kSinkStdout, on); }
  void SetSinkDebugger(bool on) { SetSink(kSinkDebugger, on); }
  void SetSinkFile(bool on) { SetSink(kSinkFile, on); }
  void SetSinkConsole(bool on) { SetSink(kSinkConsole, on); }
  void SetSinkExtra(bool on) { SetSink(kSinkExtra, on); }
  void SetSinkSoap(bool on) { SetSink(kSinkSoap, on); }
  int GetSinks() const { return mSinks.load(); }

  // The dump file; the first path set also chooses ASCII for the file when no encoding was chosen.
  void SetFilePath(const GPathName& path);
  GPathName GetFilePath() const;
  void SetFileEncoding(GEncoding* encoding);

  int GetConfiguredLevel() const { return mConfiguredLevel.load(); }
  void SetConfiguredLevel(int level) { mConfiguredLevel.store(level); }
  // The level of the line this thread is writing: its line level, else its scope level, else the
  // stream's message level.
  int GetMessageLevel() const;
  // The stream's message level, for every thread without a level of its own.
  void SetMessageLevel(int level) { mMessageLevel.store(level); }
  // This thread's current line is written at the level; the line end returns to the level before.
  void SetLineLevel(int level);

  bool IsUIDebug() const { return mUIDebug.load(); }

  static bool IsDebugSwitch(const GString& argument);
  // Applies the debug switch at arguments[index], moves index past it and the value it took, and
  // returns true; false, changing nothing, when the argument is not a debug switch.
  bool ParseSwitch(const GTable<GString>& arguments, IsOptionFn isOption, int& index, bool& freeConsole);
  // The usage lines of the listed switches, each after the indent and ending with a line feed.
  static GBuffer GetOptionsUsage(const char* indent);

  // Insertions do nothing unless IsActive(). Texts and numbers go in as the standard stream
  // formats them; the chain stays on the debug stream.
  template <class T, class = decltype(std::declval<std::ostream&>() << std::declval<const T&>())>
  GQXCDebugStream& operator<<(const T& value) {
    if (IsActive()) static_cast<std::ostream&>(*this) << value;
    return *this;
  }
  // Manipulators; std::endl and std::flush end the line.
  GQXCDebugStream& operator<<(std::ostream& (*manipulator)(std::ostream&));
  GQXCDebugStream& operator<<(const GString& text);           // as UTF-8
  // Paths and byte strings (service names, instance ids) mostly come from other processes, so
  // their control characters are replaced (GQXCTraceText).
  GQXCDebugStream& operator<<(const GPathName& path);        // internal form
  GQXCDebugStream& operator<<(const GException& exception);  // its description
  GQXCDebugStream& operator<<(const GBuffer& bytes);         // taken as ASCII
  GQXCDebugStream& operator<<(const GDateTime& date);        // PDF date text

 private:
  class LineBuffer;
  friend class GQXCDebugLevelScope;
  struct ThreadLine;

  void SetSink(int bit, bool on);
  // The lines this thread is writing, one per stream it writes to (nearly always just one).
  static std::vector<ThreadLine>& ThreadLines();
  ThreadLine* FindThreadLine() const;
  ThreadLine& GetThreadLine();
  void ForgetThreadLineIfIdle();
  // Sets this thread's scope level (or drops it, when has is false) and gives back the one before.
  void ExchangeScopeLevel(bool has, int level, bool& hadBefore, int& levelBefore);
  void AppendToLine(const char* data, std::streamsize n);
  // Sends this thread's line to the sinks (when the stream is on at the line's level), then
  // empties it and drops its line level.
  void EndLine();
  void WriteLine(const char* data, int n);
  void WriteToFile(const char* data, int n);

  static GPathName GetDefaultDumpPath();

  // Platform bodies.
  // Appends the bytes to the file, creating it (and missing folders) when needed; false on failure.
  static bool AppendToFile(const GPathName& path, const GBuffer& bytes, bool& wasEmpty);
  // The console's output handle, fetched once; -1 when the process has none.
  int OpenConsole();
  static void WriteToHandle(int handle, const char* data, int n);

  std::unique_ptr<LineBuffer> mBuffer;
  const unsigned long mSerial;  // tells this stream's per-thread lines from those of others
  std::atomic<int> mSinks;
  std::atomic<int> mConfiguredLevel;
  std::atomic<int> mMessageLevel;
  std::atomic<bool> mUIDebug;
  // Serialises the sinks: one line at a time, and the dump file's path and encoding with them.
  mutable std::mutex mSinkLock;
  GPathName mFilePath;
  GEncodingRef mFileEncoding;
  int mConsoleHandle;
  bool mConsoleTaken;
};
