/*
 * Wraps the PDF library calls in an object that can be replaced, and tracks whether the library
 * was started. Callers first go through InitLibraryForUpgrade, then ask
 * IsLibraryStartedForUpgrade, and end with FinalizeLibraryForUpgrade. Two flags shared by these
 * functions carry that state.
 */
#include "engine/GQXEUpgradeLibrary.h"

#include <memory>
#include <vector>

#include "base/debug/GQXCDebugStream.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "platform/pdflib/CQLibrary.h"
#include "processing/library/PdfLibConfiguration.h"

namespace {

constexpr int kResourcesFolder = 11;
constexpr int32_t kUTF8Encoding = 100003;

std::unique_ptr<GQXEUpgradeLibrary>& Installed() {
  static std::unique_ptr<GQXEUpgradeLibrary> library;
  return library;
}

// Attempted without succeeded means a failed start, which blocks further attempts until
// ResetLibraryForUpgrade clears the flags.
bool gStartAttempted = false;
bool gStartSucceeded = false;

}  // namespace

int32_t GQXEUpgradeLibrary::Initialize() {
  PdfLibInitSettings settings;
  settings.mResourceFolder = GGetSpecialFolderPath(kResourcesFolder);
  settings.mApplicationName = GString("QuarrixServerEngine");
  return PdfLibInitialize(settings);
}

int32_t GQXEUpgradeLibrary::Finalize() { return PdfLibFinalize(); }

int32_t GQXEUpgradeLibrary::ConvertOldCollection(int32_t kind) {
  CQL_ConvertOldDBParams params{};
  params.size = static_cast<int32_t>(sizeof params);
  params.kind = kind;
  params.flag = 0;
  return CQL_ConvertOldCorvaneDB(&params);
}

// Asks twice, first for the length and then for the text. For a length of 20 the buffer gets 21
// bytes and the second call is told 21; if that call reports 20, all of it is used, and if it
// reports 25, only 20 bytes are taken. The output is left alone when either call fails.
int32_t GQXEUpgradeLibrary::GetConvertedFile(int32_t kind, int32_t id, GString& outPath) {
  CQL_StringOut text{};
  text.size = static_cast<int32_t>(sizeof text);
  CQL_ConvertedMutatorParams params{};
  params.size = static_cast<int32_t>(sizeof params);
  params.kind = kind;
  params.id = id;
  params.encoding = kUTF8Encoding;
  params.path = &text;
  // The first call only learns the length.
  int32_t result = CQL_GetConvertedMutatorFromOldCorvaneDB(&params);
  if (result != 0) return result;
  if (text.length <= 0) {
    outPath.Clear();
    return 0;
  }
  std::vector<char> buffer(static_cast<size_t>(text.length) + 1, '\0');
  // The parameters hold a pointer to this struct, so the second call sees the new buffer and size
  // without further changes to them.
  text.buffer = buffer.data();
  text.length = static_cast<int32_t>(buffer.size());
  result = CQL_GetConvertedMutatorFromOldCorvaneDB(&params);
  if (result != 0) return result;
  // A text that grew between the two calls is cut to what the buffer holds.
  const int length =
      text.length < static_cast<int32_t>(buffer.size()) ? text.length : static_cast<int>(buffer.size()) - 1;
  outPath = GString::FromUTF8(buffer.data(), length);
  return 0;
}

void SetUpgradeLibrary(GQXEUpgradeLibrary* library) { Installed().reset(library); }

GQXEUpgradeLibrary& GetUpgradeLibrary() {
  // Created on demand, which is how installing null brings the real library back at the next call.
  if (!Installed()) Installed().reset(new GQXEUpgradeLibrary);
  return *Installed();
}

bool InitLibraryForUpgrade() {
  if (gStartAttempted) return true;
  gStartAttempted = true;
  const int32_t result = GetUpgradeLibrary().Initialize();
  // A warning (up to 2000) still leaves the library running, to be used and finalised.
  gStartSucceeded = result >= 0 && result <= 2000;
  if (!gStartSucceeded)
    GQXCDebugStream::Get() << "InitLibraryForUpgrade: the library did not start: " << result << "\n";
  return true;
}

bool IsLibraryStartedForUpgrade() { return gStartSucceeded; }

void FinalizeLibraryForUpgrade() {
  if (!gStartSucceeded) return;
  const int32_t result = GetUpgradeLibrary().Finalize();
  // Only a result of exactly 0 clears the flags and allows a new start. After any other result the
  // library still counts as started, and a later call finalises again.
  if (result == 0) {
    gStartAttempted = false;
    gStartSucceeded = false;
  } else {
    GQXCDebugStream::Get() << "FinalizeLibraryForUpgrade: " << result << "\n";
  }
}

void ResetLibraryForUpgrade() {
  gStartAttempted = false;
  gStartSucceeded = false;
}

bool PdfLibGetConvertedProfileFromOldDB(int32_t kind, int32_t id, GPathName& ioPath) {
  // The start is attempted before the path is looked at, so a call with a filled path also
  // triggers it.
  InitLibraryForUpgrade();
  if (!ioPath.IsEmpty()) return true;
  if (!gStartSucceeded) return false;
  GString converted;
  const int32_t result = GetUpgradeLibrary().GetConvertedFile(kind, id, converted);
  if (result != 0) {
    GQXCDebugStream::Get() << "PdfLibGetConvertedProfileFromOldDB: " << result << "\n";
    return false;
  }
  ioPath = GPathName(converted);
  return true;
}
