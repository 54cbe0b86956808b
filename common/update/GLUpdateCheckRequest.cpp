/*
 * Asks the update server whether a newer program exists and turns its text answer into fields. Run
 * posts the form from BuildFields, lets the answer land in a file, and calls ReadReply to parse
 * it; GetResult then hands out copies. The file is the link between the post and the parser, so
 * the old one has to go before the post. ReadReply also runs in the constructor, which lets an
 * object report an earlier answer without using the network. mValid carries the verdict of
 * whichever step ran last.
 */
#include "common/update/GLUpdateCheckRequest.h"

#include <memory>
#include <string>

#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/locale/GLocalization.h"
#include "base/net/GNetServices.h"
#include "base/net/GWebPostSender.h"
#include "base/net/GWebPosterBase.h"
#include "base/stream/GByteSource.h"
#include "base/stream/GFileInputStream.h"
#include "base/string/GBuffer.h"
#include "base/system/GVersionInfo.h"
#include "base/text/GTextReader.h"

const char GLUpdateCheckRequest::kReplyFileName[] = "CheckForUpdate.txt";
const char GLUpdateCheckRequest::kScriptPath[] = "/scripts/livecheck.php";

namespace {

constexpr int kPlatform = 2;

GBuffer Ascii(const GString& text) {
  GBuffer bytes;
  text.ConvertTo(bytes, GEncoding::GetASCII());
  return bytes;
}

void AddField(GTable<GNetFormField>& fields, const char* name, const GString& value) {
  fields.Append(GNetFormField{GBuffer(name), Ascii(value)});
}

// The languages whose answers come in UTF-8; all others are in WinAnsi.
GEncoding* ReplyEncoding() {
  GString language;
  GGetCurrentLanguageCode(language);
  // BuildFields sends this same language code, so the encodings chosen here must agree with what
  // the server uses for each language.
  if (language == GString("jaJA") || language == GString("csCS") || language == GString("ctCT")) {
    return GEncoding::GetUTF8();
  }
  return GEncoding::GetWinAnsi();
}

bool HasScheme(const GString& server) {
  const GBuffer bytes = server.ToUTF8();
  // The length is passed along, and an empty buffer is replaced by a literal, so CStr is not
  // called on it.
  const std::string text(bytes.Length() == 0 ? "" : bytes.CStr(), static_cast<size_t>(bytes.Length()));
  return text.find("://") != std::string::npos;
}

}  // namespace

GLUpdateCheckRequest::GLUpdateCheckRequest(const GString& server) : mServer(server), mValid(false), mUpToDate(false) {
  GPathName temp;
  GGetTempFolder(temp);
  mReplyPath = GPathName(temp, GString(kReplyFileName));
  // During construction this virtual call runs this class's version, even if a derived class
  // overrides it. Without a reply file the object starts out invalid.
  ReadReply();
}

GLUpdateCheckRequest::~GLUpdateCheckRequest() = default;

// File and fields go together: if the file stayed, the next object's constructor would bring the
// forgotten answer back.
void GLUpdateCheckRequest::Reset() {
  GTryDeleteFile(mReplyPath);
  mValid = false;
  mUpToDate = false;
  mHeadline.Clear();
  mDetail.Clear();
  mLink.Clear();
  mExtra.Clear();
}

// Copies the fields whatever mValid says. A missing file or an "ERROR" status leaves upToDate
// false, which looks like an available update, so ask IsValid or check Run's result first.
void GLUpdateCheckRequest::GetResult(bool& upToDate, GString& headline, GString& detail, GString& link,
                                     GString& extra) const {
  upToDate = mUpToDate;
  headline = mHeadline;
  detail = mDetail;
  link = mLink;
  extra = mExtra;
}

// The path begins with a slash, so the server text should end without one.
GString GLUpdateCheckRequest::GetURL() const {
  GString url;
  if (!HasScheme(mServer)) url = GString("https://");
  url += mServer;
  url += GString(kScriptPath);
  return url;
}

bool GLUpdateCheckRequest::Run(GString& error) {
  mValid = true;
  error.Clear();
  // Leaves before the reply file is touched; fields read from an earlier answer stay in place.
  if (mServer.IsEmpty()) {
    mValid = false;
    return false;
  }
  try {
    // Declared before the sender, so it is destroyed after it, when the try block ends.
    const GNetServicesHold network;
    GWebPostSender sender;
    sender.SetURL(GetURL());
    GTable<GNetFormField> fields;
    BuildFields(fields);
    sender.SetFormFields(fields);
    // An answer of an earlier check must never pass for this one's.
    GDeleteFile(mReplyPath);
    sender.PostFormToFile(mReplyPath, nullptr);
    // Handles its own GExceptions; the mValid it sets becomes Run's return value.
    ReadReply();
  } catch (const GException& exception) {
    error = exception.GetMessage();
    // The description stands in when the exception carries no message.
    if (error.IsEmpty()) exception.GetDescription(error);
    mValid = false;
  }
  return mValid;
}

void GLUpdateCheckRequest::BuildFields(GTable<GNetFormField>& fields) const {
  GVersionInfo* version = GVersionInfo::Get();
  GString product;
  int major = 0;
  int minor = 0;
  int buildType = 0;
  int buildNumber = 0;
  int prerelease = 0;
  // Without version information the product stays empty and the numbers 0, but the form still goes
  // out.
  if (version != nullptr) {
    version->GetApplicationName(product);
    major = version->GetMajorVersion();
    minor = version->GetMinorVersion();
    buildType = version->GetBuildType();
    buildNumber = version->GetBuildNumber();
    prerelease = version->GetPrereleaseNumber();
  }
  GString language;
  GGetCurrentLanguageCode(language);
  AddField(fields, "product", product);
  AddField(fields, "major", GString(major));
  AddField(fields, "minor", GString(minor));
  // A beta build therefore sends eight fields, other builds seven.
  if (buildType == GVersionInfo::kBeta) AddField(fields, "beta", GString(prerelease));
  AddField(fields, "build", GString(buildNumber));
  AddField(fields, "type", GString(buildType));
  AddField(fields, "language", language);
  AddField(fields, "platform", GString(kPlatform));
}

// Clears the old answer before opening the file, so a failure cannot leave an earlier headline or
// link behind.
void GLUpdateCheckRequest::ReadReply() {
  mValid = true;
  mUpToDate = false;
  mHeadline.Clear();
  mDetail.Clear();
  mLink.Clear();
  mExtra.Clear();
  try {
    if (!GFileExists(mReplyPath)) {
      mValid = false;
      return;
    }
    // The reader owns the byte source, which owns the file stream; all three go when the try block
    // is left.
    GTextReader reader(
        std::unique_ptr<GPushbackInputStream>(new GByteSource(
            std::unique_ptr<GInputStream>(new GFileInputStream(mReplyPath)), GByteSource::kTextChunkSize)),
        ReplyEncoding());
    GString status;
    // An empty file has no status line and counts as no answer.
    if (!reader.ReadLine(status)) {
      mValid = false;
      return;
    }
    if (status == GString("ERROR")) {
      mValid = false;
    } else {
      mUpToDate = status == GString("1");
    }
    // The order of this array is the order of lines in the file.
    GString* lines[] = {&mHeadline, &mDetail, &mLink, &mExtra};
    for (GString* line : lines) {
      // A short answer is still valid: "1" and "Up to date" fill the headline and leave the other
      // three empty.
      if (!reader.ReadLine(*line)) break;
    }
  } catch (const GException&) {
    // Fields filled before the exception remain, so mValid must mark them as unusable.
    mValid = false;
  }
}
