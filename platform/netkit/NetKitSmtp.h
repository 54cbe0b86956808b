#pragma once

#include <string>
#include <vector>

#include "platform/netkit/NetKitObject.h"

// The mail sender. One Send is one SMTP session: the envelope comes from the sender and
// recipient properties, the message from the component's own top-level headers, the extra
// header block and the bytes of the message file.
class NetKitSmtp : public NetKitObject {
 public:
  NetKitSmtp(NetKitEventCallback callback, void* context);

 protected:
  int OnSetText(int property, const std::string& value) override;
  int OnSetInt(int property, long long value) override;
  int OnDo(int method, const std::vector<std::string>& args) override;
  int BusyError() const override { return kNetKitErrSmtpBusy; }
  const NetKitErrorFamily& Errors() const override;
  const char* TraceName() const override { return "SMTP"; }
  void MaskCommand(std::string& line) override;
  void OnReply(int code) override;

 private:
  void Reset();
  int Send();
  static size_t ReadCallback(char* buffer, size_t size, size_t count, void* user);
  size_t ReadBody(char* buffer, size_t capacity);

  std::string mServer;
  long mPort = 25;
  std::string mFrom;
  std::string mSendTo;
  std::string mSubject;
  std::string mOtherHeaders;
  std::string mMessageFile;
  std::string mUser;
  std::string mPassword;

  // The message being sent: the composed head first, then the message file.
  std::string mHead;
  size_t mHeadSent = 0;
  int mBodyFd = -1;
  char mLastByte = 0;
  long long mBytes = 0;
  bool mInAuthentication = false;
};
