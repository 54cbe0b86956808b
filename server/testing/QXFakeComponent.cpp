// A stand-in server process for the tests of the processes that start, ping, update and quit
// others (the watchdog above all). Built from the shared server frame like every real server:
// it takes the shared command line, registers its service with the watchdog's locator, serves
// Ping, Quit, UpdateRunningServices, DumpDebugInfo and GetSupportInfo, and runs the main loop
// until it is told to quit.
//
//   qx-fake-component -n <service> [-i <instance>] [-v] [-s] [-w <watchdog port>] [-also <service>]...
//                     [-ping answer|fault|hang] [-dump answer|hang] [-ignorequit] [-dieafter <ms>]
//                     [-control <file>]
//
// <service> is one of "Cleaner", "Engine", "FolderInputMonitor", "LibProcessor",
// "LibProcessManager", "Logger". "-v" is the library processor's switch for the instance "VC",
// and its "-s" is taken and ignored, so the program stands in for a processor under the
// arguments the watchdog gives one. "-also" serves one more service in the same process, as the
// engine serves "JobManager" and "LibProcessScheduler"; it answers Ping and DumpDebugInfo and
// registers like the first. "-ping fault" answers Ping with a SOAP fault, "-ping hang"
// never answers; "-dump hang" never answers DumpDebugInfo; "-ignorequit" answers Quit without
// quitting; "-dieafter" ends the process with exit code 3 after that many milliseconds. The
// control file, read once a second, may hold the words "ping-answer", "ping-fault", "ping-hang",
// "ignore-quit", "honour-quit" and "die" (exit code 3 at once), so a test can change the behaviour
// of a running process. Once its service is announced the program prints
// "QXFakeComponent <service> <instance> listening on <port>".
// The status block of a dump begins with "Component: <service> <instance>", so that the blocks
// of several components in one folder can be told apart.
// Exit codes: 0 after a Quit, 2 when it could not start, 3 when told to die.
//
// When the environment variable QX_DIE_WITH_PARENT is set (to the process id of the test program),
// the component is killed as soon as the process that started it ends, even when that one crashed
// or was killed, and it does not start at all when the test program is already gone: a test that
// fails half-way leaves no server behind to hold its output open.
//
// QX_DIE_WITH_TEST (the process id of the test program) ties the component to the test program
// alone, whoever started it: it ends with exit code 3 once that program has ended, and does not
// start when it is gone. A test of a watchdog that crashes and is started again uses it, since
// its components must outlive the watchdog that started them.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GQXCSoapCleanerService.h"
#include "GQXCSoapEngineService.h"
#include "GQXCSoapFolderInputMonitorService.h"
#include "GQXCSoapJobManagerService.h"
#include "GQXCSoapLibProcessMgrService.h"
#include "GQXCSoapLibProcessSchedulerService.h"
#include "GQXCSoapLibProcessorService.h"
#include "GQXCSoapLoggerService.h"
#include "base/error/GException.h"
#include "base/string/GBuffer.h"
#include "base/startup/GLibraryStartup.h"
#include "base/string/GString.h"
#include "base/support/GSupportInfo.h"
#include "base/system/GBuildInfo.h"
#include "base/system/GStopwatch.h"
#include "base/system/GVersionInfo.h"
#include "server/GQXCDebugDump.h"
#include "server/GQXCDumpPrinters.h"
#include "server/GQXCDumpStream.h"
#include "server/GQXCMainLoop.h"
#include "server/GQXCServerCommandLine.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCScheduler.h"
#include "soap/frame/GQXCServiceLocator.h"
#include "soap/frame/GQXCgSoapServer.h"

namespace {

enum PingMode { kPingAnswer, kPingFault, kPingHang };

std::atomic<int> gPingMode{kPingAnswer};
std::atomic<bool> gIgnoreQuit{false};
std::atomic<bool> gDumpHangs{false};
std::atomic<int> gQuitCalls{0};
std::atomic<int> gUpdateCalls{0};
std::atomic<int> gDumpCalls{0};

class FakeComponent;
FakeComponent* gComponent = nullptr;

[[noreturn]] void Die() {
  std::fflush(nullptr);
  std::_Exit(3);
}

void QuitOnMainThread();
void ApplyRunningServices(const GQXCRunningServicesWire& services);
void DumpOnMainThread(const GString& folder, int triState);

template <class Generated>
int AnswerPing(Generated& service, GQXCSoap::GQXCgSoapControlEnum& pong) {
  switch (gPingMode.load()) {
    case kPingFault:
      return service.soap_receiverfault("The fake component does not answer Ping", nullptr);
    case kPingHang:
      for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    default:
      pong = GQXCSoap::eGQXCgSoapControl_Pong;
      return SOAP_OK;
  }
}

// A service that lives inside another's process (the engine's job manager and scheduler): it
// answers as its process does and has nothing of its own to dump.
template <class Generated>
class FakeInnerService : public Generated {
 public:
  int Ping(GQXCSoap::GQXCgSoapControlEnum& pong) override { return AnswerPing(*this, pong); }
  int DumpDebugInfo(const std::string&, GQXCSoap::GQXCTriState, int&) override { return SOAP_OK; }
};

template <class Generated>
class FakeService : public Generated {
 public:
  int Ping(GQXCSoap::GQXCgSoapControlEnum& pong) override { return AnswerPing(*this, pong); }
  int Quit(int&) override {
    ++gQuitCalls;
    if (!gIgnoreQuit) Enqueue(MakeFunctionRequest(&QuitOnMainThread));
    return SOAP_OK;
  }
  int UpdateRunningServices(std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry> services, int&) override {
    ++gUpdateCalls;
    Enqueue(MakeFunctionRequest(&ApplyRunningServices, services));
    return SOAP_OK;
  }
  int DumpDebugInfo(const std::string& folder, GQXCSoap::GQXCTriState state, int&) override {
    ++gDumpCalls;
    while (gDumpHangs) std::this_thread::sleep_for(std::chrono::seconds(1));
    Enqueue(MakeFunctionRequest(&DumpOnMainThread, GString::FromUTF8(folder.c_str(), static_cast<int>(folder.size())),
                                static_cast<int>(state)));
    return SOAP_OK;
  }
  int GetSupportInfo(std::string& text) override {
    text = "QXFakeComponent";
    return SOAP_OK;
  }

 private:
  static void Enqueue(GQXCOwnedPtr request) {
    if (GQXCActivationQueue* queue = GetActivationQueue()) queue->Enqueue(request);
  }
};

GQXCgSoapServerBase* MakeServer(const std::string& name, const GBuffer& instance) {
  const GBuffer service(name.c_str());
  if (name == "Cleaner") return new GQXCgSoapServer<FakeService<GQXCSoap::CleanerService>>(service, instance);
  if (name == "Engine") return new GQXCgSoapServer<FakeService<GQXCSoap::EngineService>>(service, instance);
  if (name == "FolderInputMonitor")
    return new GQXCgSoapServer<FakeService<GQXCSoap::FolderInputMonitorService>>(service, instance);
  if (name == "LibProcessor") return new GQXCgSoapServer<FakeService<GQXCSoap::LibProcessorService>>(service, instance);
  if (name == "LibProcessManager")
    return new GQXCgSoapServer<FakeService<GQXCSoap::LibProcessMgrService>>(service, instance);
  if (name == "Logger") return new GQXCgSoapServer<FakeService<GQXCSoap::LoggerService>>(service, instance);
  if (name == "JobManager")
    return new GQXCgSoapServer<FakeInnerService<GQXCSoap::JobManagerService>>(service, instance);
  if (name == "LibProcessScheduler")
    return new GQXCgSoapServer<FakeInnerService<GQXCSoap::LibProcessSchedulerService>>(service, instance);
  return nullptr;
}

class FakeDump : public GQXCDebugDump {
 public:
  FakeDump(const GBuffer& service, const GBuffer& instance)
      : GQXCDebugDump("FakeComponent", "QXFakeComponent"), mService(service), mInstance(instance) {}

 protected:
  void WriteStatus(GQXCDumpStream& out) override {
    out << "Component: " << GString(mService.CStr()) << " " << GString(mInstance.CStr()) << "\n";
    out << "Quit calls: " << gQuitCalls.load() << "\nUpdateRunningServices calls: " << gUpdateCalls.load()
        << "\nDumpDebugInfo calls: " << gDumpCalls.load() << "\nRunning services:";
    if (GQXCRunningServices* table = GetRunningServices()) {
      GTable<GBuffer> names;
      for (const char* name : {"WatchDog", "Engine", "Cleaner", "FolderInputMonitor", "LibProcessManager", "Logger"})
        if (table->Contains(GBuffer(name), GBuffer())) names.Append(GBuffer(name));
      GQXCDumpPrinters::WriteBufferTable(out, names);
    } else {
      out << "\n";
    }
  }

 private:
  GBuffer mService;
  GBuffer mInstance;
};

class CommandLine : public GQXCServerCommandLine {
 public:
  CommandLine() : GQXCServerCommandLine(GString("qx-fake-component -n service [-i instance] [-h] [-w port]")) {
    SetOwnOptionsUsage(
        GString("\tn: the service name.\n\ti: the instance id.\n\tv: the instance id VC.\n\ts: ignored.\n"
                "\talso service: one more service in this process.\n"
                "\tping answer|fault|hang: how Ping is answered.\n"
                "\tdump answer|hang: how DumpDebugInfo is answered.\n"
                "\tignorequit: Quit is answered but ignored.\n\tdieafter ms: exit code 3 after ms milliseconds.\n"
                "\tcontrol file: behaviour words read once a second.\n"));
  }

  std::string mService;
  std::string mInstance;
  std::vector<std::string> mAlso;
  std::string mControl;
  long mDieAfter = -1;

 protected:
  bool ParseOwnOption(const GTable<GString>& arguments, int& index) override {
    const std::string option = Text(arguments[index]);
    const bool hasValue = index + 1 < arguments.Count();
    const std::string value = hasValue ? Text(arguments[index + 1]) : std::string();
    if (option == "-ignorequit") {
      gIgnoreQuit = true;
      return true;
    }
    if (option == "-v") {
      mInstance = "VC";
      return true;
    }
    if (option == "-s") return true;
    if (!hasValue) return false;
    if (option == "-n") {
      mService = value;
    } else if (option == "-i") {
      mInstance = value;
    } else if (option == "-also") {
      mAlso.push_back(value);
    } else if (option == "-control") {
      mControl = value;
    } else if (option == "-dieafter") {
      mDieAfter = std::atol(value.c_str());
    } else if (option == "-dump" && (value == "answer" || value == "hang")) {
      gDumpHangs = value == "hang";
    } else if (option == "-ping" && (value == "answer" || value == "fault" || value == "hang")) {
      gPingMode = value == "answer" ? kPingAnswer : value == "fault" ? kPingFault : kPingHang;
    } else {
      return false;
    }
    ++index;
    return true;
  }

 private:
  static std::string Text(const GString& text) {
    const GBuffer bytes = text.ToUTF8();
    return std::string(bytes.Length() == 0 ? "" : bytes.Data(), bytes.Length());
  }
};

class FakeComponent : public GQXCMainLoop {
 public:
  FakeComponent(const CommandLine& options)
      : mService(options.mService.c_str()),
        mInstance(options.mInstance.c_str()),
        mControl(options.mControl),
        mDieAfter(options.mDieAfter),
        mDump(mService, mInstance) {
    SetTickSleep(2);
  }

  void Tick() override {
    GQXCScheduler::HandlePendingRequest();
    if (mDieAfter >= 0 && mLife.GetSeconds() * 1000.0 >= static_cast<double>(mDieAfter)) Die();
    if (!mControl.empty() && mControlCheck.GetSeconds() >= 1.0) {
      mControlCheck.Restart();
      ReadControlFile();
    }
  }

  void OnStart() override {
    mLife.Start();
    mControlCheck.Start();
    GQXCServiceLocator* locator = GetServiceLocator();
    if (locator != nullptr) locator->ServiceStarted(mService, mInstance, mPort);
    std::printf("QXFakeComponent %s %s listening on %d\n", mService.CStr(), mInstance.CStr(), mPort);
    std::fflush(stdout);
  }

  void OnStop() override {
    if (GQXCServiceLocator* locator = GetServiceLocator()) locator->ServiceStopped(mService, mInstance);
  }

  void SetPort(int port) { mPort = port; }
  FakeDump& GetDump() { return mDump; }

 private:
  void ReadControlFile() {
    std::ifstream file(mControl);
    std::string word;
    while (file >> word) {
      if (word == "ping-answer") gPingMode = kPingAnswer;
      if (word == "ping-fault") gPingMode = kPingFault;
      if (word == "ping-hang") gPingMode = kPingHang;
      if (word == "ignore-quit") gIgnoreQuit = true;
      if (word == "honour-quit") gIgnoreQuit = false;
      if (word == "die") Die();
    }
  }

  GBuffer mService;
  GBuffer mInstance;
  std::string mControl;
  long mDieAfter;
  int mPort = -1;
  GStopwatch mLife;
  GStopwatch mControlCheck;
  FakeDump mDump;
};

void QuitOnMainThread() {
  if (gComponent != nullptr) gComponent->RequestQuit();
}

void ApplyRunningServices(const GQXCRunningServicesWire& services) {
  if (GQXCRunningServices* table = GetRunningServices()) table->Update(services);
}

void DumpOnMainThread(const GString& folder, int triState) {
  if (gComponent != nullptr) gComponent->GetDump().Dump(folder, triState);
}

}  // namespace

static int RunComponent(int argc, char** argv);

// Ends the process once the test program has ended, watched through a handle bound to that very
// process, so that a recycled process id cannot keep the component alive.
static void DieWithTestWhenAsked() {
  const char* testProgram = std::getenv("QX_DIE_WITH_TEST");
  if (testProgram == nullptr || *testProgram == '\0') return;
  const long test = std::atol(testProgram);
  const int handle = test > 0 ? static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(test), 0)) : -1;
  if (handle < 0) std::_Exit(2);
  std::thread([handle] {
    pollfd ended{handle, POLLIN, 0};
    while (poll(&ended, 1, -1) < 0 && errno == EINTR) {
    }
    Die();
  }).detach();
}

// Asks the kernel to kill this process when its parent ends. A parent that ended before the
// request was made shows as a change of the parent, or, when it ended even before the first
// look, as a test program that no longer runs.
static void DieWithParentWhenAsked() {
  const char* testProgram = std::getenv("QX_DIE_WITH_PARENT");
  if (testProgram == nullptr || *testProgram == '\0') return;
  const pid_t parent = getppid();
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) std::_Exit(2);
  const long test = std::atol(testProgram);
  if (test > 0 && test != parent && kill(static_cast<pid_t>(test), 0) != 0 && errno == ESRCH) std::_Exit(2);
}

int main(int argc, char** argv) {
  DieWithParentWhenAsked();
  DieWithTestWhenAsked();
  if (!GLibraryStartup()) {
    GLibraryShutdown();
    return 2;
  }
  GVersionInfo::Set(new GVersionInfo("Quarrix Fake Component", GBuildInfo::ProductName(), "QXFakeComponent",
                                     "QXFakeComponent", "QXFC", "QX", GBuildInfo::VersionMajor(),
                                     GBuildInfo::ProductMinorVersion(), GBuildInfo::BuildType(),
                                     GBuildInfo::PrereleaseNumber(), GBuildInfo::BuildNumber(), 1, GString()));
  GSupportInfo::SetInstance(new GSupportInfo);
  const int exitCode = RunComponent(argc, argv);
  GSupportInfo::SetInstance(nullptr);
  GVersionInfo::Set(nullptr);
  GLibraryShutdown();
  return exitCode;
}

static int RunComponent(int argc, char** argv) {
  CommandLine options;
  options.Parse(argc - 1, argv + 1);
  const GBuffer instance(options.mInstance.c_str());
  std::vector<std::unique_ptr<GQXCgSoapServerBase>> servers;
  std::vector<std::string> names{options.mService};
  names.insert(names.end(), options.mAlso.begin(), options.mAlso.end());
  for (const std::string& name : names) {
    servers.emplace_back(MakeServer(name, instance));
    if (servers.back() == nullptr) {
      std::fprintf(stderr, "qx-fake-component: unknown service \"%s\"\n", name.c_str());
      return 2;
    }
  }
  GQXCgSoapServerBase* server = servers.front().get();
  options.InstallServiceLocator();
  CreateProxyManager();
  SetRunningServices(new GQXCRunningServices);
  SetActivationQueue(new GQXCActivationQueue(2000));

  int exitCode = 0;
  {
    FakeComponent component(options);
    gComponent = &component;
    for (std::unique_ptr<GQXCgSoapServerBase>& each : servers) component.AddServer(each.release());
    try {
      component.StartServers();
      component.SetPort(server->GetPort());
      component.Run();
    } catch (const GException& exception) {
      GString description;
      exception.GetDescription(description);
      const GBuffer text = description.ToUTF8();
      std::fprintf(stderr, "qx-fake-component: %s (%d)\n", text.CStr(), exception.GetCode());
      exitCode = 2;
    }
    gComponent = nullptr;
  }
  SetActivationQueue(nullptr);
  DestroyProxyManager();
  return exitCode;
}
