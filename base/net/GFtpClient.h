#pragma once

#include "base/net/GFtpClientBase.h"
#include "base/net/GNetEventSink.h"

template <class T>
class GTable;

// The FTP wrapper over the network kit. Remote folders change relative to the current remote
// folder, so an upload starts wherever the previous operation of the same log on left the client.
class GFtpClient : public GFtpClientBase {
 public:
  // GNException 10111147 when the kit is not bound.
  GFtpClient();
  // Logs off (the result is ignored) and destroys the kit object.
  ~GFtpClient() override;

  bool IsLoggedOn() const override { return mLoggedOn; }
  // Sets the port (its low 16 bits), the time-out in seconds, the host, the user and the password,
  // logs on and switches to binary transfers.
  void Logon(const GBuffer& host, const GBuffer& user, const GBuffer& password, int timeoutSeconds,
             int port) override;
  void Logoff() override;
  int SetPassive(bool passive) override;
  // Changes into the folder, creating it when it is missing: 10111059 when it cannot be created,
  // 10111058 when it cannot be entered afterwards.
  void MakeRemoteFolder(const GBuffer& folderName);
  // Deletes the local file first (10111025 when that fails, also for a relative path), then
  // downloads the remote file into it.
  void Download(const GBuffer& remoteFile, const GPathName& localFile, GProgressReport* progress) override;
  // remotePath: "[scheme://]host/folder/.../name"; the folders after the host are entered (and
  // made where missing) in turn, and the file is stored under the local file's leaf name.
  void Upload(const GBuffer& remotePath, const GPathName& localFile, GProgressReport* progress) override;

  // The folders that Upload enters for a remote path, in order: after an optional scheme and the
  // host, every name that a further separator ('/' or '\\') follows. The last name is not one.
  static void GetRemoteFolders(const GBuffer& remotePath, GTable<GBuffer>& folders);

 private:
  // Throws GNException with the mapped code when the kit reported an error.
  void Check(int kitError, int context);

  GNetEventSink mSink;
  bool mLoggedOn;
};
