/*
 * Turns a server process's arguments into settings and printed messages. Parse works on a cleaned
 * copy and offers each word in turn to the help, debug, watchdog port and process-specific
 * handlers; a handler that uses values moves the shared index to the last word it used, and the
 * loop steps past it. Help and errors do not end the parse, so later options still count. Port and
 * console flag start afresh with each parse, while the output kept and the help flag carry over.
 */
#include "server/GQXCServerCommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "base/debug/GQXCDebugStream.h"
#include "base/encoding/GEncoding.h"
#include "base/string/GBuffer.h"
#include "base/text/GTextEscaping.h"
#include "soap/frame/GQXCSoapText.h"
#include "server/GQXCConsole.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXCSoapServiceLocator.h"

namespace {

using GQXCSoapText::FromString;

const char kWrongWatchdogPort[] =
    "\nWrong usage of the '-w' option, option ignored.\n"
    "\t\tw\tthe port of the WatchDog.\n"
    "\t\t \t'port' is an Int32.\n";
const char kWrongOption[] = "\nWrong usage of possible options, option ignored.\n";

}  // namespace

GQXCServerCommandLine::GQXCServerCommandLine(const GString& usageHeader)
    : mUsageHeader(usageHeader),
      mWatchdogPort(kDefaultWatchdogPort),
      mKeepConsole(false),
      mHelpShown(false),
      mUnescape(false) {}

GQXCServerCommandLine::~GQXCServerCommandLine() = default;

GString GQXCServerCommandLine::GetDebugOptionsUsage(const GString& indent) {
  const GBuffer prefix = indent.ToUTF8();
  const GBuffer usage = GQXCDebugStream::GetOptionsUsage(prefix.CStr());
  return GString(usage, GEncoding::GetASCII());
}

GString GQXCServerCommandLine::GetUsage() const {
  GString usage(mUsageHeader);
  usage += GString("\n\th : print this information.\n");
  usage += GetDebugOptionsUsage(GString("\t"));
  usage += GString("\tw: the port of the WatchDog.\n");
  usage += GString("\t   'port' is an Int32, default is 50700 when option is not used.\n");
  usage += mOwnOptionsUsage;
  usage += GString("\n\npress any key to continue.");
  return usage;
}

void GQXCServerCommandLine::Parse(int argc, const char* const* argv) {
  GTable<GString> arguments;
  // Starts at argv[0], so the caller must pass a pointer already moved past the program's name.
  for (int i = 0; i < argc; ++i) arguments.Append(GString::FromUTF8(argv[i]));
  Parse(arguments);
}

void GQXCServerCommandLine::Parse(const GTable<GString>& given) {
  GTable<GString> arguments;
  arguments.CopyFrom(given);
  CleanArguments(arguments);
  mWatchdogPort = kDefaultWatchdogPort;
  mKeepConsole = false;
  for (int index = 0; index < arguments.Count(); ++index) {
    const GString& argument = arguments[index];
    if (argument == GString("-h")) {
      ShowUsage();
    } else if (ParseDebugSwitch(arguments, index)) {
    } else if (argument == GString("-w")) {
      ParseWatchdogPort(arguments, index);
    } else if (!ParseOwnOption(arguments, index)) {
      Print(GString(kWrongOption));
      ShowUsage();
    }
  }
}

// From the last word to the first: empty words go, a quoted word loses its quotes, and the
// escapes are resolved where the process asks for it.
void GQXCServerCommandLine::CleanArguments(GTable<GString>& arguments) const {
  // Going backwards, a removal shifts only words already handled.
  for (int i = arguments.Count() - 1; i >= 0; --i) {
    GString& word = arguments[i];
    if (word.IsEmpty()) {
      arguments.RemoveAt(i);
      continue;
    }
    // A quoted "a b" of five units becomes the three units a b; a bare pair of quotes is too short
    // and stays.
    if (word.UnitLength() > 2 && word.UnitAt(0) == u'"') word = word.Mid(1, word.UnitLength() - 2);
    if (mUnescape) {
      word.MakeUnicode();
      GBuffer units(word.GetText());
      UnescapeTextUnits(units);
      word = GString::FromUnits(reinterpret_cast<const char16_t*>(units.Data()), units.WideLength());
    }
  }
}

void GQXCServerCommandLine::ShowUsage() {
  mHelpShown = true;
  Print(GetUsage());
  WaitForKey();
}

void GQXCServerCommandLine::ParseWatchdogPort(const GTable<GString>& arguments, int& index) {
  int port = 0;
  // The port is stored only when every check passes: with -w 70000 the number parses but exceeds
  // 65535, so the word is used up and the earlier port kept, while in -w -h the -h is left for the
  // loop.
  if (index + 1 < arguments.Count() && !IsOption(arguments[index + 1]) && ParseInt32(arguments[index + 1], port) &&
      port >= 1 && port <= 65535) {
    mWatchdogPort = port;
    ++index;
    return;
  }
  // A value that is there but wrong is used up with the option.
  if (index + 1 < arguments.Count() && !IsOption(arguments[index + 1])) ++index;
  Print(GString(kWrongWatchdogPort));
}

// An override is asked only after -h, the debug switches and -w, so it cannot redefine those.
bool GQXCServerCommandLine::ParseOwnOption(const GTable<GString>&, int&) { return false; }

bool GQXCServerCommandLine::ParseDebugSwitch(const GTable<GString>& arguments, int& index) {
  int next = index;
  bool freeConsole = !mKeepConsole;
  // The stream advances a copy of the index, so a refused switch leaves the original for the next
  // handler; its console flag means the reverse of mKeepConsole.
  if (!GQXCDebugStream::Get().ParseSwitch(arguments, &IsOption, next, freeConsole)) return false;
  mKeepConsole = !freeConsole;
  // The stream moved past the switch and its value; the parse loop moves past the last one.
  index = next - 1;
  return true;
}

bool GQXCServerCommandLine::IsOption(const GString& argument) {
  return !argument.IsEmpty() && argument.UnitAt(0) == u'-';
}

bool GQXCServerCommandLine::ParseInt32(const GString& text, int& value) {
  const std::string digits = FromString(text);
  if (digits.empty()) return false;
  // strtoll reports overflow through errno but never clears it, so an old error would reject a
  // good number.
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(digits.c_str(), &end, 10);
  // Rejects text without digits, trailing characters as in 12x, and values the cast to int could
  // not hold.
  if (errno != 0 || end == digits.c_str() || *end != '\0' || parsed < -2147483648LL || parsed > 2147483647LL)
    return false;
  value = static_cast<int>(parsed);
  return true;
}

void GQXCServerCommandLine::Print(const GString& text) {
  mOutput += text;
  GQXCConsole::Write(text);
}

void GQXCServerCommandLine::WaitForKey() {
  if (GQXCConsole::IsInputTerminal()) GQXCConsole::ReadKey();
}

void GQXCServerCommandLine::InstallServiceLocator() const {
  // Takes the port as it stands now, so Parse must run first for -w to count.
  SetServiceLocator(
      new GQXCSoapServiceLocator(GBuffer(GQXCServiceNames::kWatchDog), GString("127.0.0.1"), mWatchdogPort));
}
