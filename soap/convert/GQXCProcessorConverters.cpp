/*
 * Converts processor statuses, settings and validated configurations to and from their wire form.
 * A validated configuration nests a complete job, which goes to the job info converters, while its
 * errors and warnings go through the message list converters. The functions work only on their
 * arguments and keep no state between calls.
 */
#include "soap/convert/GQXCProcessorConverters.h"

#include "GQXCSoapH.h"
#include "common/job/GQXCValidateConfig.h"
#include "common/settings/GQXCSetting.h"
#include "soap/convert/GQXCJobInfoConverters.h"
#include "soap/convert/GQXCValueConverters.h"
#include "soap/frame/GQXCEnumMappers.h"

using namespace GQXCSoap;

// The accepted values are listed one by one because a range check would not do: 3 lies between
// them but has no case, so it is sent as 8, while 4 stays 4.
int LPStatusToSoap(int status) {
  switch (status) {
    case eGQXLCEnums_Status_BeginOfList:
    case eGQXLCEnums_Status_Idle:
    case eGQXLCEnums_Status_NotInitialised:
    case eGQXLCEnums_Status_Processing:
    case eGQXLCEnums_Status_Received:
    case eGQXLCEnums_Status_Rejected:
    case eGQXLCEnums_Status_NoResponse:
    case eGQXLCEnums_Status_CommunicationsError:
    case eGQXLCEnums_Status_EndOfList:
      return status;
    default:
      return eGQXLCEnums_Status_CommunicationsError;
  }
}

void SettingToSoap(const GQXCSetting& source, GQXCgSoapSetting& target) {
  // Mapping before the cast keeps a kind the mapper does not know from reaching the wire as a raw
  // number.
  target.mSetting = static_cast<GQXCSetting_Setting>(SoapToEnumSetting(source.mSetting));
  PathNameToSoapString(source.mPathName, target.mPathName);
}

void SoapToSetting(const GQXCgSoapSetting& source, GQXCSetting& target) {
  target.mSetting = SoapToEnumSetting(static_cast<int>(source.mSetting));
  target.mPathName = SoapStringToPathName(source.mPathName);
}

void ValidateConfigFromSoap(const GQXCgSoapValidateConfig& source, GQXCValidateConfig& target) {
  target.mJobID = SoapStringToGString(source.mJobID);
  SoapToJobInfo(source.mJobInfo, target.mJobInfo);
  SoapToDataStringList(source.mErrors, target.mErrors);
  SoapToDataStringList(source.mWarnings, target.mWarnings);
}

void ValidateConfigToSoap(const GQXCValidateConfig& source, GQXCgSoapValidateConfig& target) {
  GStringToSoapString(source.mJobID, target.mJobID);
  JobInfoToSoap(source.mJobInfo, target.mJobInfo);
  DataStringListToSoap(source.mErrors, target.mErrors);
  DataStringListToSoap(source.mWarnings, target.mWarnings);
}
