#pragma once

#include <cstdint>

class GException;
class GOutputStream;
class GPushbackInputStream;
class GQXCDataString;
class GQXCLogTransport;
class GString;
template <class T>
class GTable;

// The central log function of every process: messages go to the logger, or, while it cannot be
// reached, into back-up files (one message each) in the server folder's "Logs In Progress",
// which a later replay sends. The same class writes and reads the files' stored text form:
// "D id count" and per argument "I id", "N value", "S text", "P path" or "D message", each token
// followed by one blank, texts as their UTF-8 byte length, a blank and the bytes.
class GQXCLogSupport {
 public:
  // Nested messages read back may not go deeper than this: the files come from a shared folder.
  static constexpr int kMaxNesting = 32;

  // Never throws and reports nothing to the caller.
  static void Log(const GQXCDataString& message);
  // 40700018: an illegal enumeration or selector value met at the location ("Class::Method").
  static void LogIllegalValue(const char* location, const char* parameter, int32_t value);
  static void LogIllegalValue(const GString& location, const GString& parameter, int32_t value);
  static void LogException(const GException& exception, const GString& location);
  static void ExceptionToDataString(const GException& exception, const GString& location, GQXCDataString& message);

  static void WriteDataString(const GQXCDataString& message, GOutputStream& target);
  // Bytes taken, 0 when the stored form could not be read (the bytes are then given back).
  static int ReadDataString(GPushbackInputStream& source, GQXCDataString& message);

  // Sends every back-up file; true when all were sent and the folder holds no file afterwards.
  static bool LogBackupEvents();
  // Sends the first back-up file; true when one was sent and removed.
  static bool LogOneBackupEvent();
  // The readable texts of all back-up files.
  static void GetBackupEvents(GTable<GString>& texts);

  // The process's transport to the logger (taken over; the previous one is deleted once no call
  // uses it any more). Without one every message goes to a back-up file.
  static void SetTransport(GQXCLogTransport* transport);
};
