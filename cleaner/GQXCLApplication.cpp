/*
 * Drives the cleaner process: a loop that handles queued requests, an hourly timer that feeds the
 * same queue, and the status dump. Tick only puts work into the activation queue; the work itself
 * runs when a later tick's scheduler call picks it up. OnStart and OnStop announce and withdraw
 * the service through the locator, if there is one. The global application pointer at the end is
 * the one owner of the running object.
 */
#include "cleaner/GQXCLApplication.h"

#include <new>

#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "cleaner/GQXCLCleaner.h"
#include "cleaner/GQXCLMethodRequest_RunCleaner.h"
#include "cleaner/GQXCLMethodRequest_RunUpdateChecker.h"
#include "cleaner/GQXCLSoapServer.h"
#include "cleaner/GQXCLUpdateNotification.h"
#include "common/update/GLUpdateCheckPrefs.h"
#include "server/GQXCDebugDump.h"
#include "server/GQXCDumpPrinters.h"
#include "server/GQXCDumpStream.h"
#include "server/GQXCLoopClock.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCOwnedPtr.h"
#include "soap/frame/GQXCScheduler.h"
#include "soap/frame/GQXCServiceLocator.h"

namespace {

GQXCLApplication* gApplication = nullptr;

// The holder takes the request before the queue is looked up, so ownership is settled even when
// there is no queue and the request goes no further.
void Enqueue(GQXCMethodRequest* request) {
  GQXCOwnedPtr holder(request);
  if (GQXCActivationQueue* queue = GetActivationQueue()) queue->Enqueue(holder);
}

GString MailSetting(const char* key) { return GPrefs::GetString(GBuffer(kGQXCLUpdateMailGroup), GBuffer(key)); }

class CleanerDump : public GQXCDebugDump {
 public:
  CleanerDump() : GQXCDebugDump("Cleaner", "GQXCL") {}

 protected:
  void WriteStatus(GQXCDumpStream& out) override {
    if (GQXCLCleaner* cleaner = GetCleaner()) cleaner->WriteDebugInfo(out);
    // The mail settings without the password, which no dump shows.
    out << "UpdateMailSettings = ";
    GQXCDumpPrinters::WriteSmtpSettings(
        out, MailSetting(kGQXCLSmtpServerName),
        GPrefs::GetInteger(GBuffer(kGQXCLUpdateMailGroup), GBuffer(kGQXCLSmtpServerPort)),
        MailSetting(kGQXCLSmtpUserName));
    out << "\nToMailAddress = " << MailSetting(kGQXCLToMailAddress)
        << "\nFromMailAddress = " << MailSetting(kGQXCLFromMailAddress) << "\n";
    // The notify interval serves twice: as the number shown and, compared with kNotifyNever, as
    // the on/off flag.
    GLUpdateCheckPrefs prefs;
    const int notify = prefs.GetNotifyInterval();
    out << "UpdateCheckPrefs = ";
    GQXCDumpPrinters::WriteAppUpdateSettings(out, prefs.GetUpdateInterval(), notify != GLUpdateCheckPrefs::kNotifyNever,
                                             notify);
    out << "\n";
  }
};

}  // namespace

// mHourStart reads mHourClock, so the header must keep declaring the clock before it: members are
// initialised in declaration order.
GQXCLApplication::GQXCLApplication(GQXCLoopClock* hourClock)
    : mServer(new GQXCLSoapServer),
      mHourClock(hourClock != nullptr ? hourClock : &GQXCLoopClock::System()),
      mHourStart(mHourClock->Now()) {
  SetTickSleep(kTickSleep);
  AddServer(mServer);
}

GQXCLApplication::~GQXCLApplication() = default;

void GQXCLApplication::Tick() {
  GQXCScheduler::HandlePendingRequest();
  // The limit itself does not count: with a start at 100.0, the reading 3700.0 queues nothing and
  // 3700.5 does. The start then moves to the current time instead of 3600 further, so after a
  // stall of three hours one pair is queued, not three.
  if (mHourClock->Now() - mHourStart > kHourlySeconds) {
    Enqueue(new (std::nothrow) GQXCLMethodRequest_RunCleaner);
    Enqueue(new (std::nothrow) GQXCLMethodRequest_RunUpdateChecker);
    mHourStart = mHourClock->Now();
  }
}

void GQXCLApplication::OnStart() {
  if (GQXCServiceLocator* locator = GetServiceLocator()) {
    locator->ServiceStarted(GBuffer(GQXCLSoapServer::kServiceName), GBuffer(), mServer->GetPort());
  }
}

void GQXCLApplication::OnStop() {
  if (GQXCServiceLocator* locator = GetServiceLocator()) {
    locator->ServiceStopped(GBuffer(GQXCLSoapServer::kServiceName), GBuffer());
  }
}

int GQXCLApplication::GetPort() const { return mServer->GetPort(); }

GQXCLApplication* GetCleanerApplication() { return gApplication; }

void SetCleanerApplication(GQXCLApplication* application) {
  // The global is switched before the old object is deleted, so code run by its destructor no
  // longer finds it here. Setting the same pointer again deletes nothing; setting null ends the
  // current application.
  GQXCLApplication* previous = gApplication;
  gApplication = application;
  if (previous != nullptr && previous != application) delete previous;
}

void GQXCLDumpDebugInfo(const GString& folder, int triState) {
  CleanerDump dump;
  dump.Dump(folder, triState);
}
