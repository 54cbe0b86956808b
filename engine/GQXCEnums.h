#pragma once

// The engine's in-process signals (numbers of the base library's signal registry), all emitted
// and received on the main thread. The registry keys a signal by its number alone and refuses a
// second message type for a number, so every id here carries one message type only. The
// activation queues announce their load levels on 0 to 8 (GQXCActivationQueue::LevelSignal);
// 100 to 102 are the base library's own.
namespace GQXCEnums {
enum EngineMessage {
  // GQXCProgressUpdateInfo: the job progress interval for the scheduler messenger. It has an id
  // of its own because 3 already announces the Orange level of the activation queues.
  eQXM_ProgressInterval = 9,
  eQXM_GetNextJob = 10,            // GEmptyMessage
  eQXM_PutNextJob = 11,            // GQXCJobInfo
  eQXM_ScheduleJob = 13,           // GQXCJobInfo
  eQXM_AbortJob = 14,              // unsigned 32-bit job id
  eQXM_FreeSlotCount = 15,         // signed 32-bit count
  eQXM_RequestFreeSlotCount = 16,  // GEmptyMessage
  eQXM_JobStatus = 17,             // GQXCJobStatus
  eQXM_SchedulerJobStatus = 18,    // GQXCJobStatus
  eQXM_QuarantineFolder = 24,      // GPathName
  eQXM_TempFolder = 25,            // GPathName
  eQXM_SmtpSettings = 26,          // GQXCSmtpSettings
  eQXM_ProcessedFile = 27,         // GQXCCleanHotFolderData
  eQXM_JobFinished = 28,           // GQXCJobInfo
  eQXM_E_SendTempFolder = 29,      // GEmptyMessage
  eQXM_TooManyFailedJobs = 30,     // GString, the hot folder id
  // GQXCJobInfo: a job ended whose file is still in the input folder, as it could not be taken out.
  eQXM_JobInputKept = 31,
};
}  // namespace GQXCEnums
