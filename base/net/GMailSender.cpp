/*
 * Passes each call on to an SMTP client that the constructor gets from the current component
 * factory and the destructor deletes. The holder keeps no mail state of its own: credentials, the
 * error text and the abort all go through that one client, so SetCredentials must come before the
 * SendMail that needs them.
 */
#include "base/net/GMailSender.h"

#include "base/error/GException.h"
#include "base/net/GNetComponentFactory.h"
#include "base/net/GSmtpClientBase.h"

GMailSender::GMailSender() : mClient(GNetComponentFactory::Require().CreateSmtpClient()) {
  // The factory reports exhausted memory as null; throwing here lets the other methods use mClient
  // unchecked.
  if (mClient == nullptr) throw GMemoryException();
}

GMailSender::~GMailSender() { delete mClient; }

void GMailSender::SetCredentials(const GString& userName, const GString& password) {
  mClient->SetCredentials(userName, password);
}

bool GMailSender::SendMail(const GBuffer& server, int port, const GString& recipientAddress,
                           const GString& recipientName, const GString& senderAddress, const GString& senderName,
                           const GString& subject, const GString& text, const GTable<GPathName>& attachments,
                           const GString& messageFileName, GProgressReport* progress) {
  return mClient->SendMail(server, port, recipientAddress, recipientName, senderAddress, senderName, subject, text,
                           attachments, messageFileName, progress);
}

const GString& GMailSender::GetErrorText() const { return mClient->GetErrorText(); }

void GMailSender::Abort() { mClient->Abort(); }
