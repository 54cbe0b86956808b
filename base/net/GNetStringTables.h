#pragma once

// The texts of the network error codes (10111000 to 10111147) and the mail sender's texts (99500
// to 99508, 99600, 99601), registered for "enUS" in WinAnsiEncoding by the network start.
void GRegisterNetStringTables();

// The network error codes that the wrappers throw or report.
enum {
  kGNetGeneralError = 10111000,
  kGNetInternalError = 10111001,
  kGNetUnableToWriteLocalFile = 10111025,
  kGNetRemoteFileUnavailable = 10111027,
  kGNetCanceledByClient = 10111016,
  kGNetTimedOut = 10111010,
  kGNetFailedToGoToSubfolder = 10111058,
  kGNetFailedToCreateSubfolder = 10111059,
  kGNetSubsystemUnavailable = 10111144,
  kGNetKitNotLoaded = 10111147,
};

// The mail sender's texts.
enum {
  kGMailCreatingMessage = 99500,
  kGMailSendingMessage = 99502,
  kGMailServerContext = 99600,  // "Error while setting the SMTP server: "
  kGMailPortContext = 99601,    // "Error while setting the SMTP port: "
};
