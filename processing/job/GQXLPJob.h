#pragma once

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "common/job/GQXCJobInfo.h"
#include "common/message/GQXCDataString.h"

class GQXCValidateConfig;

// The job record of library processing: the job as the engine sent it, the id text the job is
// known by between the processes, the errors and warnings found (messages 10000000 + library
// code), and the network original, set only when the file was copied from a network drive.
class GQXLPJob : public GQXCJobInfo {
 public:
  GQXLPJob() = default;
  explicit GQXLPJob(const GQXCJobInfo& job) : GQXCJobInfo(job) {}
  GQXLPJob(const GQXLPJob& other);
  GQXLPJob& operator=(const GQXLPJob& other);
  ~GQXLPJob() override = default;

  const GString& GetJobIDText() const { return mJobIDText; }
  void SetJobIDText(const GString& text) { mJobIDText = text; }
  GTable<GQXCDataString>& GetErrors() { return mErrors; }
  const GTable<GQXCDataString>& GetErrors() const { return mErrors; }
  GTable<GQXCDataString>& GetWarnings() { return mWarnings; }
  const GTable<GQXCDataString>& GetWarnings() const { return mWarnings; }
  const GPathName& GetNetworkOriginal() const { return mNetworkOriginal; }
  void SetNetworkOriginal(const GPathName& path) { mNetworkOriginal = path; }

  // A configuration to validate as a job: the job record, the message lists and the id text.
  static GQXLPJob FromValidateConfig(const GQXCValidateConfig& config);
  // The validation's outcome as the engine receives it: id text, job record and message lists.
  void CopyResultsTo(GQXCValidateConfig& config) const;

 private:
  GString mJobIDText;
  GTable<GQXCDataString> mErrors;
  GTable<GQXCDataString> mWarnings;
  GPathName mNetworkOriginal;
};
