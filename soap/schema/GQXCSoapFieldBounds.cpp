/*
 * Sets how many bytes the text of an XML element may hold, judged by the element's name alone, and
 * words the fault for a text that is longer. MaxBytes is the single source of the bounds:
 * GQXCSoapStringBound passes its answer on, and GQXCSoapStringTooLong asks it again so that the
 * message names the same number. A result of -1 means the name has no bound of its own.
 */
#include "soap/schema/GQXCSoapFieldBounds.h"

#include <stdsoap2.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace {

bool EndsWith(const std::string& text, const char* suffix) {
  const size_t length = std::strlen(suffix);
  // The size test must come first: for "mID" and "Folder" the unsigned 3 - 6 would wrap to a huge
  // position and compare would throw.
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* each : names)
    if (name == each) return true;
  return false;
}

// Folders, files and profiles the servers open, by the endings the schema gives their members,
// and the few path members named otherwise.
bool IsPath(const std::string& name) {
  // Case matters, so "mBaseFolderPath" matches "Path" while a name ending in "path" does not. A
  // new schema member with one of these endings gets the path bound without a change here.
  for (const char* ending : {"Path", "Paths", "Folder", "Folders", "Parent", "Relative", "Location", "Temp"})
    if (EndsWith(name, ending)) return true;
  return IsOneOf(name, {"mFileToProcess", "mOriginal", "mProcessed", "mNonPDF", "mResult", "mReportPDF",
                        "mReportXML", "mPathName", "mPath", "mInputSubFolder", "mNewFiles", "mDeletedFiles",
                        "mActionLists", "mPdfProfile", "mSourceCMYK", "mSourceGray", "mSourceLab", "mSourceRGB",
                        "mTargetCMYK", "mTargetGray", "mTargetLab", "mTargetRGB", "mJobName", "mInputFileName",
                        "mOutputFileName", "mHotFolders"});
}

}  // namespace

// The namespace prefix is dropped first, so "ns:mPdfProfile" is looked up as "mPdfProfile" and
// gets kPathBytes. The exact lists are tried before the path endings, so a name listed there keeps
// its bound whatever its ending.
int GQXCSoapFieldBounds::MaxBytes(const char* tag) {
  if (tag == nullptr) return -1;
  const char* colon = std::strrchr(tag, ':');
  const std::string name(colon != nullptr ? colon + 1 : tag);
  if (IsOneOf(name, {"inInstanceID", "mInstanceID"})) return kInstanceIDBytes;
  if (IsOneOf(name, {"inServiceName", "inID", "inProcessor", "mProcessorID", "mHotFolderID", "inHotFolderIDs",
                     "inJobIDs", "mUID", "mID", "mKey", "mFirst", "mJobID", "mIPAddress", "inIPAddress",
                     "mPortNumberRange", "mLogInUser", "inLanguage", "mLanguage", "mEngineLanguage", "inLogLanguage",
                     "mUserLanguage"}))
    return kIdentifierBytes;
  if (IsOneOf(name, {"mName", "mHotFolderName", "inName"})) return kDisplayNameBytes;
  if (IsPath(name)) return kPathBytes;
  return -1;
}

int GQXCSoapStringBound(soap*, const char* tag) { return GQXCSoapFieldBounds::MaxBytes(tag); }

void GQXCSoapStringTooLong(soap* context, const char* tag) {
  // Other errors keep the fault they already have; only a length error is reworded.
  if (context == nullptr || context->error != SOAP_LENGTH) return;
  long bound = GQXCSoapFieldBounds::MaxBytes(tag);
  // Without a bound of its own, the element was held to the context's general limit, so that is
  // the number to report.
  if (bound < 0) bound = static_cast<long>(context->maxlength);
  const std::string text = std::string("The element ") + (tag != nullptr ? tag : "?") + " is longer than the " +
                           std::to_string(bound) + " bytes it may hold";
  // The fault keeps the pointer it is given, and the local string ends with this function, so the
  // text is copied into memory the context manages.
  soap_sender_fault(context, soap_strdup(context, text.c_str()), nullptr);
}
