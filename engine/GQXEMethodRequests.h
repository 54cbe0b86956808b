#pragma once

#include <cstdint>

#include "base/container/GTable.h"
#include "base/string/GString.h"
#include "common/hotfolder/GQXCCleanHotFolderData.h"
#include "common/hotfolder/GQXCHotFolderStatus.h"
#include "common/hotfolder/JobFolderData.h"
#include "engine/GQXESoapNotification.h"
#include "soap/frame/GQXCMethodRequest.h"

class GQXCJobInfo;

// The engine's queued notifications. A request is made on any thread and queued on the main
// activation queue; its Run, on the main thread, makes one outgoing call through a sender of
// GQXEApplication. A request whose call fails puts a fresh copy of itself, payload included,
// into the retry queue, which the main loop drains about once a second, so a notification is
// repeated until the peer takes it. Requests for the engine's own job manager raise signals.

// The common frame of the calling kinds: a guard that drops the request, the call, and the copy
// that is retried when the call fails.
class GQXENotificationRequest : public GQXCMethodRequest {
 public:
  void Run() override;

 protected:
  // False drops the request: nothing is sent and nothing retried.
  virtual bool Guard() const { return true; }
  virtual bool Send() = 0;
  // A fresh request of the same kind with a copy of the payload.
  virtual GQXCMethodRequest* Copy() const = 0;
};

// The payload-less kinds: the sender reads the current engine state when the request runs.
// viewGuard, when not -1, is the monitor view kind that must be registered.
template <int Sender, int ViewGuard = -1>
class GQXESenderRequest : public GQXENotificationRequest {
 protected:
  bool Guard() const override;
  bool Send() override;
  GQXCMethodRequest* Copy() const override { return new GQXESenderRequest; }
};

using GQXEMethodRequest_E_UI_SetPreferences = GQXESenderRequest<eSN_E_UI_SetPreferences, 1>;
using GQXEMethodRequest_E_UI_SetProcessorLogonName = GQXESenderRequest<eSN_E_UI_SetProcessorLogonName>;
using GQXEMethodRequest_E_UI_SetLockPassword = GQXESenderRequest<eSN_E_UI_SetLockPassword>;
using GQXEMethodRequest_E_FIM_SetJobFolders = GQXESenderRequest<eSN_E_FIM_SetJobFolders>;
using GQXEMethodRequest_E_FIM_FoldersTimeCheck = GQXESenderRequest<eSN_E_FIM_FoldersTimeCheck>;
using GQXEMethodRequest_E_LM_LogFolder = GQXESenderRequest<eSN_E_LM_LogFolder>;
using GQXEMethodRequest_E_LM_MeasurementUnit = GQXESenderRequest<eSN_E_LM_MeasurementUnit>;
using GQXEMethodRequest_E_LM_Language = GQXESenderRequest<eSN_E_LM_Language>;
using GQXEMethodRequest_E_LM_SmtpSettings = GQXESenderRequest<eSN_E_LM_SmtpSettings>;
using GQXEMethodRequest_E_LM_AdminEmailAddress = GQXESenderRequest<eSN_E_LM_AdminEmailAddress>;
using GQXEMethodRequest_E_LM_LogCleaningParameters = GQXESenderRequest<eSN_E_LM_LogCleaningParameters>;
using GQXEMethodRequest_E_LM_UserInformation = GQXESenderRequest<eSN_E_LM_UserInformation>;
using GQXEMethodRequest_E_CL_CleaningParameters = GQXESenderRequest<eSN_E_Cleaner_NotifyChangedCleanerSettings>;
using GQXEMethodRequest_E_UM_SmtpSettings = GQXESenderRequest<eSN_E_UM_SmtpSettings>;
using GQXEMethodRequest_E_UM_ApplicationUpdateNotification = GQXESenderRequest<eSN_E_UM_ApplicationUpdateNotification>;
using GQXEMethodRequest_E_UM_AdminEmailAddress = GQXESenderRequest<eSN_E_UM_AdminEmailAddress>;
using GQXEMethodRequest_E_UM_UserInformation = GQXESenderRequest<eSN_E_UM_UserInformation>;
using GQXEMethodRequest_E_UM_LastChecks = GQXESenderRequest<eSN_E_UM_LastChecks>;

// The kinds below carry a payload captured when they are made. A payload about one hot folder
// can be overtaken: a newer request about the same hot folder makes a waiting older one stale,
// and a stale request is dropped when it runs, so a peer never gets an old value after a new one.

// The pending-file count of one hot folder, to every monitor with a hot-folder view.
class GQXEMethodRequest_E_UI_UpdatePendingFiles : public GQXENotificationRequest {
 public:
  GQXEMethodRequest_E_UI_UpdatePendingFiles(const GString& hotFolderID, int32_t count);

 protected:
  bool Guard() const override;
  bool Send() override;
  GQXCMethodRequest* Copy() const override;

 private:
  GQXEMethodRequest_E_UI_UpdatePendingFiles(const GQXEMethodRequest_E_UI_UpdatePendingFiles& other);

  GString mHotFolderID;
  int32_t mCount;
  uint64_t mSequence;
};

// Job folders to watch, to the folder input monitor. A request with the force flag is overtaken
// only by a newer one with the flag, so the forced look at the folder is never lost.
class GQXEMethodRequest_E_FIM_UpdateJobFolder : public GQXENotificationRequest {
 public:
  GQXEMethodRequest_E_FIM_UpdateJobFolder(const GTable<JobFolderData>& folders, bool force);

 protected:
  bool Guard() const override;
  bool Send() override;
  GQXCMethodRequest* Copy() const override;

 private:
  GQXEMethodRequest_E_FIM_UpdateJobFolder(const GQXEMethodRequest_E_FIM_UpdateJobFolder& other);

  GTable<JobFolderData> mFolders;
  bool mForce;
  uint64_t mSequence;
};

// Hot folders no longer to watch, to the folder input monitor.
class GQXEMethodRequest_E_FIM_RemoveJobFolder : public GQXENotificationRequest {
 public:
  explicit GQXEMethodRequest_E_FIM_RemoveJobFolder(const GTable<GString>& ids) { mIDs.CopyFrom(ids); }

 protected:
  bool Send() override;
  GQXCMethodRequest* Copy() const override { return new GQXEMethodRequest_E_FIM_RemoveJobFolder(mIDs); }

 private:
  GTable<GString> mIDs;
};

// Removed hot folders, to every monitor with a hot-folder view.
class GQXEMethodRequest_UI_E_RemoveHotFolder : public GQXENotificationRequest {
 public:
  explicit GQXEMethodRequest_UI_E_RemoveHotFolder(const GTable<GString>& ids) { mIDs.CopyFrom(ids); }

 protected:
  bool Guard() const override;
  bool Send() override;
  GQXCMethodRequest* Copy() const override { return new GQXEMethodRequest_UI_E_RemoveHotFolder(mIDs); }

 private:
  GTable<GString> mIDs;
};

// The definitions of the listed hot folders, to every monitor; never retried (a failed call is
// logged, and the monitor gets everything again when it reopens its view).
class GQXEMethodRequest_UI_E_UpdateHotFolder : public GQXCMethodRequest {
 public:
  explicit GQXEMethodRequest_UI_E_UpdateHotFolder(const GTable<GString>& ids) { mIDs.CopyFrom(ids); }
  void Run() override;

 private:
  GTable<GString> mIDs;
};

// The definitions of every hot folder, to every monitor; never retried.
class GQXEMethodRequest_UI_E_Initialized : public GQXCMethodRequest {
 public:
  void Run() override;
};

// The files of a processed job, to the cleaner, while the global clean-up rule can delete
// something.
class GQXEMethodRequest_E_CL_CleanHotFolderData : public GQXENotificationRequest {
 public:
  explicit GQXEMethodRequest_E_CL_CleanHotFolderData(const GQXCCleanHotFolderData& data) : mData(data) {}

 protected:
  bool Guard() const override;
  bool Send() override;
  GQXCMethodRequest* Copy() const override { return new GQXEMethodRequest_E_CL_CleanHotFolderData(mData); }

 private:
  GQXCCleanHotFolderData mData;
};

// The status of one hot folder, to the cleaner.
class GQXEMethodRequest_E_CL_UpdateHotFolder : public GQXENotificationRequest {
 public:
  explicit GQXEMethodRequest_E_CL_UpdateHotFolder(const GQXCHotFolderStatus& status);

 protected:
  bool Guard() const override;
  bool Send() override;
  GQXCMethodRequest* Copy() const override;

 private:
  GQXEMethodRequest_E_CL_UpdateHotFolder(const GQXEMethodRequest_E_CL_UpdateHotFolder& other);

  GQXCHotFolderStatus mStatus;
  uint64_t mSequence;
};

// The statuses of the hot folders as they were when the cleaner registered; a newer table
// overtakes an older one.
class GQXEMethodRequest_E_CL_SetHotFolders : public GQXENotificationRequest {
 public:
  explicit GQXEMethodRequest_E_CL_SetHotFolders(const GTable<GQXCHotFolderStatus>& statuses);

 protected:
  bool Guard() const override;
  bool Send() override;
  GQXCMethodRequest* Copy() const override;

 private:
  GQXEMethodRequest_E_CL_SetHotFolders(const GQXEMethodRequest_E_CL_SetHotFolders& other);

  GTable<GQXCHotFolderStatus> mStatuses;
  uint64_t mSequence;
};

// The language code of the engine's localisation, to the cleaner.
class GQXEMethodRequest_E_UM_Language : public GQXENotificationRequest {
 protected:
  bool Send() override;
  GQXCMethodRequest* Copy() const override { return new GQXEMethodRequest_E_UM_Language; }
};

// The configuration check of every hot folder.
class GQXEMethodRequest_CheckAllHotFolders : public GQXCMethodRequest {
 public:
  void Run() override;
};

// The requests for the engine's own job manager and scheduler: each reads its value from the
// preferences when it runs and raises the signal, while the application exists.
class GQXEMethodRequest_E_JM_Tempolder : public GQXCMethodRequest {
 public:
  void Run() override;
};

class GQXEMethodRequest_E_JM_QuarantineFolder : public GQXCMethodRequest {
 public:
  void Run() override;
};

class GQXEMethodRequest_E_JM_SmptSettings : public GQXCMethodRequest {
 public:
  void Run() override;
};

// Hands out the next ready file as a job. While no library process manager runs, no file is
// ready or the job signal is not delivered, a new request waits in the retry queue, so a job
// the job manager asked for is never lost.
class GQXEMethodRequest_E_JM_NewJob : public GQXCMethodRequest {
 public:
  void Run() override;
};

// Emits a job signal: eQXM_PutNextJob only while the library process manager runs, the
// folder and mail signals always; true when delivered, and true without emitting while no
// application exists. Any other id is refused (false).
bool SendJobSignal(int signalID, GQXCJobInfo& job);

// Whether the engine application exists (its queues and receivers are installed); the job
// signals and the job-record sender do nothing while it does not.
bool IsEngineApplicationAlive();
void SetEngineApplicationAlive(bool alive);
