// Test support of the processing interface's tests (header only): a messenger that records what
// the layer reports, a recording stand-in for the setting calls, and a fixture that builds the
// layer over the real PDF library in a server root of its own.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "common/job/GQXCJobStatus.h"
#include "common/message/GQXCDataString.h"
#include "platform/pdflib/CQLibraryTest.h"
#include "processing/interface/GQXLPConfigurationCalls.h"
#include "processing/interface/GQXLPInterface.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/job/GQXLPJob.h"
#include "processing/job/GQXLPJobHandler.h"
#include "processing/library/PdfLibConfiguration.h"
#include "processing/messenger/GQXLPMessenger.h"
#include "processing/testing/LibraryTestSupport.h"
#include "testing/QXCServerRootTest.h"

namespace lpitest {

class RecordingMessenger : public GQXLPMessenger {
 public:
  void SendJobStatus(const GQXCJobStatus& status) override {
    mStatuses.push_back(status);
    GQXLPJobHandler* handler = GetLPJobHandler();
    mCalls.push_back(handler != nullptr && handler->CanAccept() ? "status while free" : "status");
  }
  void SendConfigurationStatus(const GQXLPJob& job) override { mValidated.push_back(job); }
  void SendProcessorStatus() override {
    ++mProcessorStatusCalls;
    mCalls.push_back("processor status");
  }
  void SendSettingUpdateRequest(const GQXCSetting&) override {}
  void LogEvent(const GQXCDataString& message) override {
    mEvents.push_back(message.GetStringID());
    mMessages.push_back(message);
  }
  bool FindFinishedJob(int32_t jobID, GQXCJobStatus& status) override {
    const auto kept = mKept.find(jobID);
    if (kept == mKept.end()) return false;
    status = kept->second;
    return true;
  }

  std::vector<GQXCJobStatus> mStatuses;
  // The ends kept for jobs, as a processor keeps them on disk.
  std::map<int32_t, GQXCJobStatus> mKept;
  std::vector<GQXLPJob> mValidated;
  std::vector<int> mEvents;
  std::vector<GQXCDataString> mMessages;
  int mProcessorStatusCalls = 0;
  // The job statuses and processor statuses in the order they were sent.
  std::vector<std::string> mCalls;
};

// Records every setting call as "id=value" (colour kinds as "cm<kind>", fonts as "fonts-default"
// and "fonts-clear"), then makes it for real unless a code is forced for the id.
class RecordingCalls : public GQXLPConfigurationCalls {
 public:
  int32_t SetLong(CQL_Handle* c, int32_t id, int32_t value) override {
    return Note(std::to_string(id) + "=" + std::to_string(value), id,
                [&] { return GQXLPConfigurationCalls::SetLong(c, id, value); });
  }
  int32_t SetBool(CQL_Handle* c, int32_t id, bool value) override {
    return Note(std::to_string(id) + "=" + (value ? "true" : "false"), id,
                [&] { return GQXLPConfigurationCalls::SetBool(c, id, value); });
  }
  int32_t SetString(CQL_Handle* c, int32_t id, const GString& value) override {
    return Note(std::to_string(id) + "=" + Utf8(value), id, [&] { return GQXLPConfigurationCalls::SetString(c, id, value); });
  }
  int32_t SetFilePath(CQL_Handle* c, int32_t id, const GPathName& path) override {
    return Note(std::to_string(id) + "=" + Utf8(path.GetInternalString()), id,
                [&] { return GQXLPConfigurationCalls::SetFilePath(c, id, path); });
  }
  int32_t AddDefaultSystemFontFolders() override {
    return Note("fonts-default", 0, [&] { return GQXLPConfigurationCalls::AddDefaultSystemFontFolders(); });
  }
  int32_t RemoveAllCustomFontFolders(CQL_Handle* c) override {
    return Note("fonts-clear", 0, [&] { return GQXLPConfigurationCalls::RemoveAllCustomFontFolders(c); });
  }
  int32_t ConfigureColorManagement(CQL_Handle* c, const PdfLibColorSettings& settings) override {
    return Note("cm" + std::to_string(settings.mObjectKind), 0,
                [&] { return GQXLPConfigurationCalls::ConfigureColorManagement(c, settings); });
  }

  // Ids of the calls, in order ("3007" for "3007=x"); calls without an id by their name.
  std::vector<std::string> Ids() const {
    std::vector<std::string> ids;
    for (const std::string& call : mCalls) ids.push_back(call.substr(0, call.find('=')));
    return ids;
  }

  std::vector<std::string> mCalls;
  std::vector<std::pair<int32_t, int32_t>> mForced;

 private:
  template <class Call>
  int32_t Note(const std::string& text, int32_t id, Call call) {
    mCalls.push_back(text);
    for (const auto& forced : mForced)
      if (forced.first == id && id != 0) return forced.second;
    return call();
  }
};

// The layer of one processor ("p2" unless told) over the real library, in a server root of the
// test's own, with the build's resource folder as folder 11 and a recording messenger.
class InterfaceTest : public qxctest::ServerRootTest {
 protected:
  void SetUp() override {
    ServerRootTest::SetUp();
    GSetSpecialFolderPath(11, lptest::Path(QX_RESOURCES_DIR));
  }
  void TearDown() override {
    CQL_Test_SetForcedResult(nullptr, 0, 0);
    if (mStarted) DestroyLPInterfaceLayer();
    ServerRootTest::TearDown();
  }

  GQXLPInterface& Start(const char* processorID = "p2", bool validityChecker = false, bool initialise = true) {
    CreateLPInterfaceLayer(GString(processorID), lptest::Path(QX_RESOURCES_DIR), validityChecker);
    mStarted = true;
    mMessenger = new RecordingMessenger;
    SetLPMessenger(mMessenger);
    mCalls = new RecordingCalls;
    GetLPInterface()->SetConfigurationCalls(mCalls);
    if (initialise) {
      EXPECT_GT(2000, GetLPInterface()->InitialiseProcessor(Path("temp"), GPathName()));
    }
    return *GetLPInterface();
  }

  // A job of hot folder "HF" for the file, with the English language and no report format.
  GQXLPJob Job(int32_t id, const std::string& relativeFile) {
    GQXLPJob job;
    job.SetJobID(id);
    job.SetHotFolderName(GString("HF"));
    job.SetFileToProcess(Path(relativeFile));
    job.SetLanguage(GString("enUS"));
    job.GetProcessData().SetReportOutputFormat(0);
    return job;
  }

  static std::string Profile(const std::string& name) {
    return std::string(QX_RESOURCES_DIR) + "/PDF Profiles/" + name + ".qxprofile";
  }

  RecordingMessenger* mMessenger = nullptr;
  RecordingCalls* mCalls = nullptr;
  bool mStarted = false;
};

}  // namespace lpitest
