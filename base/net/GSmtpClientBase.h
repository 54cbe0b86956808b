#pragma once

class GBuffer;
class GPathName;
class GProgressReport;
class GString;
template <class T>
class GTable;

// Sends one e-mail message over SMTP.
class GSmtpClientBase {
 public:
  GSmtpClientBase() = default;
  GSmtpClientBase(const GSmtpClientBase&) = delete;
  GSmtpClientBase& operator=(const GSmtpClientBase&) = delete;
  virtual ~GSmtpClientBase();

  // Empty texts send no authentication.
  virtual void SetCredentials(const GString& userName, const GString& password) = 0;
  // True when the message was sent; otherwise GetErrorText tells why. File errors of composing
  // the message are thrown.
  virtual bool SendMail(const GBuffer& server, int port, const GString& recipientAddress,
                        const GString& recipientName, const GString& senderAddress, const GString& senderName,
                        const GString& subject, const GString& text, const GTable<GPathName>& attachments,
                        const GString& messageFileName, GProgressReport* progress) = 0;
  // The error text of the last SendMail.
  virtual const GString& GetErrorText() const = 0;
  // From another thread: a SendMail in progress ends soon, as failed. A client that cannot be
  // interrupted runs to its time-outs.
  virtual void Abort() {}
};
