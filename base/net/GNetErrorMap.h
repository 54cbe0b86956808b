#pragma once

// Turns the network kit's error numbers into the network error codes of GNetStringTables. Each
// wrapper has rows of its own and its own default; the common rows come first.

// The rows that every wrapper shares. False when the number has no common row.
bool GNetMapCommonError(int kitError, int& code);

// FTP steps: what the failing step was doing decides the code of an error without a row.
enum {
  kGFtpContextGeneral = 0,
  kGFtpContextHost = 1,
  kGFtpContextLogon = 2,
  kGFtpContextBinary = 3,
  kGFtpContextUpload = 4,
  kGFtpContextDownload = 5,
};
// lastReply: the server's last reply (may be null); its reply code tells the refusals apart.
int GNetMapFtpError(int kitError, int context, const char* lastReply);
int GNetMapSmtpError(int kitError);
// aborted: the poster's operation was ended by Abort, so an interruption is the client's cancel.
int GNetMapPosterError(int kitError, bool aborted);
