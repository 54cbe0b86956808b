// The whole server against the same processing done directly in one process.
//
// EndToEnd: the real watchdog from bin starts every program (one library processor) in a root of
// its own; N small PDFs are moved into the demo hot folder's input folder at once, and the time
// runs until every original has reached its outcome folder (the processed PDF and both reports
// are written before it). Direct: the same library processing (GQXLPInterface::ProcessJob: the
// same profile, the PDF and XML reports, the original moved) of the same files in this process,
// one after another. The difference is the server's price: size-stability waits, job scheduling,
// SOAP hops between the engine, the manager and the processor, and the engine's filing.
//
// Burst: 500 small PDFs moved into one hot folder at once, four library processors: the time until
// every original has reached its outcome folder; the run fails when any of them, all sound files,
// ended anywhere but in the success folders (a backlog must never quarantine a file).
//
// Idle: the whole server once it is ready, left alone for 60 s: the CPU time of all its
// processes as a share of one core, and the sum of their resident memory.
//
//   build/bench/server_throughput_bench
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/file/GSpecialFolders.h"
#include "base/encoding/GEncoding.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefsFile.h"
#include "base/string/GBuffer.h"
#include "base/startup/GLibraryStartup.h"
#include "base/string/GString.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/job/GQXCJobStatusInfo.h"
#include "engine/tools/QXDemoHotFolder.h"
#include "processing/interface/GQXLPInterface.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/job/GQXLPJob.h"
#include "processing/testing/LibraryTestSupport.h"
#include "testing/TempFolder.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

constexpr int kPages = 3;

std::string SmallPdf() { return lptest::MinimalPdf(std::vector<lptest::PageSize>(kPages, lptest::kA4)); }

// The files written in a staging folder and moved into the input folder at once, so that the
// size checks see finished files.
void Drop(const std::string& staging, const std::string& input, int count, int round) {
  const std::string pdf = SmallPdf();
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    const std::string name = "r" + std::to_string(round) + "_" + std::to_string(i) + ".pdf";
    std::ofstream(staging + "/" + name, std::ios::binary) << pdf;
    names.push_back(name);
  }
  for (const std::string& name : names) std::filesystem::rename(staging + "/" + name, input + "/" + name);
}

size_t CountFiles(const std::string& folder) {
  std::error_code ignored;
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) count += entry.is_regular_file();
  return count;
}

void BM_EndToEnd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  qxroad::Server server;
  std::string error;
  if (!server.Open(1) || !server.StartServer() || !server.WaitUntilReady() ||
      !server.AddHotFolder("Bench", {}, error)) {
    state.SkipWithError(("the server did not start: " + error).c_str());
    server.Close();
    return;
  }
  const std::string staging = server.mRoot + "/staging";
  std::filesystem::create_directories(staging);
  const std::string originals = server.mRoot + "/hf/Bench/success/original";
  int round = 0;
  for (auto _ : state) {
    const size_t before = CountFiles(originals);
    const auto start = std::chrono::steady_clock::now();
    Drop(staging, server.InputFolder("Bench"), count, ++round);
    if (!qxroad::Server::WaitFor([&] { return CountFiles(originals) >= before + count; }, 600)) {
      state.SkipWithError("not every file came out");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetItemsProcessed(state.iterations() * count);
  server.Close();
}
BENCHMARK(BM_EndToEnd)->Arg(1)->Arg(20)->Arg(100)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Direct(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TempFolder folder("qx-direct-bench");
  const std::string root = folder.Path();
  setenv("QX_ROOT", root.c_str(), 1);
  if (!GLibraryStartup()) {
    state.SkipWithError("library start-up");
    return;
  }
  GClearSpecialFolderPaths();
  GQXCRegisterServerFolders(kQXCCreateServerFolders);
  const GPathName resources = lptest::Path(QX_RESOURCES_DIR);
  GSetSpecialFolderPath(11, resources);
  CreateLPInterfaceLayer(GString("p1"), resources, false);
  GQXLPInterface* lp = GetLPInterface();
  std::filesystem::create_directories(root + "/temp");
  if (lp->InitialiseProcessor(lptest::Path(root + "/temp"), GPathName()) >= 2000) {
    state.SkipWithError("the library did not initialise");
  } else {
    const GQXCDataExtended definition = QXDemoHotFolder("Bench", root + "/hf", QX_RESOURCES_DIR);
    const std::string staging = root + "/staging";
    std::filesystem::create_directories(staging);
    int round = 0;
    int32_t id = 0;
    for (auto _ : state) {
      state.PauseTiming();
      Drop(staging, root + "/hf/in", count, ++round);
      state.ResumeTiming();
      for (int i = 0; i < count; ++i) {
        GQXLPJob job;
        job.SetJobID(++id);
        job.SetHotFolderName(GString("Bench"));
        job.SetLanguage(GString("enUS"));
        job.SetFileToProcess(lptest::Path(root + "/hf/in/r" + std::to_string(round) + "_" + std::to_string(i) + ".pdf"));
        job.GetProcessData().GQXCDataBasic::Assign(definition);
        GQXCJobStatusInfo info;
        if (lp->ProcessJob(job, info) != 4 || !info.mOriginalFileRemoved) state.SkipWithError("a job failed");
      }
    }
    state.SetItemsProcessed(state.iterations() * count);
  }
  DestroyLPInterfaceLayer();
  GClearSpecialFolderPaths();
  GLibraryShutdown();
  unsetenv("QX_ROOT");
}
BENCHMARK(BM_Direct)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_Burst(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  qxroad::Server server;
  std::string error;
  if (!server.Open(4)) {
    state.SkipWithError("the server's root could not be made");
    return;
  }
  // Files appear whole, so a short wait for a stable size is enough.
  server.SetEngineSetting("General", "ProcessingDelay", "1");
  if (!server.StartServer() ||
      !qxroad::Server::WaitFor([&] { return server.FreeProcessors().size() == 4; }, 120) ||
      !server.AddHotFolder("Bench", {}, error)) {
    state.SkipWithError(("the server did not start: " + error).c_str());
    server.Close();
    return;
  }
  const std::string staging = server.mRoot + "/staging";
  std::filesystem::create_directories(staging);
  const std::string originals = server.mRoot + "/hf/Bench/success/original";
  int round = 0;
  for (auto _ : state) {
    const size_t before = CountFiles(originals);
    const auto start = std::chrono::steady_clock::now();
    Drop(staging, server.InputFolder("Bench"), count, ++round);
    // Every file has left the input folder (filed or quarantined) and its original is filed.
    const std::string input = server.InputFolder("Bench");
    const bool left = qxroad::Server::WaitFor([&] { return CountFiles(input) == 0; }, 1200);
    const bool done = left && qxroad::Server::WaitFor([&] { return CountFiles(originals) >= before + count; }, 30);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!done) {
      state.SkipWithError("not every sound file reached the success folders");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
  server.Close();
}
BENCHMARK(BM_Burst)->Arg(500)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);


void BM_Idle(benchmark::State& state) {
  qxroad::Server server;
  std::string error;
  if (!server.Open(1) || !server.StartServer() || !server.WaitUntilReady() ||
      !server.AddHotFolder("Bench", {}, error)) {
    state.SkipWithError(("the server did not start: " + error).c_str());
    server.Close();
    return;
  }
  // Start-up work (dumps of string files, first checks) settles first.
  std::this_thread::sleep_for(std::chrono::seconds(10));
  const int seconds = 60;
  double share = 0;
  double rssMiB = 0;
  double processes = 0;
  for (auto _ : state) {
    const std::vector<pid_t> pids = server.ProgramPids("");
    long long before = 0, after = 0, rss = 0;
    for (pid_t pid : pids) {
      long long ticks = 0, kib = 0;
      if (qxroad::SampleProcess(pid, ticks, kib)) before += ticks;
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    for (pid_t pid : pids) {
      long long ticks = 0, kib = 0;
      if (qxroad::SampleProcess(pid, ticks, kib)) {
        after += ticks;
        rss += kib;
      }
    }
    share = static_cast<double>(after - before) / (seconds * sysconf(_SC_CLK_TCK));
    rssMiB = rss / 1024.0;
    processes = static_cast<double>(pids.size());
  }
  state.counters["cpu_share_of_one_core"] = share;
  state.counters["rss_MiB_all_processes"] = rssMiB;
  state.counters["processes"] = processes;
  server.Close();
}
BENCHMARK(BM_Idle)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
