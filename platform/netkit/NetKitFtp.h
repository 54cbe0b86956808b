#pragma once

#include <string>

#include "platform/netkit/NetKitObject.h"
#include "platform/netkit/NetKitOutputFile.h"

// The FTP client. A log on opens a session whose control connection libcurl keeps for the next
// operations; the component tracks the remote folder itself and names it in every transfer's
// address, so that each operation starts from the right folder even when libcurl had to
// reconnect.
class NetKitFtp : public NetKitObject {
 public:
  NetKitFtp(NetKitEventCallback callback, void* context);

 protected:
  int OnSetText(int property, const std::string& value) override;
  int OnSetInt(int property, long long value) override;
  int OnDo(int method, const std::vector<std::string>& args) override;
  const NetKitErrorFamily& Errors() const override;
  const char* TraceName() const override { return "FTP"; }
  void MaskCommand(std::string& line) override;

 private:
  int Logon();
  void Logoff();
  int ChangeFolder(const std::string& name);
  int MakeFolder(const std::string& name);
  // The refusal of an upload or download before anything is sent, or 0.
  int CheckTransfer() const;
  int Upload();
  int Download();
  // A transfer on the session for the file (may be empty) in the folder.
  NetKitTransfer NewFtpTransfer(const std::string& folder, const std::string& file);
  std::string JoinPath(const std::string& name) const;
  void FireTransfer();
  static size_t ReadCallback(char* buffer, size_t size, size_t count, void* user);
  static size_t WriteCallback(char* data, size_t size, size_t count, void* user);

  std::string mHost;
  std::string mUser;
  std::string mPassword;
  std::string mRemoteFile;
  std::string mLocalFile;
  // The current remote folder: empty for the log-on folder, relative to it, or absolute.
  std::string mRemotePath;
  long mPort = 21;
  int mTimeout = 60;
  bool mPassive = true;
  int mTransferMode = 2;
  bool mLoggedOn = false;

  int mSourceFd = -1;
  NetKitOutputFile mOutput;
  long long mBytes = 0;
};
