/*
 * Bundles one job's identity and paths with its own GQXCDataBasic and GQXCUserInformation, both
 * held by value. Setters and the two non-const getters fill the record, and the shortcuts further
 * down forward to those two members. A change made through GetProcessData therefore shows at once
 * in GetLanguage and its neighbours. References to the job's members stay valid only while the job
 * lives.
 */
#pragma once

#include <cstdint>

#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "common/hotfolder/GQXCDataBasic.h"
#include "common/settings/GQXCUserInformation.h"

// The job the engine hands to a library processor: one file of one hot folder with the complete
// processing settings and the server's user information, so the processor needs nothing else.
class GQXCJobInfo {
 public:
  GQXCJobInfo();
  GQXCJobInfo(const GQXCJobInfo& other);
  GQXCJobInfo& operator=(const GQXCJobInfo& other);
  // Virtual, so that a derived job can be deleted through a pointer to this class.
  virtual ~GQXCJobInfo();

  const GString& GetHotFolderID() const { return mHotFolderID; }
  const GString& GetHotFolderName() const { return mHotFolderName; }
  const GPathName& GetLinkLocation() const { return mLinkLocation; }
  const GPathName& GetFileToProcess() const { return mFileToProcess; }
  void SetFileToProcess(const GPathName& path) { mFileToProcess = path; }
  // Hands out the job's own settings, not a copy: what the caller changes here is changed in the
  // job.
  GQXCDataBasic& GetProcessData() { return mProcessData; }
  const GQXCDataBasic& GetProcessData() const { return mProcessData; }
  GQXCUserInformation& GetUserInformation() { return mUserInformation; }
  const GQXCUserInformation& GetUserInformation() const { return mUserInformation; }
  // The sub-folder that GQXCJobFolders::InputFolderOf cuts from the end of the file's folder; an
  // empty path, a dot or an absolute path cuts nothing.
  const GPathName& GetBaseInputLocation() const { return mBaseInputLocation; }
  int32_t GetJobID() const { return mJobID; }
  void SetJobID(int32_t jobID) { mJobID = jobID; }
  // For the engine and the wire converter, which fill the record member by member.
  void SetHotFolderID(const GString& id) { mHotFolderID = id; }
  void SetHotFolderName(const GString& name) { mHotFolderName = name; }
  void SetLinkLocation(const GPathName& path) { mLinkLocation = path; }
  void SetBaseInputLocation(const GPathName& path) { mBaseInputLocation = path; }

  const GString& GetLanguage() const { return mProcessData.GetLanguage(); }
  // Writes into the process data, since the job keeps no language of its own that could differ
  // from it.
  void SetLanguage(const GString& language) { mProcessData.SetLanguage(language); }
  int32_t GetMeasurementUnit() const { return mProcessData.GetMeasurementUnit(); }
  bool GetChangePdfProfileToHotFolderPdfProfile() const {
    return mProcessData.GetChangePdfProfileToHotFolderPdfProfile();
  }
  int32_t GetVouchedPDFSettings() const { return mProcessData.GetVouchedPDFSettings(); }
  const GString& GetSessionComment() const { return mProcessData.GetSessionComment(); }
  // This getter and the next read the two halves of the same colour management settings.
  const GQXCColorManagementObject& GetImageObjectsColorData() const {
    return mProcessData.GetColorManagementSettings().GetImageData();
  }
  const GQXCColorManagementObject& GetOtherObjectsColorData() const {
    return mProcessData.GetColorManagementSettings().GetOtherData();
  }
  const GTable<GPathName>& GetFontFolderPaths() const { return mProcessData.GetFontFolderPaths(); }
  const GPathName& GetPdfProfile() const { return mProcessData.GetPdfProfile(); }
  const GTable<GPathName>& GetActionLists() const { return mProcessData.GetActionLists(); }
  const GPathName& GetPdfReportLayoutPath() const { return mProcessData.GetPdfReportLayoutPath(); }
  const GQXCNamingConventions& GetNamingConventions() const { return mProcessData.GetNamingConventions(); }
  // The type is handed on without a range check here. GQXCJobFolders::FoldersOf shows the range in
  // use: 0 to kOutputFolderCount, without kNoFolderType.
  const GPathName& GetFolderPath(int32_t folderType) const { return mProcessData.GetFolderPath(folderType); }
  const GString& GetUserInfoName() const { return mUserInformation.GetUserInfoName(); }
  const GString& GetUserInfoCompany() const { return mUserInformation.GetUserInfoCompany(); }
  const GString& GetUserInfoStreet() const { return mUserInformation.GetUserInfoStreet(); }
  const GString& GetUserInfoCity() const { return mUserInformation.GetUserInfoCity(); }
  const GString& GetUserInfoState() const { return mUserInformation.GetUserInfoState(); }
  const GString& GetUserInfoCountry() const { return mUserInformation.GetUserInfoCountry(); }
  const GString& GetUserInfoPostalCode() const { return mUserInformation.GetUserInfoPostalCode(); }
  const GString& GetUserInfoPhone() const { return mUserInformation.GetUserInfoPhone(); }
  const GString& GetUserInfoFax() const { return mUserInformation.GetUserInfoFax(); }
  const GString& GetUserInfoEmail() const { return mUserInformation.GetUserInfoEmail(); }
  const GString& GetUserInfoMessage() const { return mUserInformation.GetUserInfoMessage(); }

  // Every optimisation but "do not optimise" (2) saves optimised.
  bool GetOptimizedSave() const { return mProcessData.GetOptimisation() != GQXCDataBasic::kDontOptimise; }
  // Web saving is a special case of optimised saving: value 0 makes both queries true, 1 only
  // GetOptimizedSave, and 2 neither.
  bool IsOptimiseForWeb() const { return mProcessData.GetOptimisation() == GQXCDataBasic::kOptimiseForWeb; }

 private:
  // The copy constructor and operator= name these members one by one and must be kept in step with
  // them.
  GString mHotFolderID;
  GString mHotFolderName;
  GPathName mLinkLocation;
  GPathName mFileToProcess;
  GQXCDataBasic mProcessData;
  GQXCUserInformation mUserInformation;
  GPathName mBaseInputLocation;
  // Has no initialiser here, so the default constructor must set it; 0 stands until SetJobID is
  // called.
  int32_t mJobID;
};
