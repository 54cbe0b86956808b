#pragma once

#include "base/string/GString.h"
#include "libprocessor/GQXLPSignalReceiver.h"
#include "server/GQXCMainLoop.h"

class GQXLPSoapMessenger;
class GQXLPSoapServer;

// The processor's main loop: every 2 ms a pass runs the job handler's step on the main thread
// without the process lock (a whole job, or every queued validation); only a pass that had no
// job to run takes the lock and runs one queued request. So Quit, ChangeSetting and the others
// wait while a job runs, and the served status questions never do.
class GQXLPMainLoop : public GQXCMainLoop {
 public:
  static constexpr int kTickSleep = 2;

  // Neither is owned: the processor's main owns the server, the library processing layer the
  // messenger.
  GQXLPMainLoop(GQXLPSoapServer& server, GQXLPSoapMessenger& messenger, const GString& instanceID);
  ~GQXLPMainLoop() override;

  void Tick() override;
  // Starts the GQXLP server, announces it and asks for the temporary folder, which the engine's
  // answer (ChangeSetting) brings and with which the library starts.
  void OnStart() override;
  void OnStop() override;
  bool IsQuitRequested() override;

 private:
  GQXLPSoapServer& mServer;
  GQXLPSoapMessenger& mMessenger;
  GString mInstanceID;
  GQXLPSignalReceiver mSignals;
};
