/*
 * Captures what the code under test sends to the debug output and the central log, as UTF-8 text
 * and plain numbers that tests can compare. A recorder makes itself the sink when constructed and
 * clears the sink when destroyed, without putting back an earlier one. The debug recorder also
 * restores both levels and guards its lines with a mutex.
 */
#include "FrameTestSupport.h"

std::string Utf8(const GString& text) {
  const GBuffer bytes = text.ToUTF8();
  return std::string(bytes.Length() == 0 ? "" : bytes.Data(), bytes.Length());
}

DebugRecorder::DebugRecorder(int switchLevel)
    : mPreviousSwitch(GQXCDebugOutput::GetSwitchLevel()), mPreviousMessage(GQXCDebugOutput::GetMessageLevel()) {
  GQXCDebugOutput::SetSwitchLevel(switchLevel);
  GQXCDebugOutput::SetSink(this);
}

DebugRecorder::~DebugRecorder() {
  GQXCDebugOutput::SetSink(nullptr);
  GQXCDebugOutput::SetSwitchLevel(mPreviousSwitch);
  GQXCDebugOutput::SetMessageLevel(mPreviousMessage);
}

void DebugRecorder::WriteDebugText(const GString& text) {
  std::lock_guard<std::mutex> hold(mLock);
  mLines.push_back(Utf8(text));
}

std::vector<std::string> DebugRecorder::Lines() {
  std::lock_guard<std::mutex> hold(mLock);
  return mLines;
}

std::string DebugRecorder::All() {
  std::string all;
  // Lines() takes the lock and returns a copy, so this method must not hold the non-recursive
  // mutex itself.
  for (const std::string& line : Lines()) all += line;
  return all;
}

CentralLogRecorder::CentralLogRecorder() { GQXCCentralLog::SetSink(this); }

CentralLogRecorder::~CentralLogRecorder() { GQXCCentralLog::SetSink(nullptr); }

void CentralLogRecorder::LogException(const GException& exception, const GString& location) {
  codes.push_back(exception.GetCode());
  locations.push_back(Utf8(location));
}

void CentralLogRecorder::LogIllegalValue(const GString& location, const GString&, int value) {
  codes.push_back(value);
  locations.push_back(Utf8(location));
}

void CentralLogRecorder::LogInformation(int32_t messageID, const std::vector<GString>&) {
  codes.push_back(messageID);
  // An empty location keeps both vectors equally long, so an index fits both.
  locations.emplace_back();
}
