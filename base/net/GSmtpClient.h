#pragma once

#include "base/net/GNetEventSink.h"
#include "base/net/GSmtpClientBase.h"
#include "base/string/GString.h"

// The SMTP wrapper over the network kit. SendMail resets the kit object and sets it up step by
// step; the first failing step ends the mail, and the error text names the step where one is
// named ("Error while setting the SMTP server: ") before the text of the mapped error code.
//
// Names and addresses reach the kit without CR and LF, and a name with characters beyond plain
// ASCII or with any of " < > ; \ is sent as an RFC 2047 encoded word, so that no header or
// recipient can be smuggled in through them. The message body is written to a file of its own in
// the mail folder (GMailMessageFile::GetMailFolder), which is deleted when the mail has gone (or failed).
class GSmtpClient : public GSmtpClientBase {
 public:
  // GNException 10111147 when the kit is not bound.
  GSmtpClient();
  ~GSmtpClient() override;

  void SetCredentials(const GString& userName, const GString& password) override;
  bool SendMail(const GBuffer& server, int port, const GString& recipientAddress, const GString& recipientName,
                const GString& senderAddress, const GString& senderName, const GString& subject,
                const GString& text, const GTable<GPathName>& attachments, const GString& messageFileName,
                GProgressReport* progress) override;
  const GString& GetErrorText() const override { return mErrorText; }
  void Abort() override;

  // The recipient as the kit takes it: the address alone, or the name immediately followed by
  // the address in angle brackets.
  static GString RecipientText(const GString& address, const GString& name);
  // The sender: the address in angle brackets, or the name in double quotes, a blank and the
  // address in angle brackets.
  static GString SenderText(const GString& address, const GString& name);

 private:
  // Notes the error text of a failed step; returns whether the step succeeded.
  bool Step(int kitError, int contextId);

  GNetEventSink mSink;
  GString mErrorText;
  GString mUserName;
  GString mPassword;
};
