#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/netkit/NetKit.h"
#include "platform/netkit/NetKitErrorMap.h"

struct NetKitEventParam {
  const char* data;
  int length;
};

struct NetKitCurlCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using NetKitTransfer = std::unique_ptr<CURL, NetKitCurlCleanup>;

// One component of the kit. The C functions call the public operations; a kind implements the
// On* operations. Every transfer runs on a multi handle that the component keeps for its life,
// so that a session's connection survives between operations and an abort from another thread
// can wake the waiting transfer at once.
struct NetKitObject {
 public:
  NetKitObject(int kind, NetKitEventCallback callback, void* context);
  NetKitObject(const NetKitObject&) = delete;
  NetKitObject& operator=(const NetKitObject&) = delete;
  virtual ~NetKitObject();

  // False when the transfer machinery cannot be had.
  bool Init();
  int Kind() const { return mKind; }

  int SetText(int property, const std::string& value);
  int SetInt(int property, long long value);
  int Do(int method, const std::vector<std::string>& args);
  void Abort();
  const char* LastReply() const;

 protected:
  virtual int OnSetText(int property, const std::string& value) = 0;
  virtual int OnSetInt(int property, long long value) = 0;
  virtual int OnDo(int method, const std::vector<std::string>& args) = 0;
  virtual bool IsAbortMethod(int /*method*/) const { return false; }
  virtual int BusyError() const { return kNetKitErrBusy; }
  virtual const NetKitErrorFamily& Errors() const = 0;
  virtual const char* TraceName() const = 0;
  // Replaces secrets in an outgoing protocol line before it is traced.
  virtual void MaskCommand(std::string& /*line*/) {}
  // A complete FTP or SMTP reply has arrived.
  virtual void OnReply(int /*code*/) {}
  // Transfer progress, from libcurl's progress meter.
  virtual void OnProgress(curl_off_t /*dlTotal*/, curl_off_t /*dlNow*/, curl_off_t /*ulTotal*/,
                          curl_off_t /*ulNow*/) {}

  // A transfer with what every operation shares: tracing and reply capture, progress and abort,
  // finite connect, response and stall time-outs, no proxy from the environment, and only the
  // given protocols (a comma-separated list for CURLOPT_PROTOCOLS_STR).
  NetKitTransfer NewTransfer(int timeoutSeconds, const char* protocols);
  // Runs the transfer to its end on the calling thread and returns the kit error number.
  int Perform(CURL* easy);
  // Closes every connection kept for reuse, politely (an FTP session gets its QUIT).
  void CloseConnections();
  void ClearPendingAbort() { mAbort = false; }
  bool AbortRequested() const { return mAbort.load(); }

  // Hands an event to the caller; an exception from the callback ends the running transfer.
  void FireEvent(int event, const NetKitEventParam* params, int count);
  // Fails the running transfer with this kit number (the callback then returns libcurl's error).
  void FailTransfer(int error) {
    if (mTransferError == 0) mTransferError = error;
  }

  // Secrets masked in every trace line of this component.
  std::vector<std::string> mTraceSecrets;

 private:
  static int DebugCallback(CURL* easy, curl_infotype type, char* data, size_t size, void* user);
  static int ProgressCallback(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                              curl_off_t ulNow);
  void TakeLines(std::string& buffer, const char* data, size_t size, bool incoming);
  void OnIncomingLine(const std::string& line);
  void OnOutgoingLine(std::string line);
  void TraceLine(const char* direction, std::string line);

  const int mKind;
  const NetKitEventCallback mCallback;
  void* const mContext;

  std::mutex mMultiMutex;  // guards mMulti against an Abort from another thread while replaced
  CURLM* mMulti = nullptr;
  std::atomic<bool> mAbort{false};
  std::atomic<bool> mBusy{false};

  bool mCallbackFailed = false;
  int mTransferError = 0;
  std::string mInBuffer;
  std::string mOutBuffer;
  std::string mReplyBuilder;
  std::string mLastReply;
  bool mQuitting = false;
  // Stall detection: a transfer that moves no byte for the limit ends as timed out.
  std::chrono::steady_clock::duration mStallLimit = std::chrono::seconds(60);
  std::chrono::steady_clock::time_point mLastActivity;
  curl_off_t mLastDownloaded = 0;
  curl_off_t mLastUploaded = 0;
};
