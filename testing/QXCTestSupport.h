#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "base/locale/GLocalization.h"
#include "base/path/GPathName.h"
#include "base/startup/GLibraryStartup.h"
#include "common/init/GQXCStringTableInit.h"
#include "common/log/GQXCLogSupport.h"
#include "common/log/GQXCLogTransport.h"
#include "common/message/GQXCDataString.h"
#include "common/message/GQXCDataStringIntArg.h"
#include "common/message/GQXCDataStringNestedArg.h"
#include "common/message/GQXCDataStringPathArg.h"
#include "common/message/GQXCDataStringTextArg.h"
#include "testing/Utf8Text.h"

// Test helpers shared by the test programs of the common layer and the layers above it (header
// only).
namespace qxctest {

// The English texts of the base library and the common layer, registered once per life of the
// base library: its stop (a fixture that starts and stops it per test) forgets every text, and
// the tests of one program run in one process.
inline void UseEnglishTexts() {
  static std::mutex lock;
  static int registeredLife = -1;
  std::lock_guard<std::mutex> hold(lock);
  const int life = GGetLibraryLife();
  // A text of the table that is there: nothing forgot the table since (a test may also stop the
  // localisation itself).
  if (registeredLife == life && !GGetString(GQXCStringTableInit[0].id).IsEmpty()) return;
  registeredLife = life;
  GLocalization::Init();
  GLocalization::RegisterStringTable("enUS", "WinAnsiEncoding", GQXCStringTableInit, GQXCStringTableInitCount, false);
}

// Stands in for the logger: keeps every message it is handed and answers with a chosen result.
class RecordingTransport : public GQXCLogTransport {
 public:
  explicit RecordingTransport(int result = 0) : mResult(result) {}
  int LogMessage(const GQXCDataString& message) override {
    std::lock_guard<std::mutex> hold(mLock);
    mMessages.push_back(message);
    return mResult;
  }
  void SetResult(int result) {
    std::lock_guard<std::mutex> hold(mLock);
    mResult = result;
  }
  std::vector<GQXCDataString> Messages() {
    std::lock_guard<std::mutex> hold(mLock);
    return mMessages;
  }
  // The ids of the messages received, in order.
  std::vector<int> Ids() {
    std::lock_guard<std::mutex> hold(mLock);
    std::vector<int> ids;
    for (const GQXCDataString& m : mMessages) ids.push_back(m.GetStringID());
    return ids;
  }
  void Clear() {
    std::lock_guard<std::mutex> hold(mLock);
    mMessages.clear();
  }

 private:
  std::mutex mLock;
  int mResult;
  std::vector<GQXCDataString> mMessages;
};

// Installs a recording transport for the scope (the log support owns it) and removes it after.
class ScopedTransport {
 public:
  explicit ScopedTransport(int result = 0) : mTransport(new RecordingTransport(result)) {
    GQXCLogSupport::SetTransport(mTransport);
  }
  ~ScopedTransport() { GQXCLogSupport::SetTransport(nullptr); }
  ScopedTransport(const ScopedTransport&) = delete;
  ScopedTransport& operator=(const ScopedTransport&) = delete;
  RecordingTransport& operator*() { return *mTransport; }
  RecordingTransport* operator->() { return mTransport; }

 private:
  RecordingTransport* mTransport;
};

// The readable text of a message as UTF-8.
inline std::string Text(const GQXCDataString& message) { return Utf8(message.ToString()); }

// The id and the arguments of a message, as "id|arg|arg..." ("(...)" for a nested message).
inline std::string Describe(const GQXCDataString& m) {
  std::string out = std::to_string(m.GetStringID());
  for (int i = 0; i < m.GetArgumentCount(); ++i) {
    out += "|";
    if (const GQXCDataStringIntArg* a = m.GetIntArgument(i)) {
      out += std::to_string(a->GetValue());
    } else if (const GQXCDataStringTextArg* t = m.GetTextArgument(i)) {
      out += Utf8(t->GetValue());
    } else if (const GQXCDataStringPathArg* p = m.GetPathArgument(i)) {
      out += Utf8(p->GetValue().GetInternalString());
    } else if (const GQXCDataStringNestedArg* n = m.GetNestedArgument(i)) {
      out += "(" + Describe(n->GetValue()) + ")";
    } else {
      out += "?";
    }
  }
  return out;
}

}  // namespace qxctest
