/*
 * Moves a job description and the progress-reporting rate between the wire structures and the data
 * classes, using the getters and setters of the data classes. The processing settings and the user
 * information inside a job are left to their own converters, so a change to the fields of those
 * records belongs there. The functions work on objects the caller supplies, and whatever they do
 * not set keeps its previous value.
 */
#include "soap/convert/GQXCJobInfoConverters.h"

#include "GQXCSoapH.h"
#include "common/job/GQXCJobInfo.h"
#include "common/job/GQXCProgressUpdateInfo.h"
#include "soap/convert/GQXCHotFolderConverters.h"
#include "soap/convert/GQXCSettingsConverters.h"
#include "soap/convert/GQXCValueConverters.h"

using namespace GQXCSoap;

void JobInfoToSoap(const GQXCJobInfo& source, GQXCgSoapJobInfo& target) {
  GStringToSoapString(source.GetHotFolderID(), target.mHotFolderID);
  GStringToSoapString(source.GetHotFolderName(), target.mHotFolderName);
  PathNameToSoapString(source.GetLinkLocation(), target.mLinkLocation);
  PathNameToSoapString(source.GetFileToProcess(), target.mFileToProcess);
  DataBasicToSoap(source.GetProcessData(), target.mProcessData);
  UserInformationToSoap(source.GetUserInformation(), target.mUserInformation);
  PathNameToSoapString(source.GetBaseInputLocation(), target.mBaseInputLocation);
  target.mOptimizedSave = source.GetOptimizedSave();
  // The id is a 32-bit value on both sides; the wire merely spells it unsigned.
  target.mJobID = static_cast<unsigned int>(source.GetJobID());
}

void SoapToJobInfo(const GQXCgSoapJobInfo& source, GQXCJobInfo& target) {
  target.SetHotFolderID(SoapStringToGString(source.mHotFolderID));
  target.SetHotFolderName(SoapStringToGString(source.mHotFolderName));
  target.SetLinkLocation(SoapStringToPathName(source.mLinkLocation));
  target.SetFileToProcess(SoapStringToPathName(source.mFileToProcess));
  // The getter gives a reference to the job's own settings, so the converter writes straight into
  // the job and no setter call follows. The user information below works the same way.
  SoapToDataBasic(source.mProcessData, target.GetProcessData());
  SoapToUserInformation(source.mUserInformation, target.GetUserInformation());
  target.SetBaseInputLocation(SoapStringToPathName(source.mBaseInputLocation));
  // Reverses the unsigned cast in JobInfoToSoap: an ID of -1 is sent as 4294967295 and is -1 again
  // here.
  target.SetJobID(static_cast<int32_t>(source.mJobID));
}

void ProgressUpdateInfoToSoap(const GQXCProgressUpdateInfo& source, GQXCgSoapProgressUpdateInfo& target) {
  target.mProgressFraction = source.GetProgressFraction();
  target.mTimeInterval = source.GetTimeInterval();
  GBufferToSoapString(source.GetInstanceID(), target.mInstanceID);
}

void SoapToProgressUpdateInfo(const GQXCgSoapProgressUpdateInfo& source, GQXCProgressUpdateInfo& target) {
  target.SetProgressFraction(source.mProgressFraction);
  target.SetTimeInterval(source.mTimeInterval);
  target.SetInstanceID(SoapStringToGBuffer(source.mInstanceID));
}
