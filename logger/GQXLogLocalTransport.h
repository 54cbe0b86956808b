#pragma once

#include "common/log/GQXCLogTransport.h"

// The logger's own central log: a message is queued for the main thread exactly as a served
// LogMessage's copies for the monitors are, and no SOAP call is made. A message from any thread
// is thus taken in under the process lock, also before the logger's server runs, and a connection
// thread that logs never waits for that lock. Only a replay of the back-up files stores its
// events at once (ReplayBackupFiles).
class GQXLogLocalTransport : public GQXCLogTransport {
 public:
  // Returned when the message cannot be taken in: it goes to (or stays in) a back-up file.
  static constexpr int kNotStored = -1;

  int LogMessage(const GQXCDataString& message) override;

  // Sends every back-up file of the central log on the calling thread, the main thread: with this
  // transport each event is in the event file before its file is removed, so a logger that ends
  // in between loses none; an event the event file cannot take yet leaves its file in place. True
  // when the folder holds no file afterwards.
  static bool ReplayBackupFiles();
};
