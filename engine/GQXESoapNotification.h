#pragma once

// The notification calls of the engine to its peers, one per sender of GQXEApplication's
// SendSoapMessage. Peers "Monitor" are called on every running instance; the others once.
enum GQXESoapNotification {
  eSN_E_UI_SetPreferences,
  eSN_E_UI_UpdatePendingFiles,
  eSN_E_UI_SetProcessorLogonName,
  eSN_E_UI_SetLockPassword,
  eSN_E_UI_RemoveHotFolders,
  eSN_E_FIM_SetJobFolders,
  eSN_E_FIM_UpdateJobFolder,
  eSN_E_FIM_RemoveJobFolder,
  eSN_E_FIM_FoldersTimeCheck,
  eSN_E_LM_LogFolder,
  eSN_E_LM_MeasurementUnit,
  eSN_E_LM_Language,
  eSN_E_LM_SmtpSettings,
  eSN_E_LM_AdminEmailAddress,
  eSN_E_LM_LogCleaningParameters,
  eSN_E_LM_UserInformation,
  eSN_E_Cleaner_NotifyChangedCleanerSettings,
  eSN_E_Cleaner_AddProcessedFile,
  eSN_E_Cleaner_UpdateHotfolder,
  eSN_E_UM_SmtpSettings,
  eSN_E_UM_ApplicationUpdateNotification,
  eSN_E_UM_AdminEmailAddress,
  eSN_E_UM_UserInformation,
  eSN_E_UM_LastChecks,
};
