/*
 * Runs posts and uploads on two separate kit objects, each behind its own sink. An operation
 * records its state, resets its object, hands over fields or files, attaches the caller's response
 * and progress, and then blocks in the kit's submit or upload call. The atomic state is what Abort
 * shares with the running operation: it tells which object to interrupt, and how a kit error is
 * reported.
 */
#include "base/net/GWebPoster.h"

#include "base/encoding/GEncoding.h"
#include "base/error/GNException.h"
#include "base/error/GThrowHelpers.h"
#include "base/file/GFileAttributes.h"
#include "base/net/GNetErrorMap.h"
#include "base/net/GNetServices.h"
#include "platform/netkit/NetKit.h"

GWebPosterBase::~GWebPosterBase() = default;

namespace {
constexpr int kDefaultTimeout = 60;

// Runs an operation; afterwards, also when it throws, the sink forgets the response target and
// moves the progress target to its end.
template <class Operation>
void RunReleasingTargets(GNetEventSink& sink, Operation operation) {
  try {
    operation();
  } catch (...) {
    // The response belongs to the caller and may be gone once the exception has left, so the sink
    // must not keep its address.
    sink.SetResponseTarget(nullptr);
    sink.FinishProgress();
    throw;
  }
  sink.SetResponseTarget(nullptr);
  sink.FinishProgress();
}
constexpr int kDefaultProxyPort = 8080;
constexpr int kUrlEncodedForm = 2;
}  // namespace

GWebPoster::GWebPoster() : mState(kIdle), mTimeout(kDefaultTimeout) {
  GNetCheckKitBound();
  mFormSink.Create(kNetKitWebForm);
  mUploadSink.Create(kNetKitWebUpload);
}

GWebPoster::~GWebPoster() = default;

void GWebPoster::ClearUploadLists() {
  mUploadFields.RemoveAll();
  mUploadFiles.RemoveAll();
}

// The error code depends on the state as well: the mapping is told whether Abort has marked the
// poster, so a cancelled operation can be told from a failed one.
void GWebPoster::Check(int kitError) {
  if (kitError != 0) throw GNException(GNetMapPosterError(kitError, mState.load() == kAborted));
}

// The results are not checked, so a refused proxy setting does not stop the operation.
void GWebPoster::ResetProxy(GNetEventSink& sink) {
  sink.SetInt(kNetKitWebProxyPort, kDefaultProxyPort);
  sink.SetText(kNetKitWebProxyServer, GBuffer());
  sink.SetInt(kNetKitWebProxyAuthScheme, 0);
  sink.SetText(kNetKitWebProxyUser, GBuffer());
  sink.SetText(kNetKitWebProxyPassword, GBuffer());
}

void GWebPoster::PostForm(GBuffer& response, GProgressReport* progress) { Post(&response, nullptr, progress); }

void GWebPoster::PostFormToFile(const GPathName& file, GProgressReport* progress) { Post(nullptr, &file, progress); }

void GWebPoster::Post(GBuffer* response, const GPathName* file, GProgressReport* progress) {
  // A relative target would land wherever the process happens to stand; refuse it before anything
  // is sent or written.
  if (file != nullptr) ThrowIfRelativePath(*file);
  // Set before the kit is touched, so that an Abort during the set-up already finds the form
  // object; it also wipes the mark of an earlier abort.
  mState = kPosting;
  RunReleasingTargets(mFormSink, [&] {
    Check(mFormSink.Do(kNetKitWebFormReset));
    if (file != nullptr) {
      Check(mFormSink.SetText(kNetKitWebLocalFile, file->GetNativePath(), GEncoding::GetSystem()));
    }
    Check(mFormSink.SetInt(kNetKitWebFormEncoding, kUrlEncodedForm));
    for (const GNetFormField& field : mFormFields) Check(mFormSink.Do(kNetKitWebFormAddVar, field.name, field.value));
    mFormSink.SetInt(kNetKitWebTimeout, mTimeout);
    // Emptied only after the reset and the fields have succeeded: a post that fails before this
    // point leaves the old contents in place.
    if (response != nullptr) response->SetLength(0);
    mFormSink.SetResponseTarget(response);
    mFormSink.BeginProgress(progress, GNetEventSink::kUnknownTotal);
    mFormSink.SetText(kNetKitWebURL, mURL, GEncoding::GetASCII());
    ResetProxy(mFormSink);
    // An abort that came while the set-up ran was cleared by the reset: pass it on to the submit.
    if (mState.load() == kAborted) mFormSink.Do(kNetKitWebFormAbort);
    Check(mFormSink.Do(kNetKitWebFormSubmit));
    // Reached only after a successful submit, since Check throws otherwise.
    if (file != nullptr) GSetReadOnly(*file, false);
  });
}

void GWebPoster::Upload(GBuffer* response, GProgressReport* progress) {
  mState = kUploading;
  RunReleasingTargets(mUploadSink, [&] {
    Check(mUploadSink.Do(kNetKitWebUploadReset));
    for (const GNetUploadFile& upload : mUploadFiles) {
      GBuffer path;
      // Upload paths go to the kit in UTF-8, unlike the local file of a post, which uses the
      // system encoding.
      upload.file.GetNativePath().ConvertTo(path, GEncoding::GetUTF8());
      Check(mUploadSink.Do(kNetKitWebUploadAddFile, upload.fieldName, path));
    }
    for (const GNetFormField& field : mUploadFields) {
      Check(mUploadSink.Do(kNetKitWebUploadAddVar, field.name, field.value));
    }
    mUploadSink.SetInt(kNetKitWebTimeout, mTimeout);
    mUploadSink.SetText(kNetKitWebURL, mURL, GEncoding::GetASCII());
    mUploadSink.SetResponseTarget(response);
    mUploadSink.BeginProgress(progress, GNetEventSink::kUnknownTotal);
    ResetProxy(mUploadSink);
    // As in Post, an abort that arrived before the reset is repeated here.
    if (mState.load() == kAborted) mUploadSink.Do(kNetKitWebUploadAbort);
    Check(mUploadSink.Do(kNetKitWebUploadUpload));
  });
}

void GWebPoster::Abort() {
  // Marks the abort and learns the previous state in one atomic step. A second Abort finds
  // kAborted and calls the kit no more.
  const int was = mState.exchange(kAborted);
  if (was == kPosting) {
    mFormSink.Do(kNetKitWebFormAbort);
  } else if (was == kUploading) {
    mUploadSink.Do(kNetKitWebUploadAbort);
  }
}
