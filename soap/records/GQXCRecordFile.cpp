/*
 * Stores converted data objects as XML texts inside a preference file and reads definitions back
 * from it. A write turns the object into its wire record, has the XML writer print it without
 * indentation, and puts the text into the "XMLData" group through StoreXml. Reading runs the other
 * way and adds one step, the repair of line ends, before the parser sees the text. Writes change
 * only the loaded preference file, so a caller makes all of them first and then calls WriteVersion
 * once to save.
 */
#include "soap/records/GQXCRecordFile.h"

#include <sstream>

#include "GQXCSoapH.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/error/GThrowHelpers.h"
#include "base/file/GFileSystem.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefsFile.h"
#include "base/system/GVersionInfo.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "soap/records/GQXCRecordXml.h"
#include "common/job/GQXCJobInfo.h"
#include "soap/convert/GQXCHotFolderConverters.h"
#include "soap/convert/GQXCJobConverters.h"
#include "soap/convert/GQXCJobInfoConverters.h"
#include "common/job/GQXCJobStatusInfo.h"

using GQXCSoap::GQXCgSoapDataExtended;

const char* const GQXCRecordFile::kMainGroup = "Main";
const char* const GQXCRecordFile::kMajorVersionKey = "QuarrixServerMajorVersion";
const char* const GQXCRecordFile::kMinorVersionKey = "QuarrixServerMinorVersion";
const char* const GQXCRecordFile::kBuildNumberKey = "QuarrixServerBuildNumber";
const char* const GQXCRecordFile::kGeneratingProgramKey = "QuarrixSeverGeneratingProgram";
const char* const GQXCRecordFile::kXMLDataGroup = "XMLData";

namespace {

// Gives -1 for an absent key, so that a stored 0 can be told from a version that was not recorded.
int ReadNumber(const GPrefsFile& file, const char* key) {
  GBuffer group(GQXCRecordFile::kMainGroup);
  GBuffer name(key);
  return file.Contains(group, name) ? file.GetValue(group, name).ToInt() : -1;
}

}  // namespace

// The version members describe the file as it was loaded. WriteVersion does not update them, so
// they still tell the earlier writer after a save.
GQXCRecordFile::GQXCRecordFile(const GPathName& path)
    : mFile(new GPrefsFile(path, GEncoding::GetUnicode())), mMajorVersion(-1), mMinorVersion(-1), mBuildNumber(-1) {
  if (!GSafeFileExists(path)) return;
  mMajorVersion = ReadNumber(*mFile, kMajorVersionKey);
  mMinorVersion = ReadNumber(*mFile, kMinorVersionKey);
  mBuildNumber = ReadNumber(*mFile, kBuildNumberKey);
  mGeneratingProgram = mFile->GetValue(GBuffer(kMainGroup), GBuffer(kGeneratingProgramKey));
}

// Defaulted here because the header only declares GPrefsFile, and unique_ptr needs the complete
// type to delete it.
GQXCRecordFile::~GQXCRecordFile() = default;

void GQXCRecordFile::WriteVersion() {
  // A relative path would land wherever the process happens to run.
  ThrowIfRelativePath(mFile->GetPath());
  const GVersionInfo* info = GVersionInfo::Get();
  // Checked before the first SetValue, so a failure leaves the group "Main" as it was.
  if (info == nullptr) throw GSimpleException(GException::kGeneralError);
  GBuffer group(kMainGroup);
  mFile->SetValue(group, GBuffer(kMajorVersionKey), GString(info->GetMajorVersion()));
  mFile->SetValue(group, GBuffer(kMinorVersionKey), GString(info->GetMinorVersion()));
  mFile->SetValue(group, GBuffer(kBuildNumberKey), GString(info->GetBuildNumber()));
  GString program;
  info->GetCrypticName(program);
  mFile->SetValue(group, GBuffer(kGeneratingProgramKey), program);
  // Saves the records and the callers' own groups along with the version; whatever is set later
  // needs another call.
  mFile->Flush();
}

void GQXCRecordFile::WriteDataExtended(const GBuffer& key, const GQXCDataExtended& definition) {
  GQXCgSoapDataExtended record;
  DataExtendedToSoap(definition, record);
  WriteRecord(key, record);
}

void GQXCRecordFile::WriteJobInfo(const GBuffer& key, const GQXCJobInfo& job) {
  GQXCSoap::GQXCgSoapJobInfo record;
  JobInfoToSoap(job, record);
  WriteRecord(key, record);
}

void GQXCRecordFile::WriteJobStatusInfo(const GBuffer& key, const GQXCJobStatusInfo& result) {
  GQXCSoap::GQXCgSoapJobStatusInfo record;
  JobStatusInfoToSoap(result, record);
  std::ostringstream xml;
  // A failed write throws before StoreXml, so a half-written text never replaces the one under the
  // key.
  if (GQXCWriteRecordXml(record, xml, false) != SOAP_OK) throw GSimpleException(GException::kGeneralError);
  StoreXml(key, xml.str());
}

bool GQXCRecordFile::ReadDataExtended(const GBuffer& key, GQXCDataExtended& definition) const {
  GQXCgSoapDataExtended record;
  // A text that does not parse would leave a record of defaults and fragments; converting it
  // would silently replace a good definition, so the definition is only touched on success.
  if (!ReadRecord(key, record)) return false;
  SoapToDataExtended(record, definition);
  return true;
}

void GQXCRecordFile::WriteRecord(const GBuffer& key, const GQXCgSoapDataExtended& record) {
  std::ostringstream xml;
  if (GQXCWriteRecordXml(record, xml, false) != SOAP_OK) throw GSimpleException(GException::kGeneralError);
  StoreXml(key, xml.str());
}

void GQXCRecordFile::WriteRecord(const GBuffer& key, const GQXCSoap::GQXCgSoapJobInfo& record) {
  std::ostringstream xml;
  if (GQXCWriteRecordXml(record, xml, false) != SOAP_OK) throw GSimpleException(GException::kGeneralError);
  StoreXml(key, xml.str());
}

bool GQXCRecordFile::ReadRecord(const GBuffer& key, GQXCgSoapDataExtended& record) const {
  // An absent key ends here with the record untouched, whereas a text that fails to parse may
  // leave it partly filled.
  if (!HasRecord(key)) return false;
  GBuffer utf8 = mFile->GetValue(GBuffer(kXMLDataGroup), key).ToUTF8();
  std::string text(utf8.Data() != nullptr ? utf8.Data() : "", utf8.Length());
  // The preference file turns the raw line breaks of a text (a description's) into CR LF; XML
  // readers take every raw line end for LF, as written (a CR of the value itself is written as a
  // character reference, which this leaves alone).
  std::string normalized;
  normalized.reserve(text.size());
  // "a\r\nb" becomes "a\nb", and a lone CR also becomes one LF. The bound check covers a CR that
  // is the last character.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      normalized += text[i];
    } else {
      normalized += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  std::istringstream xml(normalized);
  return GQXCReadRecordXml(xml, record);
}

// Tells only that a text stands under the key, not that it parses.
bool GQXCRecordFile::HasRecord(const GBuffer& key) const { return mFile->Contains(GBuffer(kXMLDataGroup), key); }

bool GQXCRecordFile::Contains(const GBuffer& group, const GBuffer& key) const { return mFile->Contains(group, key); }

// The reference is handed on from the owned preference file; do not use it after this object is
// gone.
const GString& GQXCRecordFile::GetValue(const GBuffer& group, const GBuffer& key) const {
  return mFile->GetValue(group, key);
}

void GQXCRecordFile::SetValue(const GBuffer& group, const GBuffer& key, const GString& value) {
  mFile->SetValue(group, key, value);
}

// The XML writer delivers UTF-8 bytes, so they are decoded as such, with their length given
// explicitly.
void GQXCRecordFile::StoreXml(const GBuffer& key, const std::string& xml) {
  mFile->SetValue(GBuffer(kXMLDataGroup), key, GString::FromUTF8(xml.data(), static_cast<int>(xml.size())));
}
