/*
 * Sends a mail by driving one kit object through a fixed sequence: reset, settings, message file,
 * send, disconnect. Each set-up call goes through Step, which turns a kit error into the error
 * text and lets SendMail return at once. Texts that end up in mail headers are first stripped of
 * line breaks or encoded. The sink carries the kit calls and moves the caller's progress report
 * while the send runs.
 */
#include "base/net/GSmtpClient.h"

#include <string>

#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/locale/GLocalization.h"
#include "base/net/GMailMessageFile.h"
#include "base/net/GMimeComposer.h"
#include "base/net/GNetErrorMap.h"
#include "base/net/GNetServices.h"
#include "base/net/GNetStringTables.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/text/GProgressReport.h"
#include "platform/netkit/NetKit.h"

GSmtpClientBase::~GSmtpClientBase() = default;

namespace {
// Works on UTF-8 bytes, which cannot damage other characters, since the bytes of a multi-byte
// character are all 0x80 or above. "a\r\nb" becomes "ab".
GString WithoutLineBreaks(const GString& text) {
  GBuffer bytes = text.ToUTF8();
  GBuffer kept;
  for (int i = 0; i < bytes.Length(); ++i) {
    if (bytes.Data()[i] != '\r' && bytes.Data()[i] != '\n') kept.AppendChar(bytes.Data()[i]);
  }
  return GString::FromUTF8(kept.CStr(), kept.Length());
}

// A display name goes into the kit's mailbox text as it is only when it is printable ASCII that
// can neither end the name early nor start another recipient; any other is an encoded word.
GString SafeDisplayName(const GString& name) {
  GString kept = WithoutLineBreaks(name);
  GBuffer bytes = kept.ToUTF8();
  for (int i = 0; i < bytes.Length(); ++i) {
    const unsigned char c = bytes.ByteAt(i);
    if (c < 0x20 || c > 0x7e || c == '"' || c == '<' || c == '>' || c == ';' || c == '\\') {
      return GString(MimeEncodeHeaderWord(kept, true), GEncoding::GetASCII());
    }
  }
  return kept;
}
}  // namespace

GSmtpClient::GSmtpClient() {
  GNetCheckKitBound();
  mSink.Create(kNetKitSmtp);
}

GSmtpClient::~GSmtpClient() = default;

void GSmtpClient::SetCredentials(const GString& userName, const GString& password) {
  mUserName = userName;
  mPassword = password;
}

// The name Sales with the address x gives Sales<x>; without a name the result is just x, with no
// brackets.
GString GSmtpClient::RecipientText(const GString& address, const GString& name) {
  GString text = WithoutLineBreaks(address);
  if (name.IsEmpty()) return text;
  GString mailbox = SafeDisplayName(name);
  mailbox += "<";
  mailbox += text;
  mailbox += ">";
  return mailbox;
}

// The name Sales with the address x gives "Sales" <x>. A name that itself holds a double quote
// arrives here as an encoded word, so it cannot close the quotes early.
GString GSmtpClient::SenderText(const GString& address, const GString& name) {
  GString mailbox;
  if (!name.IsEmpty()) {
    mailbox = "\"";
    mailbox += SafeDisplayName(name);
    mailbox += "\" ";
  }
  mailbox += "<";
  mailbox += WithoutLineBreaks(address);
  mailbox += ">";
  return mailbox;
}

// The kit takes an abort from any thread while a transfer runs.
void GSmtpClient::Abort() { NetKitAbort(mSink.Handle()); }

// A failure replaces the earlier error text and a success leaves it alone. Context 0 stands for a
// step without a text of its own.
bool GSmtpClient::Step(int kitError, int contextId) {
  if (kitError == 0) return true;
  mErrorText = contextId != 0 ? GGetString(contextId) : GString();
  mErrorText += GGetString(GNetMapSmtpError(kitError));
  return false;
}

bool GSmtpClient::SendMail(const GBuffer& server, int port, const GString& recipientAddress,
                           const GString& recipientName, const GString& senderAddress, const GString& senderName,
                           const GString& subject, const GString& text, const GTable<GPathName>& attachments,
                           const GString& messageFileName, GProgressReport* progress) {
  GEncoding* system = GEncoding::GetSystem();
  // Cleared first, because a mail that succeeds never writes the text and would otherwise keep the
  // previous failure.
  mErrorText.Clear();
  if (!Step(mSink.Do(kNetKitSmtpReset), 0)) return false;
  if (!Step(mSink.SetText(kNetKitSmtpMailServer, server), kGMailServerContext)) return false;
  // Only the low 16 bits of the port reach the kit: 65561 would become 25.
  if (!Step(mSink.SetInt(kNetKitSmtpMailPort, port & 0xFFFF), kGMailPortContext)) return false;
  if (!mUserName.IsEmpty() && !Step(mSink.SetText(kNetKitSmtpUser, mUserName, system), 0)) return false;
  if (!mPassword.IsEmpty() && !Step(mSink.SetText(kNetKitSmtpPassword, mPassword, system), 0)) return false;
  if (!Step(mSink.SetText(kNetKitSmtpSendTo, RecipientText(recipientAddress, recipientName), system), 0)) {
    return false;
  }
  if (!Step(mSink.SetText(kNetKitSmtpFrom, SenderText(senderAddress, senderName), system), 0)) return false;
  if (!Step(mSink.SetText(kNetKitSmtpSubject, MimeEncodeHeaderWord(subject, true)), 0)) return false;
  GBuffer headers;
  MimeBuildHeaders(headers);
  if (!Step(mSink.SetText(kNetKitSmtpOtherHeaders, headers), 0)) return false;

  GPathName folder;
  GMailMessageFile::GetMailFolder(folder);
  // A local object, so the message file outlasts the send, and each return below ends its life.
  GMailMessageFile messageFile(folder, messageFileName);
  MimeWriteMessage(messageFile.Stream(), text, attachments);
  // Closed before the kit is given the path, so that the message is complete when the send reads
  // it; the size also feeds the progress total.
  const int64_t size = messageFile.Close();
  if (!Step(mSink.SetText(kNetKitSmtpMessageFile, messageFile.GetPath().GetNativePath(), system), 0)) return false;

  // The total counts headers and message file together: 300 and 1,700 bytes make 2,000.
  mSink.BeginProgress(progress, headers.Length() + size);
  if (progress != nullptr) progress->SetText(GGetString(kGMailSendingMessage));
  const int sent = mSink.Do(kNetKitSmtpSend);
  // A server that refused says why in its last reply (a rejected recipient, a login it wants or
  // denies): the administrator reads that reason in the error text.
  const char* reply = sent != 0 ? mSink.LastReply() : nullptr;
  // Copied before the disconnect, so that the text does not depend on how long the kit keeps its
  // reply.
  const std::string refusal = reply != nullptr ? reply : "";
  mSink.FinishProgress();
  // The result is dropped: whether the mail went out is decided by the send alone.
  mSink.Do(kNetKitSmtpDisconnect);
  // Step overwrites the error text, so the server's reason can only be appended after it.
  if (Step(sent, 0)) return true;
  if (!refusal.empty()) {
    mErrorText += GString(": ");
    mErrorText += GString::FromUTF8(refusal.c_str(), static_cast<int>(refusal.size()));
  }
  return false;
}
