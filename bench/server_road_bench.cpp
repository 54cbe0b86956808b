// What the server costs while idle, how fast it notices a file, and how well it keeps its
// processors busy, measured on the real server against the bare processing of the same files.
//
// One run, in this order, on one server (the real watchdog from bin starts every program in a
// root of its own) with as many library processors as the watchdog starts by default (cores + 1):
// - Idle: once the server is ready and settled, the CPU time of each process over a window as a
//   share of one core, and its resident memory.
// - Latency: single small PDFs dropped into an idle server one at a time: drop to the folder input
//   monitor's report (the file shows among the engine's pending files), report to dispatch (the
//   file is in process), dispatch to done (its original reached its outcome folder). The engine's
//   state is read through its status dump, every few milliseconds.
// - Throughput: 100 small PDFs moved in at once: the wall time from the drop until every original
//   is filed, the time from the first dispatch on, and the CPU time of all server processes;
//   against the same library processing of the same files in this process, one after another.
// - Burst: 500 small PDFs at once: files a second from the first file out to the last, and the
//   CPU per job of the processes outside the library processors, each program apart.
// - Pages: 100 PDFs of 50 pages: the bare stand-in's CPU against `qpdf --check` of the same files,
//   the server's wall time from the first file out against the bare sequential time, and the
//   server's CPU against the bare CPU; beside it, what running the same checks side by side (as
//   many at a time as the server has processors) costs this machine against one after another.
// - Stopped: 100 small PDFs with one library processor stopped (SIGSTOP) against the same batch
//   with every processor running, wall time from the drop.
//
//   build/bench/server_road_bench
// QX_BENCH_IDLE_SECONDS sets the idle window (30 s); QX_BENCH_PHASES names the phases to run
// ("idle,latency,throughput,burst,pages,stopped", all by default), so that a profile can take one
// phase alone.
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "GQXCSoapH.h"
#include "base/encoding/GEncoding.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefsFile.h"
#include "base/startup/GLibraryStartup.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/job/GQXCJobStatusInfo.h"
#include "engine/tools/QXDemoHotFolder.h"
#include "processing/interface/GQXLPInterface.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/job/GQXLPJob.h"
#include "processing/testing/LibraryTestSupport.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/TempFolder.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPages = 3;
constexpr int kLatencyRounds = 7;
constexpr int kThroughputFiles = 100;
constexpr int kBurstFiles = 500;
constexpr int kPagedFiles = 100;
constexpr int kPagedPages = 50;
constexpr int kStoppedFiles = 100;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string SmallPdf() { return lptest::MinimalPdf(std::vector<lptest::PageSize>(kPages, lptest::kA4)); }

// A PDF of the pages, each drawing a few hundred filled and stroked paths, so that its content
// takes real parsing.
std::string PagedPdf(int pages) {
  std::string content;
  for (int i = 0; i < 300; ++i) {
    const int x = 20 + (i * 37) % 500, y = 20 + (i * 53) % 760;
    content += "0.1 0.2 0.3 0.4 k " + std::to_string(x) + " " + std::to_string(y) + " 30 20 re f 0 0 0 1 K " +
               std::to_string(x) + " " + std::to_string(y) + " m " + std::to_string(x + 25) + " " +
               std::to_string(y + 15) + " l S\n";
  }
  std::vector<std::string> objects;
  std::string kids;
  for (int i = 0; i < pages; ++i) kids += std::to_string(4 + 2 * i) + " 0 R ";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages) + " >>");
  objects.push_back("<< /Producer (bench) >>");
  for (int i = 0; i < pages; ++i) {
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] /Contents " +
                      std::to_string(5 + 2 * i) + " 0 R >>");
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
  }
  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// Written in a staging folder, then moved into the input folder at once.
std::vector<std::string> Drop(const std::string& staging, const std::string& input, int count, const std::string& tag,
                              const std::string& pdf = SmallPdf()) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    const std::string name = tag + "_" + std::to_string(i) + ".pdf";
    std::ofstream(staging + "/" + name, std::ios::binary) << pdf;
    names.push_back(name);
  }
  for (const std::string& name : names) std::filesystem::rename(staging + "/" + name, input + "/" + name);
  return names;
}

size_t CountFiles(const std::string& folder) {
  std::error_code ignored;
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) count += entry.is_regular_file();
  return count;
}


// The proportional share of resident memory in KiB: pages shared by several processes (the
// libraries every program maps) are counted once over all of them, not once in each.
long long PssKiB(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  while (std::getline(rollup, line))
    if (line.rfind("Pss:", 0) == 0) return std::stoll(line.substr(4));
  return 0;
}

// The program's file name (the process name the system keeps is cut at 15 characters).
std::string ProgramName(pid_t pid) {
  std::error_code failed;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", failed);
  if (!failed) return exe.filename().string();
  std::string name = ReadAll("/proc/" + std::to_string(pid) + "/comm");
  while (!name.empty() && (name.back() == '\n')) name.pop_back();
  return name;
}

// The CPU ticks of every process of the server.
std::map<pid_t, long long> ServerTicks(qxroad::Server& server) {
  std::map<pid_t, long long> ticks;
  for (pid_t pid : server.ProgramPids("")) {
    long long each = 0, kib = 0;
    if (qxroad::SampleProcess(pid, each, kib)) ticks[pid] = each;
  }
  return ticks;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The engine's state as its status dump shows it: where a file of the given leaf stands.
class EngineWatch {
 public:
  EngineWatch(qxroad::Server& server) : mServer(server), mFolder(server.mRoot + "/benchdump") {
    std::filesystem::create_directories(mFolder);
  }
  enum Stand { kUnknown, kPending, kInProcess };
  Stand Where(const std::string& leaf) {
    const std::string file = mFolder + "/EngineStatusInfo.log";
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    GQXEProxy proxy;
    proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mServer.mEnginePort));
    proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
    int unused = 0;
    if (proxy.DumpDebugInfo(mFolder, GQXCSoap::eGQXCTriState_Off, unused) != SOAP_OK) return kUnknown;
    std::string text;
    const auto start = Clock::now();
    while (Since(start) < 5) {
      text = ReadAll(file);
      if (text.find("#ENDSET") != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const size_t pending = text.find("mPendingFilesToProcess = ");
    const size_t ignoredAt = text.find("mFilesToIgnore", pending == std::string::npos ? 0 : pending);
    const size_t begin = text.find("#BEGINSET");
    const size_t end = text.find("#ENDSET");
    if (begin != std::string::npos && end != std::string::npos && text.substr(begin, end - begin).find(leaf) != std::string::npos)
      return kInProcess;
    if (pending != std::string::npos && ignoredAt != std::string::npos &&
        text.substr(pending, ignoredAt - pending).find(leaf) != std::string::npos)
      return kPending;
    return kUnknown;
  }

 private:
  qxroad::Server& mServer;
  std::string mFolder;
};

void SetProcessingDelay(int seconds) {
  const std::string folder = reinterpret_cast<const char*>(GGetSpecialFolderPath(33).GetInternalString().ToUTF8().CStr()) +
                             std::string("/Quarrix Server");
  std::filesystem::create_directories(folder);
  GPrefsFile prefs(GPathName(GString::FromUTF8((folder + "/QuarrixServerEngine8.sprefs").c_str())),
                   GEncoding::GetUnicode());
  prefs.SetValue(GBuffer("General"), GBuffer("ProcessingDelay"), GString(std::to_string(seconds).c_str()));
  prefs.Save();
}

struct Direct {
  double wall = 0;
  double cpu = 0;
  bool ok = false;
};

double SelfCpu() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

// The bare library processing of the same files, in this process, one after another; with a
// folder for copies, the same files are also left there for other tools, and afterEach is called
// with the copy of each file once it has been processed, outside the time and CPU counted: a tool
// run there and the stand-in share whatever the shared machine does meanwhile.
Direct RunDirect(int count, const std::string& pdf = SmallPdf(), const std::string& copies = std::string(),
                 const std::function<void(const std::string&)>& afterEach = nullptr) {
  Direct result;
  TempFolder folder("qx-direct-bench");
  const std::string root = folder.Path();
  setenv("QX_ROOT", root.c_str(), 1);
  if (!GLibraryStartup()) return result;
  GClearSpecialFolderPaths();
  GQXCRegisterServerFolders(kQXCCreateServerFolders);
  const GPathName resources = lptest::Path(QX_RESOURCES_DIR);
  GSetSpecialFolderPath(11, resources);
  CreateLPInterfaceLayer(GString("p1"), resources, false);
  GQXLPInterface* lp = GetLPInterface();
  std::filesystem::create_directories(root + "/temp");
  if (lp->InitialiseProcessor(lptest::Path(root + "/temp"), GPathName()) < 2000) {
    const GQXCDataExtended definition = QXDemoHotFolder("Bench", root + "/hf", QX_RESOURCES_DIR);
    const std::string staging = root + "/staging";
    std::filesystem::create_directories(staging);
    const std::vector<std::string> names = Drop(staging, root + "/hf/in", count, "t", pdf);
    if (!copies.empty()) {
      std::filesystem::create_directories(copies);
      for (const std::string& name : names) std::filesystem::copy_file(root + "/hf/in/" + name, copies + "/" + name);
    }
    result.ok = true;
    int32_t id = 0;
    for (const std::string& name : names) {
      const double cpu = SelfCpu();
      const auto start = Clock::now();
      GQXLPJob job;
      job.SetJobID(++id);
      job.SetHotFolderName(GString("Bench"));
      job.SetLanguage(GString("enUS"));
      job.SetFileToProcess(lptest::Path(root + "/hf/in/" + name));
      job.GetProcessData().GQXCDataBasic::Assign(definition);
      GQXCJobStatusInfo info;
      if (lp->ProcessJob(job, info) != 4 || !info.mOriginalFileRemoved) result.ok = false;
      result.wall += Since(start);
      result.cpu += SelfCpu() - cpu;
      if (afterEach && !copies.empty()) afterEach(copies + "/" + name);
    }
  }
  DestroyLPInterfaceLayer();
  GClearSpecialFolderPaths();
  GLibraryShutdown();
  unsetenv("QX_ROOT");
  return result;
}


// The CPU time of this process's ended children, in seconds.
double ChildrenCpu() {
  struct rusage usage;
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

// Starts `qpdf --check` of the file, its output to /dev/null; false when it could not be started.
bool SpawnQpdfCheck(const std::string& file) {
  char* argv[] = {const_cast<char*>("qpdf"), const_cast<char*>("--check"), const_cast<char*>(file.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "qpdf", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0;
}

// `qpdf --check` of every file of the folder, `together` at a time (1: one after another): its
// CPU time in all; negative when qpdf could not be run.
double QpdfCheckCpu(const std::string& folder, int together = 1) {
  const double before = ChildrenCpu();
  int running = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!SpawnQpdfCheck(entry.path().string())) {
      while (running-- > 0) wait(nullptr);
      return -1;
    }
    int status = 0;
    if (++running == together) {
      wait(&status);
      --running;
    }
  }
  while (running-- > 0) wait(nullptr);
  return ChildrenCpu() - before;
}

// One batch through the server: the files dropped at once, timed until every original is filed.
struct Batch {
  bool ok = false;
  double wall = 0;       // from the drop to the last file out
  double firstOut = 0;   // from the drop to the first file out
  double cpu = 0;        // every process of the server
  double outsideCpu = 0; // every process but the library processors
  std::map<std::string, double> perProgram;
  double FromFirstOut() const { return wall - firstOut; }
};

Batch RunBatch(qxroad::Server& server, const std::string& staging, const std::string& input,
               const std::string& originals, int count, const std::string& tag, const std::string& pdf) {
  Batch batch;
  const size_t before = CountFiles(originals);
  const std::map<pid_t, long long> ticks = ServerTicks(server);
  const auto start = Clock::now();
  Drop(staging, input, count, tag, pdf);
  double firstOut = -1;
  bool all = false;
  while (!all && Since(start) < 900) {
    const size_t now = CountFiles(originals);
    if (firstOut < 0 && now > before) firstOut = Since(start);
    all = now >= before + count;
    if (!all) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  batch.wall = Since(start);
  batch.firstOut = firstOut < 0 ? batch.wall : firstOut;
  for (const auto& after : ServerTicks(server)) {
    const auto was = ticks.find(after.first);
    const double seconds =
        static_cast<double>(after.second - (was != ticks.end() ? was->second : 0)) / sysconf(_SC_CLK_TCK);
    const std::string program = ProgramName(after.first);
    batch.perProgram[program] += seconds;
    batch.cpu += seconds;
    if (program != "QuarrixServerLibProcessor") batch.outsideCpu += seconds;
  }
  batch.ok = all;
  return batch;
}

// How busy the machine is, as the system's load average of the last minute.
double LoadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// A library processor that takes jobs (not the validity checker), or 0.
pid_t JobProcessor(qxroad::Server& server) {
  for (pid_t pid : server.ProgramPids("QuarrixServerLibProcessor")) {
    const std::string command = ReadAll("/proc/" + std::to_string(pid) + "/cmdline");
    // A processor of jobs ("-i p<n>"), not the validity checker ("-v").
    if (command.find(std::string("-i") + '\0' + "p") != std::string::npos) return pid;
  }
  return 0;
}

bool Phase(const char* name) {
  const char* phases = std::getenv("QX_BENCH_PHASES");
  return phases == nullptr || std::string(phases).find(name) != std::string::npos;
}

int Fail(qxroad::Server& server, const char* what) {
  std::printf("FAILED: %s\n", what);
  server.Close();
  return 1;
}

}  // namespace

int main() {
  // The cores this run may use, as the watchdog counts them for its default number of processors.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                        ? CPU_COUNT(&allowed)
                        : static_cast<int>(std::thread::hardware_concurrency());
  const int processors = std::min(99, cores + 1);
  const char* window = std::getenv("QX_BENCH_IDLE_SECONDS");
  const int idleSeconds = window != nullptr ? std::max(1, std::atoi(window)) : 30;
  std::printf("server_road_bench: %d cores, %d library processors\n", cores, processors);

  qxroad::Server server;
  std::string error;
  if (!server.Open(processors)) return Fail(server, "the server's root could not be made");
  // Files appear whole: the shortest stability wait.
  SetProcessingDelay(1);
  if (!server.StartServer() ||
      !qxroad::Server::WaitFor([&] { return static_cast<int>(server.FreeProcessors().size()) == processors; }, 300) ||
      !server.AddHotFolder("Bench", {}, error))
    return Fail(server, ("the server did not start: " + error).c_str());
  const std::string staging = server.mRoot + "/staging";
  std::filesystem::create_directories(staging);
  const std::string input = server.InputFolder("Bench");
  const std::string originals = server.mRoot + "/hf/Bench/success/original";

  // Idle.
  if (Phase("idle")) {
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const std::vector<pid_t> pids = server.ProgramPids("");
    std::map<pid_t, long long> before;
    for (pid_t pid : pids) {
      long long ticks = 0, kib = 0;
      if (qxroad::SampleProcess(pid, ticks, kib)) before[pid] = ticks;
    }
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    double totalShare = 0, totalMiB = 0, totalPss = 0;
    std::printf("\nIdle over %d s (share of one core, resident MiB, proportional resident MiB):\n", idleSeconds);
    for (pid_t pid : pids) {
      long long ticks = 0, kib = 0;
      if (!qxroad::SampleProcess(pid, ticks, kib) || before.count(pid) == 0) continue;
      const double share = static_cast<double>(ticks - before[pid]) / (idleSeconds * sysconf(_SC_CLK_TCK));
      totalShare += share;
      totalMiB += kib / 1024.0;
      const double pss = PssKiB(pid) / 1024.0;
      totalPss += pss;
      std::printf("  %-32s %6d  %6.3f %%  %7.1f MiB  %7.1f MiB\n", ProgramName(pid).c_str(), pid, share * 100,
                  kib / 1024.0, pss);
    }
    std::printf("  all %zu processes: %.3f %% of one core, resident %.1f MiB (shared libraries counted in each), "
                "proportional %.1f MiB\n",
                pids.size(), totalShare * 100, totalMiB, totalPss);
  }

  // Latency.
  if (Phase("latency")) {
    EngineWatch watch(server);
    std::vector<double> toReport, toDispatch, toDone, total;
    std::printf("\nLatency of single files on an idle server (s): report, dispatch, done, drop-to-done\n");
    for (int round = 0; round < kLatencyRounds; ++round) {
      const size_t before = CountFiles(originals);
      const std::string tag = "lat" + std::to_string(round);
      const auto start = Clock::now();
      const std::string leaf = Drop(staging, input, 1, tag)[0];
      double reported = -1, dispatched = -1, done = -1;
      while (Since(start) < 120) {
        if (CountFiles(originals) > before) {
          done = Since(start);
          break;
        }
        const EngineWatch::Stand stand = watch.Where(leaf);
        const double now = Since(start);
        if (stand != EngineWatch::kUnknown && reported < 0) reported = now;
        if (stand == EngineWatch::kInProcess && dispatched < 0) dispatched = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      if (done < 0) return Fail(server, "a single file did not come out");
      if (dispatched < 0) dispatched = done;
      if (reported < 0) reported = dispatched;
      toReport.push_back(reported);
      toDispatch.push_back(dispatched - reported);
      toDone.push_back(done - dispatched);
      total.push_back(done);
      std::printf("  %-6s %6.3f %6.3f %6.3f %6.3f\n", tag.c_str(), reported, dispatched - reported, done - dispatched, done);
      std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    std::printf("  median: drop-to-report %.3f, report-to-dispatch %.3f, dispatch-to-done %.3f, drop-to-done %.3f\n",
                Median(toReport), Median(toDispatch), Median(toDone), Median(total));
  }

  // Throughput.
  Batch throughput, burst, paged, running, stopped;
  if (Phase("throughput")) {
    throughput = RunBatch(server, staging, input, originals, kThroughputFiles, "tp", SmallPdf());
    if (!throughput.ok) return Fail(server, "not every file of the set came out");
    std::printf("\nCPU of the server's programs during the set of %d files (s):\n", kThroughputFiles);
    for (const auto& program : throughput.perProgram)
      std::printf("  %-32s %7.3f\n", program.first.c_str(), program.second);
  }
  if (Phase("burst")) {
    burst = RunBatch(server, staging, input, originals, kBurstFiles, "burst", SmallPdf());
    if (!burst.ok) return Fail(server, "not every file of the burst came out");
    std::printf("\nBurst of %d small PDFs (load average %.1f): %.3f s from the drop, %.3f s from the first file out\n",
                kBurstFiles, LoadAverage(), burst.wall, burst.FromFirstOut());
    std::printf("  CPU per job (ms):\n");
    for (const auto& program : burst.perProgram)
      std::printf("  %-32s %7.2f\n", program.first.c_str(), program.second * 1000 / kBurstFiles);
  }
  if (Phase("pages")) {
    paged = RunBatch(server, staging, input, originals, kPagedFiles, "paged", PagedPdf(kPagedPages));
    if (!paged.ok) return Fail(server, "not every file of 50 pages came out");
  }
  if (Phase("stopped")) {
    running = RunBatch(server, staging, input, originals, kStoppedFiles, "run", SmallPdf());
    const pid_t processor = JobProcessor(server);
    if (processor == 0 || kill(processor, SIGSTOP) != 0) return Fail(server, "no library processor to stop");
    stopped = RunBatch(server, staging, input, originals, kStoppedFiles, "stop", SmallPdf());
    kill(processor, SIGKILL);
    if (!running.ok || !stopped.ok) return Fail(server, "not every file of the batches beside a stopped processor came out");
  }
  server.Close();

  std::printf("\nSide by side (load average now %.1f; the machine is shared):\n", LoadAverage());
  if (Phase("throughput")) {
    const Direct direct = RunDirect(kThroughputFiles);
    if (!direct.ok) return std::printf("FAILED: the stand-in's processing\n"), 1;
    std::printf("Throughput, %d small PDFs:\n", kThroughputFiles);
    std::printf("  server: %.3f s from the drop (%.3f s from the first file out), CPU %.3f s\n", throughput.wall,
                throughput.FromFirstOut(), throughput.cpu);
    std::printf("  stand-in, sequential: %.3f s, CPU %.3f s\n", direct.wall, direct.cpu);
    std::printf("  server / stand-in: wall %.2f (from the first file out %.2f), CPU %.2f\n", throughput.wall / direct.wall,
                throughput.FromFirstOut() / direct.wall, throughput.cpu / direct.cpu);
  }
  if (Phase("burst")) {
    const Direct direct = RunDirect(kThroughputFiles);
    std::printf("Burst, %d small PDFs:\n", kBurstFiles);
    std::printf("  server: %.1f files/s from the first file out to the last (goal >= 250)\n",
                (kBurstFiles - 1) / std::max(1e-9, burst.FromFirstOut()));
    std::printf("  outside the processors: %.2f ms CPU per job (goal <= 5); processors %.2f ms per job\n",
                burst.outsideCpu * 1000 / kBurstFiles, (burst.cpu - burst.outsideCpu) * 1000 / kBurstFiles);
    if (direct.ok) {
      std::printf("  stand-in, sequential: %.2f ms CPU per job, %.1f files/s; server CPU / stand-in CPU %.2f\n",
                  direct.cpu * 1000 / kThroughputFiles, kThroughputFiles / direct.wall,
                  (burst.cpu / kBurstFiles) / (direct.cpu / kThroughputFiles));
      // The shared machine's speed moves every CPU time here alike; against the stand-in's own cost
      // in the same run, the server's cost outside the processors can be compared across runs.
      std::printf("  outside the processors / stand-in CPU per job: %.2f\n",
                  (burst.outsideCpu / kBurstFiles) / (direct.cpu / kThroughputFiles));
    }
  }
  if (Phase("pages")) {
    TempFolder copies("qx-paged-copies");
    // Each file is checked by qpdf right after the stand-in processed it, so that a machine that
    // slows down or speeds up meanwhile weighs on both alike.
    double qpdf = 0;
    bool qpdfRan = true;
    const Direct direct =
        RunDirect(kPagedFiles, PagedPdf(kPagedPages), copies.Path() + "/files", [&](const std::string& copy) {
          const double before = ChildrenCpu();
          if (!qpdfRan || !SpawnQpdfCheck(copy)) {
            qpdfRan = false;
            return;
          }
          wait(nullptr);
          qpdf += ChildrenCpu() - before;
        });
    if (!qpdfRan) qpdf = -1;
    if (!direct.ok) return std::printf("FAILED: the stand-in's processing of 50 pages\n"), 1;
    std::printf("%d PDFs of %d pages (each file through the stand-in, then through qpdf --check):\n", kPagedFiles,
                kPagedPages);
    std::printf("  stand-in CPU %.3f s (%.3f s a file); qpdf --check CPU %.3f s (%.3f s a file); ratio %.2f (goal <= 1)\n",
                direct.cpu, direct.cpu / kPagedFiles, qpdf, qpdf / kPagedFiles, qpdf > 0 ? direct.cpu / qpdf : -1.0);
    std::printf("  server: %.3f s from the first file out, stand-in sequential %.3f s: ratio %.2f (goal <= 0.3)\n",
                paged.FromFirstOut(), direct.wall, paged.FromFirstOut() / direct.wall);
    std::printf("  server CPU %.3f s (outside the processors %.3f s), stand-in CPU %.3f s: ratio %.2f (goal <= 1.2)\n",
                paged.cpu, paged.outsideCpu, direct.cpu, paged.cpu / direct.cpu);
    // The same work costs more CPU time when as many programs run side by side as the server runs
    // processors (shared caches, and cores that are threads of the machine underneath): this is
    // what that costs here, for reading the ratio above.
    const double together = QpdfCheckCpu(copies.Path() + "/files", processors);
    if (qpdf > 0 && together > 0)
      std::printf("  qpdf --check %d at a time: CPU %.3f s, %.2f times the same checks one after another\n",
                  processors, together, together / qpdf);
  }
  if (Phase("stopped")) {
    std::printf("%d small PDFs beside a processor stopped by SIGSTOP:\n", kStoppedFiles);
    std::printf("  every processor running %.3f s, one stopped %.3f s: ratio %.2f (goal <= 1.5)\n", running.wall,
                stopped.wall, stopped.wall / running.wall);
  }
  return 0;
}
