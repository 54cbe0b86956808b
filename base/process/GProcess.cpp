/*
 * Finds the running program's own files and starts other programs, among them the desktop's
 * opener. Opening a document or revealing a folder goes through GOpenWith, which quotes the path
 * into an argument text, and on to GLaunchProcess, which splits that text again, puts the program
 * path in front and spawns without a shell.
 */
#include "base/process/GProcess.h"

#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GErrorContext.h"
#include "base/error/GException.h"
#include "base/path/GPathName.h"
#include "base/process/GCommandLine.h"
#include "base/process/PPosixProcess.h"
#include "base/string/GString.h"
#include "base/system/GSystem.h"

namespace {
constexpr int kNotAnApplication = 40053;
constexpr int kShellError = 40072;
constexpr int kNotFound = 40010;

// The desktop's opener; 40072 when it is not installed.
GPathName FindOpener() {
  GPathName opener;
  if (!PPosixFindProgramInPath(GString("xdg-open"), opener)) throw GSimpleException(kShellError);
  return opener;
}
void PathFromUnits(const GBuffer& units, GPathName& path) {
  path.SetNativePath(GString(units, GEncoding::GetUnicode()));
}
}  // namespace

void GGetApplicationPath(GPathName& path) {
  GBuffer units;
  GSystem::GetExecutablePath(units);
  PathFromUnits(units, path);
}

void GGetModulePath(GPathName& path) {
  GBuffer units;
  GSystem::GetLibraryModulePath(units);
  PathFromUnits(units, path);
}

void GLaunchProcess(const GPathName& program, bool wait, const GString& arguments) {
  GErrorContext::Scope scope(program);
  if (!GIsApplication(program)) throw GSimpleException(kNotAnApplication);
  GTable<GString> argv;
  // An empty text gives an empty table, so the program path inserted below is then the whole
  // vector.
  GSplitCommandLine(arguments, argv);
  // The program's own path is the first argument as it stands: splitting a quoted path again
  // would garble one that holds quotes or backslashes.
  argv.Insert(0, program.GetLongNativePath());
  PPosixSpawn(program, argv, wait);
}

void GOpenWith(const GPathName& document, const GPathName& program) {
  // The splitter skips the leading blank. The quoting keeps a path such as /tmp/a b.txt one
  // argument instead of two.
  GString arguments(" ");
  arguments += GQuoteCommandLineArgument(document.GetNativePath());
  GLaunchProcess(program, false, arguments);
}

void GOpenDocument(const GPathName& document) {
  GErrorContext::Scope scope(document);
  PPosixFileType type = PPosixGetFileType(document);
  // The opener is started without waiting, so a failure inside it would not be seen here; a
  // missing document has to be caught beforehand.
  if (type == PPosixFileType::kMissing) throw GSimpleException(kShellError);
  GOpenWith(document, FindOpener());
}

void GFindExecutable(const GPathName& document, GPathName& program) {
  GErrorContext::Scope scope(document);
  // The document only has to exist: its type has no influence on the result, since the opener
  // itself picks the application.
  if (PPosixGetFileType(document) == PPosixFileType::kMissing) throw GSimpleException(kShellError);
  program = FindOpener();
}

void GRevealInExplorer(const GPathName& path) {
  GPathName folder;
  switch (PPosixGetFileType(path)) {
    case PPosixFileType::kFile:
      // File managers have no common way to select a file; its folder is shown.
      folder = path.GetParent();
      break;
    case PPosixFileType::kFolder:
      folder = path;
      break;
    default:
      // Unlike the document functions, which raise 40072 for a missing path, this one raises
      // 40010.
      throw GSimpleException(kNotFound);
  }
  GOpenWith(folder, FindOpener());
}
