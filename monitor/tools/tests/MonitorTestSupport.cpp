/*
 * Captures the monitor's debug output and builds the shared fixture for the tool tests. SetUp
 * points the environment at a temporary root, picks a free watchdog port, installs the recording
 * sink and only then starts the tools, so start-up lines are recorded too. A test then calls Pump
 * to deliver repeater ticks on its own thread until a condition holds, and TearDown undoes the
 * set-up, deleting the root last. The remaining helpers convert text and build sample records.
 */
#include "MonitorTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "base/file/GSpecialFolders.h"
#include "base/locale/GLocalization.h"
#include "base/signal/GLibrarySignals.h"
#include "base/string/GBuffer.h"
#include "monitor/tools/GQXMTTools.h"
#include "testing/FreePort.h"

void DebugLines::WriteDebugText(const GString& text) {
  std::lock_guard<std::mutex> hold(mLock);
  // Trailing line ends are stripped, so "done\r\n" is stored as "done" and tests can compare whole
  // lines.
  std::string line = Utf8(text);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  mLines.push_back(line);
}

std::vector<std::string> DebugLines::Lines() const {
  std::lock_guard<std::mutex> hold(mLock);
  return mLines;
}

bool DebugLines::Contains(const std::string& text) const {
  // Lines() takes the lock and returns a copy. Holding mLock here as well would deadlock, because
  // std::mutex is not recursive.
  for (const std::string& line : Lines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

void DebugLines::Clear() {
  std::lock_guard<std::mutex> hold(mLock);
  mLines.clear();
}

std::string Utf8(const GString& text) {
  const GBuffer bytes = text.ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

namespace {
constexpr int kTextStringID = 49990001;
const GBuiltInString kTestStrings[] = {{kTextStringID, "%1"}};
}  // namespace

GQXCDataString TextMessage(const std::string& text) {
  GQXCDataString message(kTextStringID);
  message.AddString(GString::FromUTF8(text.c_str()));
  return message;
}

void MonitorToolsTest::SetUp() {
  mRoot = std::make_unique<TempFolder>();
  setenv("QX_ROOT", mRoot->Path().c_str(), 1);
  // Inter-process objects of its own, so that tests running side by side never meet there.
  setenv("QX_IPC_DIR", (mRoot->Path() + "/ipc").c_str(), 1);
  setenv("TMPDIR", mRoot->Path().c_str(), 1);
  GClearSpecialFolderPaths();
  mWatchdogPort = FreePort();
  SetMonitorWatchdogPort(mWatchdogPort);
  GQXCDebugOutput::SetSink(&mLines);
  GQXCDebugOutput::SetSwitchLevel(6);
  MonitorToolsInit();
  GLocalization::RegisterStringTable(GLocalization::kDefault, "WinAnsiEncoding", kTestStrings, 1, false);
}

void MonitorToolsTest::TearDown() {
  // The tools end while the sink is still installed, so shutdown lines still reach mLines, which
  // outlives both steps.
  MonitorToolsFinalize();
  GQXCDebugOutput::SetSink(nullptr);
  GClearSpecialFolderPaths();
  unsetenv("QX_ROOT");
  unsetenv("QX_IPC_DIR");
  unsetenv("TMPDIR");
  mRoot.reset();
}

bool MonitorToolsTest::Pump(const std::function<bool()>& condition, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    // The deadline is checked only after the condition failed, so a condition that already holds
    // succeeds without a tick.
    if (std::chrono::steady_clock::now() > until) return false;
    GSendRepeaterSignal();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

GQXCLogHistory MakeEntry(int64_t id, const std::string& input, const std::string& output, const std::string& folder) {
  GQXCLogHistory entry;
  entry.mUniqueID = id;
  entry.mInputFileName = GString::FromUTF8(input.c_str());
  entry.mOutputFileName = GString::FromUTF8(output.c_str());
  entry.mHotFolderName = GString::FromUTF8(folder.c_str());
  entry.mDatetime = GDateTime(15, 1, 2009, 12, 0, 0, true);
  entry.mStartProcessing = entry.mDatetime;
  entry.mEndProcessing = entry.mDatetime;
  entry.mNrCriticalFailures = entry.mNrErrors = entry.mNrFailures = entry.mNrWarnings = entry.mNrFixes = 0;
  return entry;
}
