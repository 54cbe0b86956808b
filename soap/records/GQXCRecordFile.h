#pragma once

#include <memory>
#include <string>

#include "base/string/GString.h"

class GBuffer;
class GPathName;
class GPrefsFile;
class GQXCDataExtended;
class GQXCJobInfo;
class GQXCJobStatusInfo;
namespace GQXCSoap {
class GQXCgSoapDataExtended;
struct GQXCgSoapJobInfo;
}  // namespace GQXCSoap

// A preference file in the Unicode encoding that keeps data objects as the XML of their wire
// records: the group "Main" names the product version and the program that wrote the file, the
// group "XMLData" holds one record text per key. Callers may keep groups of their own beside
// these. Nothing reaches the disk before WriteVersion, which saves the whole file by replacing it
// (a temporary file renamed over the old one). Destruction never saves.
class GQXCRecordFile {
 public:
  // Loads the file when one stands at the path; a damaged or missing file reads as empty, and
  // the version values it lacks read as -1 (the program as empty).
  explicit GQXCRecordFile(const GPathName& path);
  ~GQXCRecordFile();
  GQXCRecordFile(const GQXCRecordFile&) = delete;
  GQXCRecordFile& operator=(const GQXCRecordFile&) = delete;

  // Stores the running program's version and name in "Main", then saves the file; GException
  // when there is no version information or the file cannot be written.
  void WriteVersion();

  // Converts the definition to its wire record and stores the record's XML under the key.
  void WriteDataExtended(const GBuffer& key, const GQXCDataExtended& definition);
  // False, with the definition untouched, when the key is absent or its text does not parse as a
  // definition; otherwise the definition receives the record read.
  bool ReadDataExtended(const GBuffer& key, GQXCDataExtended& definition) const;

  // Converts the job record and stores its XML under the key.
  void WriteJobInfo(const GBuffer& key, const GQXCJobInfo& job);

  // Converts a job's result and stores its XML under the key.
  void WriteJobStatusInfo(const GBuffer& key, const GQXCJobStatusInfo& result);

  // The same on the wire records themselves.
  void WriteRecord(const GBuffer& key, const GQXCSoap::GQXCgSoapDataExtended& record);
  void WriteRecord(const GBuffer& key, const GQXCSoap::GQXCgSoapJobInfo& record);
  bool ReadRecord(const GBuffer& key, GQXCSoap::GQXCgSoapDataExtended& record) const;
  bool HasRecord(const GBuffer& key) const;

  // Values of the caller's own groups.
  bool Contains(const GBuffer& group, const GBuffer& key) const;
  const GString& GetValue(const GBuffer& group, const GBuffer& key) const;
  void SetValue(const GBuffer& group, const GBuffer& key, const GString& value);

  int GetMajorVersion() const { return mMajorVersion; }
  int GetMinorVersion() const { return mMinorVersion; }
  int GetBuildNumber() const { return mBuildNumber; }
  const GString& GetGeneratingProgram() const { return mGeneratingProgram; }

  static const char* const kMainGroup;          // "Main"
  static const char* const kMajorVersionKey;    // "QuarrixServerMajorVersion"
  static const char* const kMinorVersionKey;    // "QuarrixServerMinorVersion"
  static const char* const kBuildNumberKey;     // "QuarrixServerBuildNumber"
  // Spelled "Sever": files of every earlier version carry the key so.
  static const char* const kGeneratingProgramKey;  // "QuarrixSeverGeneratingProgram"
  static const char* const kXMLDataGroup;       // "XMLData"

 private:
  void StoreXml(const GBuffer& key, const std::string& xml);

  std::unique_ptr<GPrefsFile> mFile;
  int mMajorVersion;
  int mMinorVersion;
  int mBuildNumber;
  GString mGeneratingProgram;
};
