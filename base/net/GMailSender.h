#pragma once

class GBuffer;
class GPathName;
class GProgressReport;
class GSmtpClientBase;
class GString;
template <class T>
class GTable;

// The holder through which the programs send mail: it owns an SMTP client of the current
// component factory. The network services must be started first.
class GMailSender {
 public:
  // GNException 10111144 when the network services are not started, 10111147 when the kit is not
  // bound; GMemoryException when the client cannot be had.
  GMailSender();
  virtual ~GMailSender();
  GMailSender(const GMailSender&) = delete;
  GMailSender& operator=(const GMailSender&) = delete;

  virtual void SetCredentials(const GString& userName, const GString& password);
  bool SendMail(const GBuffer& server, int port, const GString& recipientAddress, const GString& recipientName,
                const GString& senderAddress, const GString& senderName, const GString& subject, const GString& text,
                const GTable<GPathName>& attachments, const GString& messageFileName, GProgressReport* progress);
  const GString& GetErrorText() const;
  // From another thread: a SendMail in progress ends soon, as failed.
  void Abort();

 private:
  GSmtpClientBase* mClient;
};
