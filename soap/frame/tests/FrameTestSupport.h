#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "base/error/GException.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCCentralLog.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/frame/GQXCMethodRequest.h"

// Text of a string as UTF-8, for comparisons.
std::string Utf8(const GString& text);

// Records what reaches the debug output while it lives, with the switch level wide open.
class DebugRecorder : public GQXCDebugSink {
 public:
  explicit DebugRecorder(int switchLevel = 6);
  ~DebugRecorder() override;
  void WriteDebugText(const GString& text) override;
  std::vector<std::string> Lines();
  std::string All();

 private:
  std::mutex mLock;
  std::vector<std::string> mLines;
  int mPreviousSwitch;
  int mPreviousMessage;
};

// Records what reaches the central log while it lives.
class CentralLogRecorder : public GQXCCentralLogSink {
 public:
  CentralLogRecorder();
  ~CentralLogRecorder() override;
  void LogException(const GException& exception, const GString& location) override;
  void LogIllegalValue(const GString& location, const GString& parameter, int value) override;
  void LogInformation(int32_t messageID, const std::vector<GString>& arguments) override;

  std::vector<int> codes;
  std::vector<std::string> locations;
};

// A request that logs "run <name>" when it runs (and then raises when asked) and "delete <name>"
// when it is deleted.
class LoggedRequest : public GQXCMethodRequest {
 public:
  LoggedRequest(std::vector<std::string>& log, std::string name, bool raise = false)
      : mLog(log), mName(std::move(name)), mRaise(raise) {}
  ~LoggedRequest() override { mLog.push_back("delete " + mName); }
  void Run() override {
    mLog.push_back("run " + mName);
    if (mRaise) throw GSimpleException(40063);
  }

 private:
  std::vector<std::string>& mLog;
  std::string mName;
  bool mRaise;
};
