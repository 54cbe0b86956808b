#pragma once

class GBuffer;
class GPathName;
class GProgressReport;

// An FTP session: log on, upload into remote folders, download. Failures throw GNException with
// a network error code.
class GFtpClientBase {
 public:
  GFtpClientBase() = default;
  GFtpClientBase(const GFtpClientBase&) = delete;
  GFtpClientBase& operator=(const GFtpClientBase&) = delete;
  virtual ~GFtpClientBase();

  virtual bool IsLoggedOn() const = 0;
  virtual void Logon(const GBuffer& host, const GBuffer& user, const GBuffer& password, int timeoutSeconds,
                     int port) = 0;
  virtual void Logoff() = 0;
  // Passive (true) or active data connections; the kit's error number, 0 on success.
  virtual int SetPassive(bool passive);
  virtual void Download(const GBuffer& remoteFile, const GPathName& localFile, GProgressReport* progress) = 0;
  virtual void Upload(const GBuffer& remotePath, const GPathName& localFile, GProgressReport* progress) = 0;
};
