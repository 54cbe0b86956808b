#pragma once

#include <atomic>

#include "base/container/GTable.h"
#include "base/net/GNetEventSink.h"
#include "base/net/GWebPosterBase.h"
#include "base/string/GString.h"

// The web wrapper over the network kit: a web form object for posts and a web upload object for
// uploads, each with its own event sink. A post sends its fields url-encoded; the progress total
// is the response's "Content-Length" (2,147,483,647 until one arrives). There are no proxy
// settings: every operation clears the kit's proxy first.
class GWebPoster : public GWebPosterBase {
 public:
  enum State { kIdle = 0, kPosting = 1, kUploading = 2, kAborted = 3 };

  // GNException 10111147 when the kit is not bound.
  GWebPoster();
  ~GWebPoster() override;

  void SetURL(const GString& url) override { mURL = url; }
  void SetTimeout(int seconds) override { mTimeout = seconds; }
  int GetTimeout() const override { return mTimeout; }
  void SetUploadFiles(const GTable<GNetUploadFile>& files) override { mUploadFiles.CopyFrom(files); }
  void SetUploadFields(const GTable<GNetFormField>& fields) override { mUploadFields.CopyFrom(fields); }
  void ClearUploadLists() override;
  void Upload(GBuffer* response, GProgressReport* progress) override;
  void SetFormFields(const GTable<GNetFormField>& fields) override { mFormFields.CopyFrom(fields); }
  void PostFormToFile(const GPathName& file, GProgressReport* progress) override;
  void PostForm(GBuffer& response, GProgressReport* progress) override;
  // Ends the running post or upload, which then fails with 10111016; while idle it only marks the
  // poster aborted.
  void Abort() override;

  // The state of the last operation: it stays after the operation ends.
  State GetState() const { return static_cast<State>(mState.load()); }

 private:
  void Post(GBuffer* response, const GPathName* file, GProgressReport* progress);
  void ResetProxy(GNetEventSink& sink);
  void Check(int kitError);

  GNetEventSink mFormSink;
  GNetEventSink mUploadSink;
  GString mURL;
  GTable<GNetFormField> mFormFields;
  GTable<GNetFormField> mUploadFields;
  GTable<GNetUploadFile> mUploadFiles;
  std::atomic<int> mState;
  int mTimeout;
};
