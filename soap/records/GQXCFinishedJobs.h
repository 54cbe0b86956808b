#pragma once

#include <cstdint>

class GDateTime;
class GPathName;
class GQXCJobInfo;
class GQXCJobStatus;
template <class T>
class GTable;

// The final status of every job a library processor has ended, kept on disk from before the
// processor reports it until the engine has finished the job: a status lost on its way (the
// library process manager or the engine ended while it travelled) is taken from here, so that a
// job the engine did not hear of still gets its history and its files. One file per job,
// "Job_<id>.qxf" in the folder "Finished Jobs" of the server's data folder, written whole; it
// holds the job, its final status and the time its processing began.
class GQXCFinishedJobs {
 public:
  static GPathName GetFolder();
  static GPathName PathOf(int32_t jobID);
  // GException when the file cannot be written, or its name not synced to the disk: no file of the
  // job is left then.
  static void Write(const GQXCJobInfo& job, const GQXCJobStatus& status, const GDateTime& started);
  // False for a file that is not one of these (it is left to the caller).
  static bool Read(const GPathName& file, GQXCJobInfo& job, GQXCJobStatus& status, GDateTime& started);
  // The job's file; never raises.
  static void Remove(int32_t jobID);
  static bool Exists(int32_t jobID);
  // The files, with their jobs' ids.
  static void List(GTable<GPathName>& files, GTable<int32_t>& jobIDs);
};
