/*
 * Runs FTP sessions by setting options on a network kit object and then starting its actions.
 * Check turns a nonzero kit result into a GNException, mapped from the error, the context of the
 * step and the last reply. A session begins with Logon; Upload then enters the remote folders one
 * by one, because each change of folder is relative to the one before.
 */
#include "base/net/GFtpClient.h"

#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GNException.h"
#include "base/file/GFile.h"
#include "base/file/GFileSystem.h"
#include "base/net/GNetErrorMap.h"
#include "base/net/GNetServices.h"
#include "base/net/GNetStringTables.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "platform/netkit/NetKit.h"

GFtpClientBase::~GFtpClientBase() = default;

int GFtpClientBase::SetPassive(bool) { return 0; }

GFtpClient::GFtpClient() : mLoggedOn(false) {
  // Comes first, so that Create does not run without a bound kit.
  GNetCheckKitBound();
  mSink.Create(kNetKitFtp);
}

GFtpClient::~GFtpClient() {
  mSink.Do(kNetKitFtpLogoff);
  mLoggedOn = false;
}

void GFtpClient::Check(int kitError, int context) {
  if (kitError != 0) throw GNException(GNetMapFtpError(kitError, context, mSink.LastReply()));
}

void GFtpClient::Logon(const GBuffer& host, const GBuffer& user, const GBuffer& password, int timeoutSeconds,
                       int port) {
  // The mask keeps the low 16 bits: 65557 becomes 21.
  Check(mSink.SetInt(kNetKitFtpRemotePort, port & 0xFFFF), kGFtpContextGeneral);
  Check(mSink.SetInt(kNetKitFtpTimeout, timeoutSeconds), kGFtpContextGeneral);
  Check(mSink.SetText(kNetKitFtpRemoteHost, host), kGFtpContextHost);
  Check(mSink.SetText(kNetKitFtpUser, user), kGFtpContextGeneral);
  Check(mSink.SetText(kNetKitFtpPassword, password), kGFtpContextGeneral);
  Check(mSink.Do(kNetKitFtpLogon), kGFtpContextLogon);
  // Set before the transfer mode is chosen: if that last step throws, the session is already open
  // and IsLoggedOn reports it.
  mLoggedOn = true;
  Check(mSink.SetInt(kNetKitFtpTransferMode, 2), kGFtpContextBinary);
}

void GFtpClient::Logoff() {
  mSink.Do(kNetKitFtpLogoff);
  mLoggedOn = false;
}

int GFtpClient::SetPassive(bool passive) { return mSink.SetInt(kNetKitFtpPassive, passive ? 1 : 0); }

void GFtpClient::MakeRemoteFolder(const GBuffer& folderName) {
  // Whatever the reason entering fails, the next step is an attempt to create the folder.
  if (mSink.SetText(kNetKitFtpRemotePath, folderName) == 0) return;
  if (mSink.Do(kNetKitFtpMakeDirectory, folderName) != 0) throw GNException(kGNetFailedToCreateSubfolder);
  if (mSink.SetText(kNetKitFtpRemotePath, folderName) != 0) throw GNException(kGNetFailedToGoToSubfolder);
}

void GFtpClient::Download(const GBuffer& remoteFile, const GPathName& localFile, GProgressReport* progress) {
  if (!GTryDeleteFile(localFile)) throw GNException(kGNetUnableToWriteLocalFile);
  mSink.BeginProgress(progress, GNetEventSink::kUnknownTotal);
  Check(mSink.SetText(kNetKitFtpRemoteFile, remoteFile), kGFtpContextGeneral);
  Check(mSink.SetText(kNetKitFtpLocalFile, localFile.GetNativePath(), GEncoding::GetSystem()), kGFtpContextGeneral);
  Check(mSink.Do(kNetKitFtpDownload), kGFtpContextDownload);
  mSink.FinishProgress();
}

void GFtpClient::GetRemoteFolders(const GBuffer& remotePath, GTable<GBuffer>& folders) {
  folders.RemoveAll();
  GBuffer rest(remotePath);
  int colon = rest.FindChar(':', 0);
  // The length caps the erase when fewer than two characters follow the colon.
  if (colon > 0) rest.Erase(0, colon + 3 < rest.Length() ? colon + 3 : rest.Length());
  static const char kSeparators[] = {'\\', '/'};
  int separator = rest.FindFirstOf(kSeparators, 2, 0);
  if (separator > 0) rest.Erase(0, separator + 1);
  for (separator = rest.FindFirstOf(kSeparators, 2, 0); separator > 0;
       separator = rest.FindFirstOf(kSeparators, 2, 0)) {
    folders.Append(rest.Mid(0, separator));
    rest.Erase(0, separator + 1);
  }
}

void GFtpClient::Upload(const GBuffer& remotePath, const GPathName& localFile, GProgressReport* progress) {
  mSink.BeginProgress(progress, GFile(localFile).GetSize());
  GTable<GBuffer> folders;
  GetRemoteFolders(remotePath, folders);
  // If a folder fails, the exception leaves the client in the last one entered; nothing steps
  // back.
  for (const GBuffer& folder : folders) MakeRemoteFolder(folder);
  Check(mSink.SetText(kNetKitFtpRemoteFile, localFile.GetLeafName(), GEncoding::GetSystem()), kGFtpContextGeneral);
  Check(mSink.SetText(kNetKitFtpLocalFile, localFile.GetNativePath(), GEncoding::GetSystem()), kGFtpContextGeneral);
  Check(mSink.Do(kNetKitFtpUpload), kGFtpContextUpload);
  // Reached only on success, since Check throws on an error.
  mSink.FinishProgress();
}
